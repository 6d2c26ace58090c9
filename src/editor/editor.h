// Editing: the full-screen editor and the external editor.
#pragma once
#include <cstdint>

// Where EDIT opens: the stored line of the last error (column 0), or the
// line the editor saved from and the cursor's column there; null for the
// start of the text.  The full reset clears it.
extern uint8_t* edit_return_line;
extern int edit_return_column;
// The error routine's report of the line it names (installed by app).
void remember_error_line(uint8_t* line);
// Forgets the error position (the full reset).
void forget_error_line();

// WEDIT: the program in the user's own editor, loaded back afterwards.
void cmd_wedit();
// EDIT: the full-screen editor.
void cmd_edit();

// ZVCOLOURS, read at every EDIT: seven colour numbers separated by commas.
struct EditorColours {
    int text, background, comment, keyword, string, number, status;
};
extern EditorColours editor_colours;
