// READ, DATA and RESTORE.  The reading position is a pair: where the search
// for DATA statements starts, and how many items have been read from there.
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"
#include "statements/statements.h"
#include "vars/vars.h"

// Copies items of DATA statements into variables, in program order. cmd_read resolves its whole
// target list first, then walks the statements from data_position, passes over the items already
// counted in data_items_read and assigns the following ones. A READ advances only the count, so
// the next one walks again from the same place. RESTORE and reset_data_position move the start and
// must zero the count with it.
static uint8_t* data_position = ProgramMemory;
static int data_items_read;

void reset_data_position() {
    data_position = ProgramMemory;
    data_items_read = 0;
}

namespace {

constexpr int MAX_DATA_ENTRIES = 99;

struct Target {
    void* storage;
    uint8_t type;
    uint8_t max_length;
};

// Builds a counted string, length in byte 0, and checks it against the variable's own limit before
// copying, so an item that is too long leaves the old value in place.
void assign_string(const Target& t, Span item) {
    uint8_t text[MAX_STRING_LENGTH + 2];
    size_t n = 0;
    if (item.first() == '"') {
        for (uint8_t* p = item.start + 1; p < item.end && *p != '"'; ++p) {
            if (n >= MAX_STRING_LENGTH) signal_error("String too long");
            text[++n] = *p;
        }
    } else {
        // Unquoted text is taken literally up to an apostrophe: abc 'note gives abc.
        for (uint8_t* p = item.start; p < item.end && *p != '\''; ++p) {
            if (*p < 32 || *p > 126) signal_error("Invalid character");
            if (n >= MAX_STRING_LENGTH) signal_error("String too long");
            text[++n] = *p;
        }
        while (n > 0 && text[n] == ' ') --n;  // a comment's leading spaces
    }
    if (n > t.max_length) signal_error("String too long");
    text[0] = static_cast<uint8_t>(n);
    copy_counted_string(static_cast<uint8_t*>(t.storage), text);
}

// Comparing for equality works because cmd_read has masked every other flag out of the type.
void assign_item(const Target& t, Span item) {
    if (t.type == TYPE_STRING) assign_string(t, item);
    else if (t.type == TYPE_INTEGER) *static_cast<int64_t*>(t.storage) = get_integer(item);
    else *static_cast<double*>(t.storage) = get_float(item);
}

// The next statement's first byte at or after p, entering lines on the way.
uint8_t* next_statement_start(uint8_t* p, uint8_t** line) {
    // A 0 ends a statement; a second 0 right after it means the program is over.
    if (*p == 0) ++p;
    if (*p == 0) signal_error("No DATA to read");
    if (*p == MARK_LINE_START) {
        *line = p++;
        if (*p == MARK_LINE_NUMBER) p += 3;
    }
    p = skip_spaces(p);
    // A label is its mark, a length byte and the text, so a length of 4 skips 6 bytes.
    if (*p == MARK_LABEL) p = skip_spaces(p + 2 + p[1]);
    return p;
}

}  // namespace

void cmd_read() {
    SpanList list;
    split_spans(list, running.arguments, MAX_DATA_ENTRIES, ",");
    if (list.count == 0) signal_error("Syntax");
    // Targets stand at the even entries, so 99 entries hold at most 50.
    Target targets[MAX_DATA_ENTRIES / 2 + 1];
    int wanted = 0;
    for (int k = 0; k < list.count; ++k) {
        if (k % 2) {
            if (!list.entry[k].is(',')) signal_error("Syntax");
            continue;
        }
        const FoundVariable found = locate_variable(list.entry[k].start, 0, 0);
        void* storage = found.value;
        const VariableEntry& v = VariableTable[found.entry];
        if (v.type & VAR_CONSTANT) signal_error("Cannot change a constant");
        targets[wanted++] = Target{storage, static_cast<uint8_t>(v.type & (TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER)),
                                   v.max_length};
    }

    const uint8_t data_code = codes.cmd_data;
    uint8_t* data_line = nullptr;
    int passed = 0;
    int done = 0;
    uint8_t* p = data_position;
    while (done < wanted) {
        p = next_statement_start(p, &data_line);
        if (*p != data_code) {
            p = statement_end(p);
            continue;
        }
        uint8_t* items_text = skip_spaces(p + 1);
        uint8_t* end = statement_end(p);
        NamingLine reading_from(data_line);
        if (*items_text == 0 || *items_text == '\'') signal_error("No DATA to read");
        SpanList items;
        split_spans(items, items_text, MAX_DATA_ENTRIES, ",");
        if (items.count % 2 == 0) signal_error("Syntax");
        // Items and commas alternate: 5 entries are 3 items.
        int in_statement = items.count / 2 + 1;
        // With DATA statements of 3 and 4 items and 5 already read, the first is passed whole (3
        // <= 5); in the second, k starts at 5 - 3 = 2, its third item.
        if (passed + in_statement <= data_items_read) {
            passed += in_statement;
            p = end;
            continue;
        }
        for (int k = data_items_read - passed; k < in_statement && done < wanted; ++k) {
            assign_item(targets[done++], items.entry[2 * k]);
            // Counted only after the assignment, so an item that raises an error is still the next
            // one to read.
            ++data_items_read;
            if (2 * k + 1 < items.count && !items.entry[2 * k + 1].is(',')) signal_error("Syntax");
        }
        passed += in_statement;
        p = end;
    }
}

void cmd_restore() {
    uint8_t* p = running.arguments;
    if (*p == 0 || *p == '\'') data_position = ProgramMemory;
    else if (is_name_start(*p)) data_position = locate_label(p);
    else data_position = find_jump_target(p);
    // Zeroed after the lookup, since the count is relative to the new position.
    data_items_read = 0;
}
