// PRINT (and "?"): values written one after another to the console or a file
// number, with ";" and "," between items and a line end unless the list ends
// in a separator.
#include <cstdint>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "io/files.h"
#include "statements/statements.h"

namespace {

constexpr int MAX_PRINT_ENTRIES = 99;

void write_text(int destination, const char* text) {
    for (; *text; ++text) file_write_char(destination, static_cast<uint8_t>(*text));
}

// Positive numbers get a space where a negative one shows its minus sign, so
// columns of mixed signs line up.  The digits go through InputBuffer, which
// nothing else needs while a statement runs.
void write_float(int destination, double x) {
    char* digits = reinterpret_cast<char*>(InputBuffer);
    format_float(digits, x, 0, AUTO_DECIMALS, ' ');
    if (!(x < 0)) file_write_char(destination, ' ');
    write_text(destination, digits);
}

void write_integer(int destination, int64_t n) {
    char* digits = reinterpret_cast<char*>(InputBuffer);
    integer_to_text(digits, n, 10);
    if (n >= 0) file_write_char(destination, ' ');
    write_text(destination, digits);
}

// Every expression of one item, each written as soon as it is known, so
// that Tab( and Pos in a later expression see the column it reached.  The
// item is read where it stands: each expression ends at the item's end as it
// would at a terminator.
void write_item(int destination, Span item) {
    uint8_t* text = skip_spaces(item.start);
    while (text < item.end) {
        Value v{0, 0, nullptr, 0};
        uint8_t* end = evaluate_span(Span{text, item.end}, v, true);
        if (end == text) signal_error("Syntax");
        if (v.type & TYPE_STRING) put_counted_string(v.s, destination);
        else if (v.type & TYPE_INTEGER) write_integer(destination, v.i);
        else write_float(destination, v.f);
        text = skip_spaces(end);
    }
}

constexpr int PRINT_SITE_ENTRIES = 15;

// A PRINT of the stored program as its first run cut it, while the program
// is the same (a list of up to PRINT_SITE_ENTRIES items and separators).
struct PrintSite {
    const uint8_t* text;
    unsigned program;
    int count;
    Span entry[PRINT_SITE_ENTRIES];
};
constexpr unsigned PRINT_SITES = 64;  // a power of two
PrintSite print_sites[PRINT_SITES];

// The statement's items and separators into `list`: remembered, or cut now
// (and remembered for the stored program).  A copy: an item's FUNCTION may
// run a PRINT that takes the slot.
void cut_print(uint8_t* text, SpanList& list) {
    PrintSite& site = print_sites[position_slot(text, PRINT_SITES)];
    if (site.text == text && site.program == program_generation) [[likely]] {
        list.count = site.count;
        for (int k = 0; k < site.count; ++k) list.entry[k] = site.entry[k];
        return;
    }
    split_spans(list, text, MAX_PRINT_ENTRIES, ";,");
    if (!in_program_memory(text) || list.count > PRINT_SITE_ENTRIES) return;
    site.text = text;
    site.program = program_generation;
    site.count = list.count;
    for (int k = 0; k < list.count; ++k) site.entry[k] = list.entry[k];
}

}  // namespace

void cmd_print() {
    SpanList list;
    cut_print(running.arguments, list);
    const Span* entries = list.entry;
    const int count = list.count;

    int destination = 0;
    int next = 0;
    if (count > 0 && entries[0].first() == '#') {
        destination = file_number_after_hash(entries[0]);
        // The comma after the file number only separates it from the items.
        next = (count > 1 && entries[1].is(',')) ? 2 : 1;
    }

    bool line_end_pending = true;
    for (; next < count; ++next) {
        const Span entry = entries[next];
        if (entry.is(',')) {
            file_write_char(destination, '\t');
            line_end_pending = false;
        } else if (entry.is(';')) {
            line_end_pending = false;
        } else {
            write_item(destination, entry);
            line_end_pending = true;
        }
    }
    if (line_end_pending) {
        file_write_char(destination, 13);
        file_write_char(destination, 10);
    }
    // A port writes the statement's bytes together, now.
    if (destination != 0) file_flush(destination);
}
