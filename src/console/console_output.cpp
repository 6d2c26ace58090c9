// Console output with the column the interpreter keeps for itself (the
// prompt, TAB in PRINT and the error report start a fresh line from it), and
// the window, cursor and colour primitives.
#include "console/back_end.h"
#include "console/console.h"
#include "platform/platform.h"

int console_column;
int console_last_column = 79;
int console_last_row = 24;
uint8_t tab_width = 4;
bool console_colour_set;
int console_foreground;
int console_background;

namespace {
void platform_put_byte(uint8_t c) { out_byte(c); }
}  // namespace

ConsoleBackEnd platform_back_end() {
    return ConsoleBackEnd{platform_put_byte,     platform_move_cursor,  platform_set_colour, platform_reset_colour,
                          platform_clear_screen, platform_window_size, platform_editor_screen};
}

static ConsoleBackEnd back_end = platform_back_end();

void console_use_back_end(const ConsoleBackEnd& b) { back_end = b; }

// Goes through the layer's buffer; the layer flushes before anything waits.
// The column stops at the largest int: a line of more than 2^31 characters
// stays "far right" instead of wrapping round to a negative column.
void console_put_char(uint8_t c) {
    back_end.put_byte(c);
    if (c >= 0x20 && c <= 0x7E) {
        if (console_column < CONSOLE_COLUMN_LIMIT) ++console_column;
    }
    else if (c == 13 || c == 10) console_column = 1;
}

void console_put_string(const char* s) {
    while (*s) console_put_char(static_cast<uint8_t>(*s++));
}

void console_refresh_size() {
    int columns, rows;
    back_end.window_size(&columns, &rows);
    console_last_column = columns - 1;
    console_last_row = rows - 1;
}

// A position outside the window is silently ignored.
void console_set_cursor(int x, int y) {
    if (x < 0 || y < 0) return;
    console_refresh_size();
    if (x > console_last_column || y > console_last_row) return;
    back_end.move_cursor(x, y);
    console_column = x + 1;
}

void console_set_colour(int foreground, int background) {
    console_colour_set = true;
    console_foreground = foreground;
    console_background = background;
    back_end.set_colour(foreground, background);
}

void console_reset_colour() {
    console_colour_set = false;
    back_end.reset_colour();
}

void console_clear_screen() { back_end.clear_screen(); }
void console_editor_screen(bool on) { back_end.editor_screen(on); }

bool console_is_terminal() { return platform_is_terminal(); }

bool console_text_is_utf8() { return platform_text_utf8(); }

// The editor leaves the cursor where a row's last cell is never pending a
// wrap (it writes the next cell and steps back), so column c always stands
// on row (c - 1) / width.  Within a row backspace characters do; across rows
// (and only on a terminal, where rows wrap) the cursor is moved up.
void console_cursor_back(int from, int to) {
    if (to >= from || to < 1) return;
    int width = console_last_column + 1;
    int rows_up = (from - 1) / width - (to - 1) / width;
    if (console_is_terminal() && rows_up > 0) {
        platform_cursor_up_to_column(rows_up, (to - 1) % width);
    } else {
        for (int i = to; i < from; ++i) out_byte(8);
    }
    console_column = to;
}
