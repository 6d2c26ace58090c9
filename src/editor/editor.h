// Editing: the full-screen editor, the external editor and OPTION.
#pragma once
#include <cstdint>

// Where EDIT opens after an error: the failing line and column.
extern uint8_t* edit_return_line;
extern int edit_return_column;
