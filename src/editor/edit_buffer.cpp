// The editor's text: one buffer of lines separated by LF, the searches by
// line, the insert and remove primitives, and the conversions between the
// text and the stored program.
#include <cstring>

#include "console/console.h"
#include "core/errors.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"
#include "editor/edit_internal.h"

char EditBuffer[EDIT_BUFFER_SIZE];
int edit_length;

namespace {

// The last line start found, so a redraw of neighbouring lines (or typing on
// line 9,999) scans from near the line instead of from the text's start.
// A change at or after it leaves it true; one before it forgets it.
struct LineCache {
    int index = 0;
    int pos = 0;
} cache;

void text_changed_at(int pos) {
    if (pos < cache.pos) cache = LineCache{};
}

const char* find_lf(int from, int to) {
    return static_cast<const char*>(std::memchr(EditBuffer + from, '\n', static_cast<size_t>(to - from)));
}

}  // namespace

int count_line_feeds(int from, int to) {
    int n = 0;
    for (const char* p; from < to && (p = find_lf(from, to)); from = static_cast<int>(p - EditBuffer) + 1) ++n;
    return n;
}

int line_start_at(int pos) {
    while (pos > 0 && EditBuffer[pos - 1] != '\n') --pos;
    return pos;
}

int line_end_at(int pos) {
    const char* p = find_lf(pos, edit_length);
    return p ? static_cast<int>(p - EditBuffer) : edit_length;
}

int line_index_of(int pos) {
    if (cache.pos <= pos) return cache.index + count_line_feeds(cache.pos, pos);
    if (pos < cache.pos - pos) return count_line_feeds(0, pos);
    return cache.index - count_line_feeds(pos, cache.pos);
}

int line_start_of(int index) {
    if (index <= 0) return 0;
    int i = cache.index, pos = cache.pos;
    if (index < i) {
        // Backwards from the cached line, unless the start is nearer.
        if (index < i / 2) {
            i = 0;
            pos = 0;
        } else {
            while (i > index) {
                pos = line_start_at(pos - 1);
                --i;
            }
        }
    }
    while (i < index) {
        const char* p = find_lf(pos, edit_length);
        if (!p) break;  // past the last line: its start
        pos = static_cast<int>(p - EditBuffer) + 1;
        ++i;
    }
    cache.index = i;
    cache.pos = pos;
    return pos;
}

int line_length_of(int index) {
    int start = line_start_of(index);
    return line_end_at(start) - start;
}

int position_in_line(int index, int column) {
    int start = line_start_of(index);
    int end = line_end_at(start);
    return start + column < end ? start + column : end;
}

bool insert_char(char c) {
    if (edit_length >= EDIT_TEXT_LIMIT) {
        show_edit_message(" OUT OF MEMORY ");
        return false;
    }
    int at = ed.cursor;
    std::memmove(EditBuffer + at + 1, EditBuffer + at, static_cast<size_t>(edit_length - at + 1));
    EditBuffer[at] = c;
    ++edit_length;
    ++ed.cursor;
    text_changed_at(at);
    return true;
}

void remove_text(int pos, int n) {
    if (n <= 0) return;
    std::memmove(EditBuffer + pos, EditBuffer + pos + n, static_cast<size_t>(edit_length - pos - n + 1));
    edit_length -= n;
    text_changed_at(pos);
}

void set_text(const char* text) {
    size_t n = std::strlen(text);
    if (n > static_cast<size_t>(EDIT_TEXT_LIMIT)) n = EDIT_TEXT_LIMIT;
    std::memcpy(EditBuffer, text, n);
    EditBuffer[n] = 0;
    edit_length = static_cast<int>(n);
    ed.line_count = count_line_feeds(0, edit_length) + 1;
    ed.cursor = 0;
    cache = LineCache{};
}

// Each stored line's listing and an LF; the last LF goes again at the end.
// The cursor opens at the return position: the line of the last error, or
// the line and column the last save left.
bool program_to_text() {
    static char text[LISTING_TEXT_SIZE];
    int length = 0, index = 0;
    int cursor = 0, wanted = 0;
    for (uint8_t* line = first_program_line(); line; line = next_program_line(line), ++index) {
        line_to_text(line, text);
        uint8_t* listed = line;
        size_t n = std::strlen(text);
        if (static_cast<size_t>(length) + n + 1 > static_cast<size_t>(EDIT_TEXT_LIMIT)) return false;
        if (listed == edit_return_line) {
            int column = edit_return_column < 0 ? 0 : edit_return_column;
            if (static_cast<size_t>(column) > n) column = static_cast<int>(n);
            cursor = length + column;
            wanted = column;
        }
        std::memcpy(EditBuffer + length, text, n);
        length += static_cast<int>(n);
        EditBuffer[length++] = '\n';
    }
    if (length > 0) --length;
    EditBuffer[length] = 0;
    edit_length = length;
    ed.line_count = index > 0 ? index : 1;
    ed.cursor = cursor;
    ed.wanted_column = wanted;
    cache = LineCache{};
    return true;
}

namespace {

// Hands the text's lines to the program store one by one.
struct TextLines {
    int next_start;
    int index;  // of the line handed over last
};
struct LineTooLong {};

bool next_text_line(void* context, uint8_t* buffer) {
    auto* lines = static_cast<TextLines*>(context);
    int start = lines->next_start;
    if (start > edit_length) return false;
    int end = line_end_at(start);
    int n = end - start;
    ++lines->index;
    if (n > MAX_PROGRAM_FILE_LINE) throw LineTooLong{};
    std::memcpy(buffer, EditBuffer + start, static_cast<size_t>(n));
    buffer[n] = 0;
    lines->next_start = end + 1;
    return true;
}

}  // namespace

// The store raises "Not enough memory" when the text does not fit; here that
// is the editor's status message instead, so the error goes quietly, as a
// trapped one would, and the error state is put back.
StoreResult text_to_program() {
    TextLines lines{0, -1};
    static ErrorState saved;
    saved = error_state;
    set_error_trapping(-1);
    StoreResult result{true, false, 0};
    try {
        replace_program(ProgramLineSource{next_text_line, &lines});
    } catch (const LineTooLong&) {
        result = StoreResult{false, true, lines.index};
    } catch (const StatementUnwind&) {
        // Memory ran out, or a line's tokenised form is too long for a line.
        bool too_long = std::strcmp(error_state.message, "Line is too long") == 0;
        result = StoreResult{false, too_long, lines.index};
    }
    restore_error_state(saved);
    return result;
}
