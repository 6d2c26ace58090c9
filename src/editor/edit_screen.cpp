// The editor's screen: the text area, the separator, the status row with its
// key help, indicator, messages and prompts.  Everything goes through the
// console primitives, so a test screen can stand in for the terminal.
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "editor/edit_internal.h"

namespace {

constexpr char KEY_HELP[] = "ESC:Exit  F1:Save  F2:Run  F3:Find  F4:Mark  F5:Paste";
constexpr char MARK_KEY_HELP[] = "MARK MODE   ESC=Exit  DEL:Delete  F4:Cut  F5:Copy";
constexpr int INDICATOR_FROM = sizeof KEY_HELP - 1;  // the status row right of the key help
constexpr uint8_t SEPARATOR_CHARACTER = 196;          // a horizontal line in code page 437

int shown_foreground = -1, shown_background = -1;

void spaces_to_row_end() {
    while (console_column <= ed.text_width) console_put_char(' ');
}

int status_row() { return ed.text_height + 1; }

void cursor_back() {
    int x = ed.cursor_x < ed.text_width ? ed.cursor_x : ed.text_width;
    console_set_cursor(x, ed.cursor_y);
}

// The characters of a line that fit the text area, each after its colour.
void draw_line_text(int index) {
    if (index < ed.line_count) {
        int start = line_start_of(index);
        int n = line_end_at(start) - start;
        const char* line = EditBuffer + start;
        int shown = n < ed.text_width ? n : ed.text_width;
        for (int i = 0; i < shown; ++i) {
            choose_colour(line, n, i);
            console_put_char(static_cast<uint8_t>(line[i]));
        }
    }
    spaces_to_row_end();
    choose_colour_end();
}

}  // namespace

void edit_colour(int foreground, int background) {
    if (foreground == shown_foreground && background == shown_background) return;
    shown_foreground = foreground;
    shown_background = background;
    console_set_colour(foreground, background);
}

void forget_edit_colour() { shown_foreground = shown_background = -1; }

void clear_edit_screen() {
    edit_colour(editor_colours.text, editor_colours.background);
    console_clear_screen();
    console_set_cursor(0, 0);
}

void draw_edit_line(int row) {
    console_set_cursor(0, row);
    console_put_char('\r');
    draw_line_text(ed.top_line + row);
}

// One cursor move, then each row ended by CR LF; the last CR LF lands on the
// separator row, which is drawn over anyway.
void redraw_text_area() {
    console_set_cursor(0, 0);
    for (int row = 0; row < ed.text_height; ++row) {
        console_put_char('\r');
        draw_line_text(ed.top_line + row);
        console_put_string("\r\n");
    }
}

void place_cursor(int pos) {
    int index = line_index_of(pos);
    if (index < ed.top_line || index >= ed.top_line + ed.text_height) {
        ed.top_line = index - ed.text_height / 2;
        if (ed.top_line < 0) ed.top_line = 0;
        redraw_text_area();
    }
    ed.cursor = pos;
    ed.cursor_x = pos - line_start_of(index);
    ed.cursor_y = index - ed.top_line;
    cursor_back();
}

void draw_key_help() {
    edit_colour(editor_colours.status, editor_colours.background);
    console_set_cursor(0, ed.text_height);
    for (int i = 0; i < ed.text_width; ++i) console_put_char(SEPARATOR_CHARACTER);
    console_set_cursor(0, status_row());
    console_put_string(ed.mark_mode ? MARK_KEY_HELP : KEY_HELP);
    edit_colour(editor_colours.text, editor_colours.background);
    spaces_to_row_end();
    cursor_back();
}

void draw_indicator() {
    char text[64];
    int n = std::snprintf(text, sizeof text, "Ln: %d  Col: %d   %s", ed.top_line + ed.cursor_y + 1, ed.cursor_x + 1,
                          ed.insert_mode ? "INS" : "OVR");
    edit_colour(editor_colours.text, editor_colours.background);
    console_set_cursor(INDICATOR_FROM, status_row());
    spaces_to_row_end();
    int x = ed.text_width - n;
    if (x < INDICATOR_FROM) x = INDICATOR_FROM;
    console_set_cursor(x, status_row());
    edit_colour(editor_colours.status, editor_colours.background);
    for (int i = 0; i < n && console_column <= ed.text_width; ++i) console_put_char(static_cast<uint8_t>(text[i]));
    edit_colour(editor_colours.text, editor_colours.background);
    cursor_back();
}

void show_edit_message(const char* message) {
    console_set_cursor(0, status_row());
    edit_colour(editor_colours.background, 12);
    console_put_string(message);
    edit_colour(editor_colours.text, editor_colours.background);
    spaces_to_row_end();
    place_cursor(ed.cursor);
    ed.message_shown = true;
}

// Esc, and Ctrl-C with it, abandon the question wherever they come; keys
// without a character are not part of any reply.
bool edit_prompt(const char* question, char* reply, int* first_key) {
    console_set_cursor(0, status_row());
    edit_colour(editor_colours.text, editor_colours.background);
    console_put_string(question);
    spaces_to_row_end();
    int n = 0;
    console_set_cursor(static_cast<int>(std::strlen(question)), status_row());
    bool answered = true;
    if (first_key) *first_key = 0;
    for (bool first = true;;) {
        int key = console_read_edit_key();
        if (key == KEY_WINDOW_SIZE) {
            ed.window_changed = true;  // laid out again after the question
            continue;
        }
        if (first && first_key) *first_key = key;
        first = false;
        if (key == KEY_ENTER || key == CTRL_J || key == KEY_F3) break;
        if (key == KEY_ESC || key == CTRL_C) {
            answered = false;
            break;
        }
        if (key == KEY_BACKSPACE) {
            if (n == 0) continue;
            --n;
            console_put_string("\b \b");
        } else if (key >= 32 && key <= 126 && n < INPUT_BUFFER_SIZE - 1) {
            reply[n++] = static_cast<char>(key);
            console_put_char(static_cast<uint8_t>(key));
        }
    }
    reply[n] = 0;
    draw_key_help();
    place_cursor(ed.cursor);
    return answered;
}
