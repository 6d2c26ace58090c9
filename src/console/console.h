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

// Maps a scan code of an extended key to its key code; -1 for none.
int scan_to_key(int scan);
// Waits for one key press and returns its key code.
int translate_key();
// Blocking read for console input: Ctrl-C unwinds to the prompt; the LF of a
// CR LF pair is swallowed and any other LF becomes 13.
int console_read_key();
// A waiting key's code, or -1 at once.
int console_poll_key();

// Reads one line of at most 255 characters into `buffer` (>= 256 bytes) from
// a file number; 0 is the console with echo and the F2..F5 shortcuts.
void read_line(int file_number, uint8_t* buffer);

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
