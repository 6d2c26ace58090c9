// What the files of the full-screen editor share: the text buffer, the
// editor's state, the key queue, and the routines each file offers the
// others.  Nothing outside src/editor includes it except the editor's tests.
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/editor.h"

// ---- The text (edit_buffer.cpp) -------------------------------------------

// The program's lines as the listing writes them, separated by one LF, no LF
// after the last, ended by a zero byte; never a TAB or a CR.
constexpr size_t EDIT_BUFFER_SIZE = 524288;
constexpr int EDIT_TEXT_LIMIT = 524278;
extern char EditBuffer[EDIT_BUFFER_SIZE];
extern int edit_length;  // characters before the zero byte

int line_start_at(int pos);        // start of the line holding pos
int line_end_at(int pos);          // its LF, or the end of the text
int line_index_of(int pos);        // LFs before pos
int line_start_of(int index);      // start of line `index` (clamped to the last)
int line_length_of(int index);
// Position `column` characters into line `index`, or that line's end.
int position_in_line(int index, int column);
int count_line_feeds(int from, int to);

// Inserts one character at the cursor and advances it; false (after
// " OUT OF MEMORY ") when the text is full.
bool insert_char(char c);
// Removes n characters at pos.
void remove_text(int pos, int n);
// Replaces the text (tests, and the listing below).
void set_text(const char* text);

// The stored program listed into the buffer, cursor at the return position.
// False when the listing does not fit (nothing else has changed then).
bool program_to_text();

// The text becomes the stored program, every line a stored line, all or
// nothing: when a line cannot be stored (one longer than a program file's
// line may be, or too long tokenised: `too_long`; or memory ran out there)
// the stored program is as it was and `line` is that line's index.  Nothing
// else is reset.
struct StoreResult {
    bool ok;
    bool too_long;
    int line;
};
StoreResult text_to_program();

// ---- State (edit_keys.cpp) ------------------------------------------------

struct EditorState {
    int cursor;         // position in EditBuffer of the character under the cursor
    int top_line;       // text line in the first row of the text area
    int cursor_x;       // column, 0-based: the offset within the line
    int cursor_y;       // row of the text area, 0-based
    int wanted_column;  // what Up and Down try to keep
    int line_count;     // at least 1
    bool insert_mode;
    bool changed;
    bool message_shown;  // the status row shows a message or a prompt
    int previous_key;
    int text_width;   // the window width minus 1
    int text_height;  // the window height minus 3
    bool active;      // between entering and leaving
    bool mark_mode;
    int leave_key;    // Esc, F1 or F2 once the loop is to end; 0 while it runs
    bool window_changed;  // a new size came while a prompt or mark mode read keys
};
extern EditorState ed;

constexpr int KEY_QUEUE_SIZE = 256;
// Queues keys to be handled right after the one being handled now, in order;
// what does not fit is dropped.
void queue_after_current(const int* keys, int n);
bool keys_waiting();  // a key waits behind the current one
// The code a pasted line feed is queued as: a new line without indentation.
int pasted_line_feed_code();

// Handles one key code as the key table says (tests drive it directly too).
void handle_key(int key);
// Reads and handles keys until the user leaves.
void run_key_loop();
void reset_editor_state();

// Key codes the key tables name.
constexpr int KEY_ESC = 27;
constexpr int KEY_ENTER = 13;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_F2 = 0x92, KEY_F3 = 0x93, KEY_F4 = 0x94, KEY_F5 = 0x95, KEY_F6 = 0x96;
constexpr int CTRL_C = 3, CTRL_D = 4, CTRL_E = 5, CTRL_G = 7, CTRL_J = 10, CTRL_K = 11, CTRL_L = 12,
              CTRL_N = 14, CTRL_P = 16, CTRL_Q = 17, CTRL_R = 18, CTRL_S = 19, CTRL_T = 20, CTRL_U = 21,
              CTRL_W = 23, CTRL_X = 24, CTRL_Y = 25, CTRL_RIGHT_BRACKET = 29;

// ---- The screen (edit_screen.cpp) -----------------------------------------

void draw_edit_line(int row);  // text line top_line + row on that row
void redraw_text_area();
// Moves the cursor to a text position: cursor, cursor_x, cursor_y follow,
// and the view scrolls when the line is not shown.
void place_cursor(int pos);
void draw_key_help();  // the separator and the key help (mark mode's in mark mode)
void draw_indicator();
void show_edit_message(const char* message);
// Asks on the status row; the reply (at most 255 characters) goes to
// `reply`.  False when the user pressed Esc (or Ctrl-C).  `first_key`
// receives the first key of the reply (F3 at the find prompt).
bool edit_prompt(const char* question, char* reply, int* first_key);
void clear_edit_screen();
// Colour pair through a cache, so an unchanged colour costs nothing.
void edit_colour(int foreground, int background);
void forget_edit_colour();

// ---- Colours (edit_colours.cpp) -------------------------------------------

void read_zvcolours();
// The colour state machine: before character p of `line` (length n) is
// drawn, and once with no position after the line.
void choose_colour(const char* line, int n, int p);
void choose_colour_end();
bool keyword_matches(const char* text, const char* keyword);

// ---- Mark mode, clipboard, find (edit_mark.cpp) ---------------------------

void clear_clipboard_and_search();
void mark_mode();
void paste_clipboard();
void find_command();
void find_next();
extern char EditClipboard[256];
extern int clipboard_length;
extern char SearchString[256];

// ---- Entering and leaving (edit_session.cpp, edit_rescue.cpp) -------------

// Esc / F1 / F2 asked to leave: the Y/N question, the staging, the file-name
// prompt.  True when the editor is to be left.
bool confirm_leaving(int key);
// The recovery file, written by SIGTERM and SIGHUP while the text has
// unsaved changes.
void arm_rescue();
void disarm_rescue();
// Writes the text to the recovery file now and says so on standard error.
bool write_rescue_file();
