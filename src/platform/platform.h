// Our stand-ins for the host services the interpreter was written against: the
// console (output buffer, raw keyboard, window size, cursor, colour, title),
// the Ctrl-C / Ctrl-Break notification and the command processor.
//
// Two modes, chosen once at start-up.  On a terminal the keyboard is raw (the
// interpreter echoes), keys arrive decoded from escape sequences, output is
// translated to ANSI sequences and code page 437 is shown as UTF-8.  With
// standard input or output not a terminal ("pipe mode") bytes pass as they
// are, no escape sequence is ever written and the window is 80 by 25.
#pragma once
#include <cstddef>
#include <cstdint>

// Starts the layer: decides the mode, saves the terminal settings, enters the
// raw mode and makes sure the terminal is restored on every way out (exit,
// SIGTERM, SIGHUP and fatal signals).
void platform_init();
// Installs the Ctrl-C (SIGINT) and Ctrl-\ (SIGQUIT, our Ctrl-Break) handler;
// `on_break` runs in the signal handler and must only set a flag.
void platform_install_break_handler(void (*on_break)());
// Puts the terminal back as it was found; safe to call more than once.
void platform_restore();
bool platform_is_terminal();
// ZVCHARSET=UTF-8 (read by platform_init): the terminal's text is UTF-8, so
// bytes go to it unchanged and typed UTF-8 arrives unchanged.  Otherwise the
// bytes are code page 437, shown as and typed in UTF-8.
bool platform_text_utf8();

// Output, buffered.  Flushed before every key read, wait, host command and
// exit.  On a terminal the statement loop also flushes after a statement
// that wrote, when out_pending() says a flush is due: statement-end flushes
// come at most every 10 ms, so a loop printing one character per statement
// does not cost a system call per character, and output still shows at once
// (in the browser the program's turns flush instead, see statement_flush_due).
void out_byte(uint8_t c);
void out_bytes(const char* p, size_t n);
void out_flush();
bool out_pending();

// A key event: a character byte (scan 0), or ch 0 with the scan code of an
// extended key.  KEY_NONE from a poll with nothing waiting; KEY_END_OF_INPUT
// from a blocking read after standard input has ended.
constexpr int KEY_NONE = -1;
constexpr int KEY_END_OF_INPUT = -2;
struct KeyEvent {
    int ch;    // byte value 0..255, or KEY_NONE / KEY_END_OF_INPUT
    int scan;  // scan code when ch is 0
};
// Waits for a key.  With `ctrl_c_as_key` the terminal delivers Ctrl-C as the
// byte 3 instead of raising the signal while it waits.  A break signal that
// arrives during the wait ends it with ch = KEY_NONE, so the caller can look
// at its break flag.
KeyEvent platform_read_key(bool ctrl_c_as_key);
// Returns a waiting key, or ch = KEY_NONE at once.
KeyEvent platform_poll_key();

// Window size in character cells (80 by 25 in pipe mode).
void platform_window_size(int* columns, int* rows);
// 0-based column and row; ANSI on a terminal, nothing in pipe mode.
void platform_move_cursor(int x, int y);
// Moves the cursor `rows_up` rows up and to the 0-based `column` of that row;
// nothing in pipe mode.
void platform_cursor_up_to_column(int rows_up, int column);
// Palette numbers as the DOS console knows them: bit 0 blue, 1 green, 2 red,
// 3 intensity.
void platform_set_colour(int foreground, int background);
void platform_clear_screen();
// The terminal's own colours again (nothing in pipe mode).
void platform_reset_colour();
// The full-screen editor's screen: the alternate screen with auto-wrap off,
// or back to the session's screen with auto-wrap on.  Every way out of the
// process (exit, SIGTERM, SIGHUP, a crash) turns it off.
void platform_editor_screen(bool on);
// True once after the window changed size (SIGWINCH); a wait for a key ends
// with ch = KEY_NONE when it happens.
bool platform_take_window_change();
// A routine that SIGTERM and SIGHUP run after the terminal is restored and
// before the process ends: async-signal-safe calls only.  Null for none.
void platform_on_termination(void (*rescue)());
void platform_set_title(const char* title);

// Runs a command through /bin/sh with the user's own terminal settings, then
// puts ours back.  The layer carries out "CLS" and "DIR" itself.  Returns the
// command's exit status (-1 when it could not be started, COMMAND_NOT_AVAILABLE
// where the host runs no commands: the browser).
constexpr int COMMAND_NOT_AVAILABLE = -2;
int platform_run_command(const char* command);
// Runs a program with arguments, no shell involved (the external editor).
int platform_run_program(const char* const* argv);

// Milliseconds since an arbitrary fixed moment; sleeps in short slices.
int64_t platform_milliseconds();
void platform_sleep_ms(int ms);

// How many FUNCTION bodies may run inside each other before a call reports
// "Not enough memory".  A browser's own stack holds only so many levels of
// the interpreter's C++ (and the limit is met first by a mistake such as
// a FUNCTION calling itself without end); elsewhere the variable table's
// levels run out first.
#ifdef __EMSCRIPTEN__
constexpr int PLATFORM_FUNCTION_NESTING = 120;
#else
constexpr int PLATFORM_FUNCTION_NESTING = 1 << 30;
#endif

// Called at every break check.  In a browser a running program must hand
// control back to the page now and then (every 20 ms), so that it draws the
// output and takes Ctrl-C; a terminal needs nothing.
#ifdef __EMSCRIPTEN__
void platform_give_turn();
#else
inline void platform_give_turn() {}
#endif

// Ends the process with the status, restoring the terminal first.  Embedded,
// it throws SessionEnded instead.
[[noreturn]] void platform_exit(int status);

// Embedding, for a host that runs whole sessions in its own process (the
// fuzz target): from platform_embed on, platform_exit throws SessionEnded,
// no host command or program is started (each fails as one that could not
// be), no signal handler is installed, and a sleep only moves
// platform_milliseconds on.  platform_restart_input forgets that standard
// input ended and any byte read ahead, for the next session's input.
struct SessionEnded {
    int status;
};
void platform_embed();
void platform_restart_input();

// Our command processor's DIR, for FILES: lists a directory or the entries
// matching a "*" / "?" pattern.  Returns 0, or 1 when nothing was found.
int run_dir_command(const char* pattern);
bool wildcard_match(const char* pattern, const char* name);
