// The editor's key loop and its key table: every key with its control-key
// twin, and what each does to the text, the cursor and the view.
#include <cstring>

#include "console/console.h"
#include "editor/edit_internal.h"

EditorState ed;

namespace {

// Keys waiting to be handled: the one read, and what some keys queue after
// themselves (Left at a line's start queues Up and End, paste the
// clipboard).  queue[at] is the key being handled.
int queue[KEY_QUEUE_SIZE];
int queue_at, queue_end;

// A line feed pasted from the clipboard: a new line without indentation.
constexpr int PASTED_LINE_FEED = 0x101;

int tab_stop() { return tab_width ? tab_width : 1; }
int cursor_line() { return ed.top_line + ed.cursor_y; }
bool at_line_end() { return ed.cursor >= edit_length || EditBuffer[ed.cursor] == '\n'; }
void too_long() { show_edit_message(" LINE IS TOO LONG "); }

void type_character(int key) {
    if (ed.cursor_x >= ed.text_width) {
        too_long();
        return;
    }
    ed.changed = true;
    if (!ed.insert_mode && !at_line_end()) {
        EditBuffer[ed.cursor++] = static_cast<char>(key);
    } else if (!insert_char(static_cast<char>(key))) {
        return;
    }
    draw_edit_line(ed.cursor_y);
    place_cursor(ed.cursor);
}

// The indentation is queued only once the line feed is in: a full text
// must not get the spaces typed onto the old line instead.
void new_line(bool indent) {
    int spaces = 0;
    if (indent && ed.cursor > 0 && at_line_end() && !keys_waiting()) {
        for (int p = line_start_at(ed.cursor); EditBuffer[p] == ' '; ++p) ++spaces;
    }
    if (!insert_char('\n')) return;
    ed.changed = true;
    ++ed.line_count;
    if (ed.cursor_y >= ed.text_height - 1) ++ed.top_line;
    redraw_text_area();
    place_cursor(ed.cursor);
    while (spaces > 0) {
        int n = spaces < 64 ? spaces : 64;
        int keys[64];
        for (int i = 0; i < n; ++i) keys[i] = ' ';
        queue_after_current(keys, n);
        spaces -= n;
    }
}

void enter_key(int) { new_line(true); }

void delete_key(int) {
    if (ed.cursor >= edit_length) return;
    bool line_feed = EditBuffer[ed.cursor] == '\n';
    remove_text(ed.cursor, 1);
    ed.changed = true;
    if (line_feed) {
        --ed.line_count;
        redraw_text_area();
    } else {
        draw_edit_line(ed.cursor_y);
    }
    place_cursor(ed.cursor);
}

// Up as the Up key scrolls, for a move onto the previous line.
void scroll_for_previous_line() {
    if (ed.cursor_y <= 2 && ed.top_line > 0) {
        --ed.top_line;
        redraw_text_area();
    }
}

// At a line's start the line joins the previous one: the cursor goes to that
// line's very end (not just its visible part, as End would) and the line
// feed goes.
void backspace_key(int) {
    if (ed.cursor == 0) return;
    if (EditBuffer[ed.cursor - 1] == '\n') {
        scroll_for_previous_line();
        place_cursor(ed.cursor - 1);
        delete_key(KEY_DELETE);
        return;
    }
    int start = line_start_at(ed.cursor);
    bool only_spaces = true;
    for (int p = start; p < ed.cursor && only_spaces; ++p) only_spaces = EditBuffer[p] == ' ';
    if (only_spaces) {
        int n = (ed.cursor - start) % tab_stop();
        if (n == 0) n = tab_stop();
        place_cursor(ed.cursor - n);
        int keys[8];
        for (int i = 0; i < n; ++i) keys[i] = KEY_DELETE;
        queue_after_current(keys, n);
        return;
    }
    place_cursor(ed.cursor - 1);
    delete_key(KEY_DELETE);
}

void tab_key(int) {
    int n = tab_stop() - ed.cursor_x % tab_stop();
    if (n > 8) n = 8;
    int keys[8];
    for (int i = 0; i < n; ++i) keys[i] = ' ';
    queue_after_current(keys, n);
}

void left_key(int) {
    if (ed.cursor == 0) return;
    if (EditBuffer[ed.cursor - 1] == '\n') {
        // Code 1 is ignored; it keeps a following End from counting as a
        // second End.
        const int keys[] = {KEY_UP, KEY_END, 1};
        queue_after_current(keys, 3);
        return;
    }
    place_cursor(ed.cursor - 1);
}

void right_key(int) {
    if (ed.cursor < edit_length && EditBuffer[ed.cursor] == '\n') {
        const int keys[] = {KEY_HOME, KEY_DOWN};
        queue_after_current(keys, 2);
    } else if (ed.cursor_x >= ed.text_width) {
        too_long();
    } else if (ed.cursor < edit_length) {
        place_cursor(ed.cursor + 1);
    }
}

void up_key(int) {
    int index = cursor_line();
    if (index == 0) return;
    int target = position_in_line(index - 1, ed.wanted_column);
    scroll_for_previous_line();
    place_cursor(target);
}

void down_key(int) {
    int index = cursor_line();
    if (index >= ed.line_count - 1) return;
    int target = position_in_line(index + 1, ed.wanted_column);
    if (ed.cursor_y >= ed.text_height - 3 && ed.top_line + ed.text_height < ed.line_count) {
        ++ed.top_line;
        redraw_text_area();
    }
    place_cursor(target);
}

bool is_home(int key) { return key == KEY_HOME || key == CTRL_U; }
bool is_end(int key) { return key == KEY_END || key == CTRL_K; }

void home_key(int) {
    if (ed.cursor == 0) return;
    if (!is_home(ed.previous_key)) {
        place_cursor(line_start_at(ed.cursor));
        return;
    }
    ed.top_line = 0;
    ed.cursor = 0;
    ed.cursor_x = ed.cursor_y = 0;
    clear_edit_screen();
    redraw_text_area();
    draw_key_help();
    place_cursor(0);
}

void end_key(int) {
    if (ed.cursor >= edit_length) return;
    int from = ed.cursor;
    if (is_end(ed.previous_key)) {
        int last = ed.line_count - 1;
        int top = last >= ed.text_height ? last - ed.text_height + 1 : 0;
        if (top != ed.top_line) {
            ed.top_line = top;
            redraw_text_area();
        }
        from = line_start_of(last);
    }
    int start = line_start_at(from), end = line_end_at(from);
    int pos = from;
    while (pos < end && pos - start < ed.text_width) ++pos;
    place_cursor(pos);
    if (ed.cursor_x > ed.text_width) too_long();
}

void page_up_key(int) {
    if (ed.top_line == 0) {
        const int keys[] = {KEY_HOME, KEY_HOME};
        queue_after_current(keys, 2);
        return;
    }
    int n = ed.top_line >= ed.text_height ? ed.text_height : ed.top_line;
    int target = position_in_line(cursor_line() - n, ed.cursor_x);
    ed.top_line -= n;
    redraw_text_area();
    place_cursor(target);
}

void page_down_key(int) {
    if (ed.top_line + ed.text_height + 1 >= ed.line_count) {
        const int keys[] = {KEY_END, KEY_END};
        queue_after_current(keys, 2);
        return;
    }
    int rest = ed.line_count - ed.top_line - ed.text_height;
    int n = rest >= ed.text_height ? ed.text_height : ed.line_count - ed.text_height - ed.top_line;
    int target = position_in_line(cursor_line() + n, ed.cursor_x);
    ed.top_line += n;
    redraw_text_area();
    place_cursor(target);
}

void insert_key(int) { ed.insert_mode = !ed.insert_mode; }

void leave_key(int key) {
    int normal = key == CTRL_C ? KEY_ESC : key == CTRL_Q ? KEY_F1 : key == CTRL_W ? KEY_F2 : key;
    if (confirm_leaving(normal)) ed.leave_key = normal;
}

void find_key(int) { find_command(); }
void mark_key(int) { mark_mode(); }
void paste_key(int) { paste_clipboard(); }
void find_next_key(int) { find_next(); }
void pasted_line_feed(int) { new_line(false); }
void ignored(int) {}

using KeyAction = void (*)(int key);
struct KeyRow {
    int key;
    int twin;  // the control key that does the same, or 0
    KeyAction action;
};

// Printable characters are typed; every other code not named here is
// ignored (F7 to F12 among them).
constexpr KeyRow KEY_TABLE[] = {
    {KEY_ENTER, CTRL_J, enter_key},
    {KEY_TAB, 0, tab_key},
    {KEY_BACKSPACE, 0, backspace_key},
    {KEY_DELETE, CTRL_RIGHT_BRACKET, delete_key},
    {KEY_LEFT, CTRL_S, left_key},
    {KEY_RIGHT, CTRL_D, right_key},
    {KEY_UP, CTRL_E, up_key},
    {KEY_DOWN, CTRL_X, down_key},
    {KEY_HOME, CTRL_U, home_key},
    {KEY_END, CTRL_K, end_key},
    {KEY_PAGE_UP, CTRL_P, page_up_key},
    {KEY_PAGE_DOWN, CTRL_L, page_down_key},
    {KEY_INSERT, CTRL_N, insert_key},
    {KEY_ESC, CTRL_C, leave_key},
    {KEY_F1, CTRL_Q, leave_key},
    {KEY_F2, CTRL_W, leave_key},
    {KEY_F3, CTRL_R, find_key},
    {KEY_F4, CTRL_T, mark_key},
    {KEY_F5, CTRL_Y, paste_key},
    {KEY_F6, CTRL_G, find_next_key},
    {PASTED_LINE_FEED, 0, pasted_line_feed},
};

KeyAction action_of(int key) {
    if (key >= 32 && key <= 126) return type_character;
    for (const KeyRow& row : KEY_TABLE)
        if (row.key == key || (row.twin && row.twin == key)) return row.action;
    return ignored;
}

bool keeps_wanted_column(int key) { return key == KEY_UP || key == KEY_DOWN || key == CTRL_E || key == CTRL_X; }

// A new size: the text area is laid out again and drawn whole, with the
// cursor's line kept in view.
void lay_out_again() {
    console_refresh_size();
    ed.text_width = console_last_column > 1 ? console_last_column : 1;
    ed.text_height = console_last_row - 2 > 1 ? console_last_row - 2 : 1;
    int index = line_index_of(ed.cursor);
    if (index < ed.top_line || index >= ed.top_line + ed.text_height) {
        ed.top_line = index - ed.text_height / 2;
        if (ed.top_line < 0) ed.top_line = 0;
    }
    clear_edit_screen();
    redraw_text_area();
    draw_key_help();
    place_cursor(ed.cursor);
    ed.message_shown = false;
    ed.window_changed = false;
}

}  // namespace

void queue_after_current(const int* keys, int n) {
    if (queue_at > 0) {
        std::memmove(queue, queue + queue_at, static_cast<size_t>(queue_end - queue_at) * sizeof(int));
        queue_end -= queue_at;
        queue_at = 0;
    }
    int room = KEY_QUEUE_SIZE - queue_end;
    if (n > room) n = room;
    if (n <= 0) return;
    int after = queue_at + 1 < queue_end ? queue_at + 1 : queue_end;
    std::memmove(queue + after + n, queue + after, static_cast<size_t>(queue_end - after) * sizeof(int));
    std::memcpy(queue + after, keys, static_cast<size_t>(n) * sizeof(int));
    queue_end += n;
}

bool keys_waiting() { return queue_at + 1 < queue_end; }

int pasted_line_feed_code() { return PASTED_LINE_FEED; }

void handle_key(int key) {
    queue_at = 0;
    queue_end = 1;
    queue[0] = key;
    while (queue_at < queue_end && !ed.leave_key) {
        int k = queue[queue_at];
        action_of(k)(k);
        ed.previous_key = k;
        if (!keeps_wanted_column(k)) ed.wanted_column = ed.cursor_x;
        ++queue_at;
    }
    queue_at = queue_end = 0;
}

void run_key_loop() {
    while (!ed.leave_key) {
        if (ed.window_changed) lay_out_again();
        draw_indicator();
        int key = console_read_edit_key();
        if (key == KEY_WINDOW_SIZE) {
            lay_out_again();
            continue;
        }
        if (ed.message_shown) {
            draw_key_help();
            ed.message_shown = false;
        }
        handle_key(key);
    }
}

void reset_editor_state() {
    EditorState fresh{};
    fresh.insert_mode = true;
    fresh.line_count = 1;
    fresh.previous_key = -1;
    ed = fresh;
}
