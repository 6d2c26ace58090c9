// Console input and output as the interpreter sees it: characters with the
// output column kept, key codes, the line reader shared with files, and the
// window, cursor and colour primitives.
#pragma once
#include <cstdint>

#include "platform/platform.h"  // platform_give_turn

// Key codes of keys without a character.
constexpr int KEY_UP = 0x80;
constexpr int KEY_DOWN = 0x81;
constexpr int KEY_LEFT = 0x82;
constexpr int KEY_RIGHT = 0x83;
constexpr int KEY_INSERT = 0x84;
constexpr int KEY_HOME = 0x86;
constexpr int KEY_END = 0x87;
constexpr int KEY_PAGE_UP = 0x88;
constexpr int KEY_PAGE_DOWN = 0x89;
constexpr int KEY_F1 = 0x91;  // F1..F10 are 0x91..0x9A, F11 0x9B, F12 0x9C
constexpr int KEY_DELETE = 0x7F;
// Not a key: the editor's key read reports that the window changed size.
constexpr int KEY_WINDOW_SIZE = 0x100;

constexpr int CONSOLE_COLUMN_LIMIT = 0x7FFFFFFF;  // where the column count stops
extern int console_column;       // 1-based; 0 before anything is printed
extern int console_last_column;  // window width - 1
extern int console_last_row;     // window height - 1
extern uint8_t tab_width;        // OPTION TAB: 2, 4 or 8

constexpr int INPUT_BUFFER_SIZE = 256;
extern uint8_t InputBuffer[INPUT_BUFFER_SIZE];

void console_put_char(uint8_t c);
void console_put_string(const char* s);

void console_refresh_size();
void console_set_cursor(int x, int y);
void console_set_colour(int foreground, int background);
// The colours COLOUR (or the editor) set last; console_colour_set is false
// while the terminal's own colours are in force.
extern bool console_colour_set;
extern int console_foreground;
extern int console_background;
void console_reset_colour();
void console_clear_screen();
// The full-screen editor's screen on or off (see ConsoleBackEnd).
void console_editor_screen(bool on);

// Maps a scan code of an extended key to its key code; -1 for none.
int scan_to_key(int scan);
// Blocking read for console input: Ctrl-C unwinds to the prompt; the LF of a
// CR LF pair is swallowed and any other LF becomes 13.
int console_read_key();
// A waiting key's code, or -1 at once.
int console_poll_key();
// console_read_key that also tells whether the code came from a key without
// a character (a cursor or function key, decoded from its escape sequence)
// or is a character byte: the codes 0x80 and above are both.
struct ConsoleKey {
    int code;
    bool is_key;
};
ConsoleKey console_read_key_event();
// Set to 1 when Ctrl-C read as a key unwound to the prompt (never cleared
// here), so a caller can tell that break from an error.
extern int console_break_key;

// True when the console is a terminal someone types at, false when input
// or output is piped.
bool console_is_terminal();
// True when ZVCHARSET=UTF-8 asked for text to pass to the terminal as UTF-8
// bytes; else text is code page 437.
bool console_text_is_utf8();
// Moves the cursor back along the line being typed, from column `from` to
// column `to` (1-based, counted from the left margin of the row the line
// began on, so beyond the window's width where the line has wrapped).  On a
// terminal by cursor movement, in pipe mode by backspace characters.
void console_cursor_back(int from, int to);
// The full-screen editor's blocking read: Ctrl-C arrives as 3, and so does a
// break (Ctrl-\ or a signal) that comes while it waits; the LF of a CR LF
// pair is swallowed, any other LF stays 10 (Ctrl-J); KEY_WINDOW_SIZE when
// the window changed size.  The end of input ends the session.
int console_read_edit_key();

// Reads one line of at most 255 characters into `buffer` (>= 256 bytes) from
// a file number; 0 is the console with echo, editing and the F2..F5
// shortcuts.  A line that is too long is read to its end and dropped, then
// "Line is too long" is raised; typing at a terminal refuses the key instead.
void read_line(int file_number, uint8_t* buffer);
// A program file's line: at most `max` characters (`buffer` holds max + 1),
// "Line is too long" beyond; a NUL byte is read as a space.
void read_program_file_line(int file_number, uint8_t* buffer, int max);
// The prompt's line: the console's line editing plus the history of lines
// typed before (Up and Down), and Ctrl-D on an empty line leaving as QUIT.
void read_command_line(uint8_t* buffer);

// What the line reader needs from the layers above it: numbered files live in
// the file table and the one error it raises goes through the error routine.
// app installs these at start-up.
struct LineReaderHooks {
    int (*read_char)(int file_number);  // the next byte of a file (1..10)
    bool (*at_eof)(int file_number);
    void (*line_too_long)();            // raises "Line is too long"; never returns
};
extern LineReaderHooks line_reader_hooks;

// The session flags and the unwind to the prompt.  They live here, at the
// lowest layer that waits for the user, because a key read is where a break
// or the end of input is noticed.
struct PromptUnwind {};                // thrown to reach the prompt loop
extern volatile int break_requested;   // set by Ctrl-C / Ctrl-Break only
extern int quit_requested;             // the prompt ends the process
// Unwinds to the prompt without a message (END, NEW, QUIT, break).
[[noreturn]] void unwind_to_prompt();
// Unwinds to the prompt when a break was requested (after every statement).
// In the browser this is also where the page gets its turn.
inline void check_break() {
    platform_give_turn();
    if (break_requested) unwind_to_prompt();
}
