// The console's line editor and the history of lines typed at the prompt:
// what the line reader and its tests use, nobody else.
#pragma once
#include <cstdint>

// Edits one console line into `buffer` (>= 256 bytes): echo, cursor keys,
// insertion at the cursor, Delete, Backspace, TAB, the F2..F5 shortcuts.
// With `at_prompt` Up and Down walk the history and Ctrl-D on an empty line
// ends the session as QUIT does.
void edit_console_line(uint8_t* buffer, bool at_prompt);

// The history: the last HISTORY_LINES lines entered at the prompt, oldest
// first, without a line repeating the one before it.  On a terminal it is
// read from and written to ~/.zorvan_history (as each line is entered).
constexpr int HISTORY_LINES = 1000;
int history_count();
const uint8_t* history_line(int i);  // zero-terminated; 0 is the oldest
void history_add(const uint8_t* line);
// Forgets every line and stops using the file (tests), or starts reading and
// writing the file at `path` (nullptr: ~/.zorvan_history).
void history_reset();
void history_use_file(const char* path);
