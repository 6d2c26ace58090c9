// Mark mode with delete, cut and copy; paste; find and find next.
#include <cstring>

#include "console/console.h"
#include "editor/edit_internal.h"

char EditClipboard[256];
int clipboard_length;
char SearchString[256];

namespace {

constexpr int CLIPBOARD_LIMIT = 255;

int lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

bool matches_at(int p, const char* s, int n) {
    if (p + n > edit_length) return false;
    for (int i = 0; i < n; ++i)
        if (lower(static_cast<uint8_t>(EditBuffer[p + i])) != lower(static_cast<uint8_t>(s[i]))) return false;
    return true;
}

// Redraws the characters from a to b (b excluded) that are on the screen:
// those between anchor and end in background on text colour, the others in
// plain text colour.
void draw_mark_span(int a, int b, int mark_lo, int mark_hi) {
    for (int p = a; p < b;) {
        int start = line_start_at(p), end = line_end_at(p);
        int row = line_index_of(p) - ed.top_line;
        int stop = end < b ? end : b;
        if (row >= 0 && row < ed.text_height && p - start < ed.text_width) {
            console_set_cursor(p - start, row);
            for (int q = p; q < stop && q - start < ed.text_width; ++q) {
                bool marked = q >= mark_lo && q < mark_hi;
                if (marked) edit_colour(editor_colours.background, editor_colours.text);
                else edit_colour(editor_colours.text, editor_colours.background);
                console_put_char(static_cast<uint8_t>(EditBuffer[q]));
            }
        }
        p = stop + 1;
    }
    edit_colour(editor_colours.text, editor_colours.background);
}

struct Mark {
    int anchor;
    int end;
    int lo() const { return anchor < end ? anchor : end; }
    int hi() const { return anchor < end ? end : anchor; }
};

void move_end(Mark& m, int to) {
    if (to == m.end) return;
    int a = m.end < to ? m.end : to, b = m.end < to ? to : m.end;
    m.end = to;
    draw_mark_span(a, b, m.lo(), m.hi());
    place_cursor(to);
}

void delete_marked(const Mark& m) {
    int lo = m.lo(), n = m.hi() - m.lo();
    if (n == 0) {
        place_cursor(m.anchor);
        return;
    }
    ed.line_count -= count_line_feeds(lo, lo + n);
    remove_text(lo, n);
    ed.changed = true;
    ed.cursor = lo;
}

// False (with the message) when the marked text is too long for the
// clipboard.
bool copy_marked(const Mark& m) {
    int n = m.hi() - m.lo();
    if (n > CLIPBOARD_LIMIT) {
        show_edit_message(" MARKED TEXT EXCEEDS 255 CHARACTERS ");
        return false;
    }
    std::memcpy(EditClipboard, EditBuffer + m.lo(), static_cast<size_t>(n));
    clipboard_length = n;
    return true;
}

void too_long() { show_edit_message(" LINE IS TOO LONG "); }

// One key of mark mode; true when it ends the mode.
bool mark_key(Mark& m, int key) {
    int index = line_index_of(m.end);
    int start = line_start_of(index);
    int length = line_end_at(start) - start;
    switch (key) {
        case KEY_RIGHT:
        case CTRL_D:
            if (m.end < start + length && ed.cursor_x < ed.text_width) move_end(m, m.end + 1);
            return false;
        case KEY_LEFT:
        case CTRL_S:
            if (ed.cursor_x > 0) move_end(m, m.end - 1);
            return false;
        case KEY_UP:
        case CTRL_E:
            if (ed.cursor_y == 0) return false;
            if (line_length_of(index - 1) >= ed.text_width) too_long();
            else move_end(m, position_in_line(index - 1, ed.cursor_x));
            return false;
        case KEY_DOWN:
        case CTRL_X:
            if (ed.cursor_y >= ed.text_height - 1 || index >= ed.line_count - 1) return false;
            if (length >= ed.text_width) too_long();
            else move_end(m, position_in_line(index + 1, ed.cursor_x));
            return false;
        case KEY_HOME:
        case CTRL_U:
            move_end(m, start);
            return false;
        case KEY_END:
        case CTRL_K:
            if (length >= ed.text_width) too_long();
            else move_end(m, start + length);
            return false;
        case KEY_ESC:
        case CTRL_C:
            ed.cursor = m.anchor;
            return true;
        case KEY_DELETE:
        case CTRL_RIGHT_BRACKET:
            delete_marked(m);
            return true;
        case KEY_F4:
        case CTRL_T:
            if (!copy_marked(m)) return false;
            delete_marked(m);
            return true;
        case KEY_F5:
        case CTRL_Y:
            if (!copy_marked(m)) return false;
            ed.cursor = m.anchor;
            return true;
        default:
            return false;
    }
}

}  // namespace

void clear_clipboard_and_search() {
    clipboard_length = 0;
    SearchString[0] = 0;
}

// Mark mode reads its keys like the key loop, so Ctrl-C is its Esc and
// never a break that would throw the text away.
void mark_mode() {
    Mark m{ed.cursor, ed.cursor};
    ed.mark_mode = true;
    draw_key_help();
    for (bool done = false; !done;) {
        draw_indicator();
        int key = console_read_edit_key();
        if (key == KEY_WINDOW_SIZE) ed.window_changed = true;  // laid out again after mark mode
        if (ed.message_shown) {
            draw_key_help();
            ed.message_shown = false;
        }
        done = mark_key(m, key);
    }
    ed.mark_mode = false;
    redraw_text_area();
    draw_key_help();
    place_cursor(ed.cursor);
}

void paste_clipboard() {
    if (clipboard_length == 0) {
        show_edit_message(" CLIPBOARD IS EMPTY ");
        return;
    }
    int keys[CLIPBOARD_LIMIT];
    for (int i = 0; i < clipboard_length; ++i) {
        int c = static_cast<uint8_t>(EditClipboard[i]);
        keys[i] = c == '\n' ? pasted_line_feed_code() : c;
    }
    queue_after_current(keys, clipboard_length);
}

void find_command() {
    char reply[INPUT_BUFFER_SIZE];
    int first = 0;
    if (!edit_prompt("Find (Use F6 to repeat): ", reply, &first)) return;
    if (first != KEY_F3) {
        if (reply[0] == 0) return;
        std::strcpy(SearchString, reply);
    }
    find_next();
}

// Forward from the character after the cursor, round through the start,
// back to the cursor: an occurrence at the cursor itself is no candidate.
void find_next() {
    int n = static_cast<int>(std::strlen(SearchString));
    int found = -1;
    int total = edit_length;
    if (n > 0 && total > 0) {
        bool at_end = ed.cursor >= total;
        int from = at_end ? 0 : ed.cursor + 1;
        int candidates = at_end ? total : total - 1;  // every position but the cursor's
        for (int i = 0; i < candidates && found < 0; ++i) {
            int p = (from + i) % total;
            if (matches_at(p, SearchString, n)) found = p;
        }
    }
    if (found < 0) {
        show_edit_message(" NOT FOUND ");
        return;
    }
    ed.top_line = line_index_of(found) - ed.text_height / 2;
    if (ed.top_line < 0) ed.top_line = 0;
    redraw_text_area();
    place_cursor(found);
}
