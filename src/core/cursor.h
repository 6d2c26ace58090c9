// The program cursor: how every walk through the stored program steps from
// statement to statement.
#pragma once
#include <cstdint>

// The forward block scanner: from a position inside a stored statement, the
// command code of the next statement that begins with one.  Entered lines are
// reported through `line_start_out`; at the end of the program `message` is
// raised when given, else the end position is returned.
uint8_t* find_next_command(uint8_t* position, uint8_t** line_start_out, const char* message);
// The first keyword token `code` in a statement's stored text, or null.
uint8_t* find_keyword(uint8_t* text, uint8_t code);
