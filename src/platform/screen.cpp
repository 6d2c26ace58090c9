// Cursor, colours, clearing and the title.  In pipe mode none of them writes
// anything: the output stays exactly what the program printed.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/terminal_codes.h"

namespace {
// Set by platform_set_colour and cleared by both resets, so a session that never chose a colour
// ends without a colour reset of its own.
bool colour_changed;
// Of a type a signal handler may touch, since screen_reset_for_signal reads and clears it there.
volatile sig_atomic_t editor_screen_on;

constexpr char ENTER_EDITOR_SCREEN[] = "\x1b[?1049h\x1b[?7l";
constexpr char LEAVE_EDITOR_SCREEN[] = "\x1b[0m\x1b[?7h\x1b[?1049l";

void put(const char* s) { out_sequence(s, std::strlen(s)); }
}  // namespace

void platform_move_cursor(int x, int y) {
    if (!platform_is_terminal()) return;
    char s[32];
    out_sequence(s, format_cursor_move(s, x, y));
}

void platform_cursor_up_to_column(int rows_up, int column) {
    if (!platform_is_terminal()) return;
    char s[48];
    // A count of 0 would still move up one row, so the upward move is left out then. Terminal
    // columns start at 1: rows_up 2 and column 4 send ESC [2A, ESC [5G.
    int n = rows_up > 0 ? std::snprintf(s, sizeof s, "\x1b[%dA\x1b[%dG", rows_up, column + 1)
                        : std::snprintf(s, sizeof s, "\x1b[%dG", column + 1);
    out_sequence(s, static_cast<size_t>(n));
}

void platform_set_colour(int foreground, int background) {
    if (!platform_is_terminal()) return;
    char s[32];
    out_sequence(s, format_colour(s, foreground & 15, background & 15));
    colour_changed = true;
}

void platform_clear_screen() {
    if (!platform_is_terminal()) return;
    put("\x1b[2J\x1b[H");
}

void platform_reset_colour() {
    if (!platform_is_terminal()) return;
    put("\x1b[0m");
    colour_changed = false;
}

void platform_editor_screen(bool on) {
    // Asking for the state already in force writes nothing, so screen_reset_for_exit can call this
    // without checking.
    if (!platform_is_terminal() || (editor_screen_on != 0) == on) return;
    put(on ? ENTER_EDITOR_SCREEN : LEAVE_EDITOR_SCREEN);
    editor_screen_on = on;
}

// The text goes through out_byte so code page 437 reaches the title as UTF-8.
void platform_set_title(const char* title) {
    if (!platform_is_terminal()) return;
    put("\x1b]0;");
    // Control bytes are skipped because a BEL or ESC inside the text would end the title sequence
    // early and spill the rest onto the screen.
    for (const char* p = title; *p; ++p)
        if (static_cast<uint8_t>(*p) >= 0x20) out_byte(static_cast<uint8_t>(*p));
    put("\x07");
}

void screen_reset_for_exit() {
    platform_editor_screen(false);
    if (colour_changed) put("\x1b[0m");
    colour_changed = false;
}

void screen_reset_for_signal() {
    if (!editor_screen_on) return;
    // Cleared before the write, so a later reset does not leave the screen a second time.
    editor_screen_on = 0;
    ssize_t ignored = write(STDOUT_FILENO, LEAVE_EDITOR_SCREEN, sizeof LEAVE_EDITOR_SCREEN - 1);
    (void)ignored;
}
