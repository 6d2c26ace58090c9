// The position the full-screen editor opens at after an error.
#include "editor/editor.h"

uint8_t* edit_return_line;
int edit_return_column;
