// The console's line editor, for the prompt, INPUT and LINE INPUT: the line
// is a buffer with a cursor, and the screen follows it through the console's
// own primitives (characters, backspace, moving the cursor back along the
// line), so any console back end can show it.
//
// Keys without a character never enter the line; a character is a byte the
// key reader gave as a character, whatever its value.  The screen cursor
// only ever moves back by cursor movement and forward by writing the text
// again, so the editor needs nothing from a terminal but that.
#include <cstring>

#include "console/console.h"
#include "console/line_editor.h"

namespace {

constexpr int MAX_LINE = INPUT_BUFFER_SIZE - 1;
constexpr int KEY_F2 = KEY_F1 + 1;
constexpr int BELL = 7;

// F2..F5 in order.
const char* const SHORTCUT_WORDS[] = {"RUN", "LIST", "EDIT", "WEDIT"};

// Ctrl combinations that edit.
constexpr int CTRL_A = 1, CTRL_B = 2, CTRL_D = 4, CTRL_E = 5, CTRL_F = 6;

struct Editor {
    uint8_t* text;
    int length = 0;
    int cursor = 0;       // byte position of the cursor in the line
    int shown = 0;        // byte position where the screen's cursor stands
    int drawn_cells = 0;  // cells the line takes on the screen
    int origin = 1;       // column of the line's first character
    bool terminal = false;
    bool utf8 = false;
    bool at_prompt = false;
    int history_at = 0;   // the history line shown; history_count() for the new one
    uint8_t draft[INPUT_BUFFER_SIZE];  // the new line, while a history line is shown

    // In UTF-8 a character is its lead byte and the continuation bytes after
    // it; in code page 437 every byte is one character.
    bool continuation(int i) const { return utf8 && (text[i] & 0xC0) == 0x80; }
    int next_char(int i) const {
        ++i;
        while (i < length && continuation(i)) ++i;
        return i;
    }
    int previous_char(int i) const {
        --i;
        while (i > 0 && continuation(i)) --i;
        return i;
    }
    int cells(int from, int to) const {
        int n = 0;
        for (int i = from; i < to; ++i) n += continuation(i) ? 0 : 1;
        return n;
    }
    int column_of(int i) const { return origin + cells(0, i); }
};

int window_width() { return console_last_column + 1; }

// On a terminal, a write that ends in a row's last cell leaves the cursor
// waiting to wrap, and where it then stands depends on the terminal.  Writing
// the next cell and stepping back puts it plainly at the start of the next
// row.
void settle(Editor& e, int column, int i) {
    if (!e.terminal || column <= 1 || (column - 1) % window_width() != 0) return;
    if (i < e.length) {
        for (int j = i, end = e.next_char(i); j < end; ++j) console_put_char(e.text[j]);
    } else {
        console_put_char(' ');
    }
    console_cursor_back(column + 1, column);
}

void write_text(Editor& e, int from, int to) {
    for (int i = from; i < to; ++i) console_put_char(e.text[i]);
    console_column = e.column_of(to);
}

// Moves the screen's cursor to byte position i of the line.
void show_cursor_at(Editor& e, int i) {
    if (i < e.shown) {
        console_cursor_back(e.column_of(e.shown), e.column_of(i));
    } else if (i > e.shown) {
        write_text(e, e.shown, i);
        settle(e, e.column_of(i), i);
    }
    e.shown = i;
}

// Writes the line again from position `from` (where the screen's cursor
// stands), blanks what is left of a longer line shown before, and puts the
// cursor back where the editor's is.
void redraw_from(Editor& e, int from) {
    write_text(e, from, e.length);
    int total = e.cells(0, e.length);
    int end_column = e.origin + total;
    for (; total < e.drawn_cells; ++total, ++end_column) console_put_char(' ');
    console_column = end_column;
    settle(e, end_column, e.length);
    e.drawn_cells = e.cells(0, e.length);
    console_cursor_back(end_column, e.column_of(e.cursor));
    e.shown = e.cursor;
}

// At a terminal the key that would make the line too long is refused with
// the bell.  Anywhere else the line is dropped whole: the rest of it up to
// its end is read first, so that it cannot run as a line of its own; a
// shortcut key is that end itself.
bool refuse_too_long(bool line_ended) {
    if (console_is_terminal()) {
        console_put_char(BELL);
        return false;
    }
    while (!line_ended) line_ended = console_read_key_event().code == 13;
    line_reader_hooks.line_too_long();
    return false;
}

bool insert(Editor& e, const uint8_t* bytes, int n, bool ends_line = false) {
    if (e.length + n > MAX_LINE) return refuse_too_long(ends_line);
    std::memmove(e.text + e.cursor + n, e.text + e.cursor, static_cast<size_t>(e.length - e.cursor));
    std::memcpy(e.text + e.cursor, bytes, static_cast<size_t>(n));
    e.length += n;
    int from = e.cursor;
    e.cursor += n;
    redraw_from(e, from);
    return true;
}

void remove_chars(Editor& e, int from, int to) {
    std::memmove(e.text + from, e.text + to, static_cast<size_t>(e.length - to));
    e.length -= to - from;
    e.cursor = from;
    redraw_from(e, from);
}

void backspace(Editor& e) {
    if (e.cursor == 0) return;
    int to = e.cursor;
    int from = e.previous_char(to);
    show_cursor_at(e, from);
    remove_chars(e, from, to);
}

void delete_at_cursor(Editor& e) {
    if (e.cursor < e.length) remove_chars(e, e.cursor, e.next_char(e.cursor));
}

void move_cursor(Editor& e, int i) {
    e.cursor = i;
    show_cursor_at(e, i);
}

// TAB stops count from the line's start, every tab_width characters.
void insert_tab(Editor& e) {
    int width = tab_width ? tab_width : 1;
    uint8_t spaces[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    int n = width - e.cells(0, e.cursor) % width;
    if (n > 8) n = 8;
    insert(e, spaces, n);
}

void replace_line(Editor& e, const uint8_t* line) {
    show_cursor_at(e, 0);
    int n = static_cast<int>(std::strlen(reinterpret_cast<const char*>(line)));
    if (n > MAX_LINE) n = MAX_LINE;
    std::memcpy(e.text, line, static_cast<size_t>(n));
    e.length = e.cursor = n;
    redraw_from(e, 0);
}

void walk_history(Editor& e, int step) {
    int to = e.history_at + step;
    if (to < 0 || to > history_count()) return;
    if (e.history_at == history_count()) {
        std::memcpy(e.draft, e.text, static_cast<size_t>(e.length));
        e.draft[e.length] = 0;
    }
    e.history_at = to;
    replace_line(e, to == history_count() ? e.draft : history_line(to));
}

void finish_line(Editor& e) {
    move_cursor(e, e.length);
    console_put_string("\r\n");
}

// A UTF-8 character arrives byte by byte; it enters the line whole, or not
// at all when its bytes do not make one.
int read_utf8_char(int lead, uint8_t* out) {
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return 0;
    out[0] = static_cast<uint8_t>(lead);
    for (int i = 1; i <= extra; ++i) {
        ConsoleKey k = console_read_key_event();
        if (k.is_key || (k.code & 0xC0) != 0x80) return 0;
        out[i] = static_cast<uint8_t>(k.code);
    }
    return extra + 1;
}

void type_character(Editor& e, int code) {
    uint8_t bytes[4] = {static_cast<uint8_t>(code)};
    int n = 1;
    if (e.utf8 && code >= 0x80) n = read_utf8_char(code, bytes);
    if (n > 0) insert(e, bytes, n);
}

// Returns true when the line is complete.
bool shortcut(Editor& e, int index) {
    move_cursor(e, e.length);
    const char* word = SHORTCUT_WORDS[index];
    if (!insert(e, reinterpret_cast<const uint8_t*>(word), static_cast<int>(std::strlen(word)), true)) return false;
    finish_line(e);
    return true;
}

// A key without a character; returns true when the line is complete.
bool cursor_key(Editor& e, int code) {
    switch (code) {
        case 13: finish_line(e); return true;
        case KEY_LEFT: if (e.cursor > 0) move_cursor(e, e.previous_char(e.cursor)); break;
        case KEY_RIGHT: if (e.cursor < e.length) move_cursor(e, e.next_char(e.cursor)); break;
        case KEY_HOME: move_cursor(e, 0); break;
        case KEY_END: move_cursor(e, e.length); break;
        case KEY_DELETE: delete_at_cursor(e); break;
        case KEY_UP: if (e.at_prompt) walk_history(e, -1); break;
        case KEY_DOWN: if (e.at_prompt) walk_history(e, 1); break;
        case '/': case '5': type_character(e, code); break;  // the keypad's
        default:
            if (code >= KEY_F2 && code < KEY_F2 + 4) return shortcut(e, code - KEY_F2);
            break;  // Insert, Page Up and Down, the other function keys
    }
    return false;
}

// A character byte; returns true when the line is complete.
bool character_key(Editor& e, int code) {
    switch (code) {
        case 13: finish_line(e); return true;
        case 8: backspace(e); break;
        case 9: insert_tab(e); break;
        case CTRL_A: move_cursor(e, 0); break;
        case CTRL_E: move_cursor(e, e.length); break;
        case CTRL_B: if (e.cursor > 0) move_cursor(e, e.previous_char(e.cursor)); break;
        case CTRL_F: if (e.cursor < e.length) move_cursor(e, e.next_char(e.cursor)); break;
        case CTRL_D:
            if (e.length == 0 && e.at_prompt) {
                console_put_string("\r\n");
                quit_requested = 1;
                unwind_to_prompt();
            }
            delete_at_cursor(e);
            break;
        default:
            // Other control characters and Esc are keys, not text.
            if (code >= 0x20 && code != 0x7F) type_character(e, code);
            break;
    }
    return false;
}

bool history_file_chosen;

}  // namespace

void edit_console_line(uint8_t* buffer, bool at_prompt) {
    if (at_prompt && !history_file_chosen) {
        history_file_chosen = true;
        if (console_is_terminal()) history_use_file(nullptr);
    }
    Editor e;
    e.text = buffer;
    e.origin = console_column > 1 ? console_column : 1;
    e.terminal = console_is_terminal();
    e.utf8 = console_text_is_utf8();
    e.at_prompt = at_prompt;
    e.history_at = history_count();
    for (;;) {
        check_break();
        ConsoleKey k = console_read_key_event();
        bool done = k.is_key ? cursor_key(e, k.code) : character_key(e, k.code);
        if (done) break;
    }
    buffer[e.length] = 0;
    if (at_prompt) history_add(buffer);
}
