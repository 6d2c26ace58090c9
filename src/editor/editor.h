// Editing: the full-screen editor and the external editor.
#pragma once
#include <cstdint>

// Where EDIT opens after an error: the failing line and column.
extern uint8_t* edit_return_line;
extern int edit_return_column;
// The error routine's report of the line it names (installed by app).
void remember_error_line(uint8_t* line);
// Forgets the error position (the full reset).
void forget_error_line();

// WEDIT: the program in the user's own editor, loaded back afterwards.
void cmd_wedit();
