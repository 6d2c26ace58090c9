// The position the full-screen editor opens at after an error.
#include "editor/editor.h"

uint8_t* edit_return_line;
int edit_return_column;

void remember_error_line(uint8_t* line) {
    edit_return_line = line;
    edit_return_column = 0;
}

void forget_error_line() {
    edit_return_line = nullptr;
    edit_return_column = 0;
}
