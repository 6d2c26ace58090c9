// Argument splitting: cuts a command's argument text into entries that
// alternate argument, delimiter, argument..., keeping every delimiter as an
// entry of its own so the command can tell which one separated two
// arguments and where an argument was left out.  The entries are spans of
// the text itself.
#include <cstring>

#include "core/errors.h"
#include "core/program.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"

namespace {

// The delimiter sets are a few bytes long; a plain loop beats a library call
// made for every byte of every argument text.
inline bool is_one_of(const char* set, uint8_t c) {
    for (; *set; ++set)
        if (static_cast<uint8_t>(*set) == c) return true;
    return false;
}

// Output state: the entries found so far.
struct Splitter {
    Span* entries;
    int count;
    int max_entries;
    bool open;  // an argument entry is being read

    void start_entry(uint8_t* at) {
        if (count >= max_entries) signal_error("Syntax");
        entries[count++] = {at, at};
    }
    // Ends the open argument at `at`: trailing spaces are not part of it.
    void close_entry(uint8_t* at) {
        Span& s = entries[count - 1];
        while (at > s.start && at[-1] == ' ') --at;
        s.end = at;
        open = false;
    }
    // A delimiter (its one byte at `at`), or with `length` 0 an argument
    // left out before the delimiter at `at`.
    void add_single(uint8_t* at, int length) {
        start_entry(at);
        entries[count - 1].end = at + length;
    }
};

inline bool is_function_token(uint8_t byte) {
    const KeywordEntry* row = token_row(byte);
    return row && (row->type & KIND_FUNCTION);
}

int split_text(uint8_t* text, int max_entries, Span* entries, const char* delimiters, const uint8_t* end) {
    uint8_t* p = skip_spaces(text);
    const char* delims = delimiters;
    bool bracketed = false;
    if (*delims == '(') {
        if (*p != '(') signal_error("Syntax");
        ++p, ++delims;
        bracketed = true;
    }
    Splitter out{entries, 0, max_entries, false};
    // After Then or Else comes a command code, which shares its byte values
    // with TokenTable codes: it must not be read as a delimiter or function.
    bool after_then_else = false;

    while (*p && *p != '\'' && !(bracketed && *p == ')') && p != end) {
        uint8_t c = *p;
        bool is_delimiter = !after_then_else && is_one_of(delims, c);
        bool then_or_else = c == codes.then_ || c == codes.else_;
        if (then_or_else) after_then_else = true;

        if (is_delimiter) {
            if (out.open) out.close_entry(p);
            else if (out.count > 0) out.add_single(p, 0);  // an argument left out
            out.add_single(p, 1);
            ++p;
            continue;
        }
        if (c == ' ' && !out.open) {
            ++p;
            continue;
        }
        if (!out.open) {
            out.start_entry(p);
            out.open = true;
        }
        if (c == '(' || (!after_then_else && is_function_token(c))) {
            p = find_closing_bracket(p) + 1;
        } else if (c == '"') {
            ++p;
            while (*p && *p != '"') ++p;
            if (!*p) signal_error("Syntax");
            ++p;
        } else {
            ++p;
            // Spaces and the Then or Else itself do not yet end the protection
            // of the command byte that follows them.
            if (c != ' ' && !then_or_else) after_then_else = false;
        }
    }
    if (bracketed && *p != ')') signal_error("Syntax");
    if (out.open) out.close_entry(p);
    return out.count;
}

// The splits of stored text, kept as their entries' offsets: a statement run
// again is cut exactly as before while the program is the same, so its
// entries are given out again instead of being found again.
struct SplitMemory {
    const uint8_t* text;
    unsigned generation;
    char delimiters[8];  // the set's bytes: callers build some sets in place
    const uint8_t* end;
    int max_entries;
    int count;
    int offsets;  // where the entries' offsets (start, then end) are in split_offsets
};
constexpr unsigned SPLIT_MEMORIES = 1024;  // a power of two
constexpr int SPLIT_OFFSETS = 32768;
SplitMemory split_memories[SPLIT_MEMORIES];
uint16_t split_offsets[SPLIT_OFFSETS];
int split_offsets_used;

SplitMemory& split_memory_of(const uint8_t* text) {
    return split_memories[position_slot(text, SPLIT_MEMORIES)];
}

void remember_split(uint8_t* text, const char* delimiters, const uint8_t* end, int max_entries, const Span* entries,
                    int count) {
    if (count == 0) return;
    if (split_offsets_used + 2 * count > SPLIT_OFFSETS) {
        std::memset(split_memories, 0, sizeof split_memories);
        split_offsets_used = 0;
    }
    uint16_t* offset = split_offsets + split_offsets_used;
    for (int k = 0; k < count; ++k) {
        offset[2 * k] = static_cast<uint16_t>(entries[k].start - text);
        offset[2 * k + 1] = static_cast<uint16_t>(entries[k].end - text);
    }
    SplitMemory& m = split_memory_of(text);
    m = {text, program_generation, {}, end, max_entries, count, split_offsets_used};
    std::strcpy(m.delimiters, delimiters);
    split_offsets_used += 2 * count;
}

// Delimiter sets are a few bytes: a plain loop beats a library call.
inline bool same_set(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b)
        if (!*a) return true;
    return false;
}

// The one split every form goes through, remembered for stored text.
int split_spans_of(uint8_t* text, int max_entries, Span* entries, const char* delimiters, const uint8_t* end) {
    if (!in_program_memory(text)) return split_text(text, max_entries, entries, delimiters, end);
    const SplitMemory& m = split_memory_of(text);
    if (m.text == text && m.generation == program_generation && m.end == end && m.max_entries == max_entries &&
        same_set(m.delimiters, delimiters)) {
        const uint16_t* offset = split_offsets + m.offsets;
        for (int k = 0; k < m.count; ++k) entries[k] = {text + offset[2 * k], text + offset[2 * k + 1]};
        return m.count;
    }
    const int count = split_text(text, max_entries, entries, delimiters, end);
    if (std::strlen(delimiters) < sizeof m.delimiters) remember_split(text, delimiters, end, max_entries, entries, count);
    return count;
}

}  // namespace

void copy_span(Span span, uint8_t* out, size_t size) {
    size_t n = static_cast<size_t>(span.length());
    if (n >= size) n = size - 1;
    std::memcpy(out, span.start, n);
    out[n] = 0;
}

void split_spans(SpanList& list, uint8_t* text, int max_entries, const char* delimiters, const uint8_t* end) {
    list.count = split_spans_of(text, max_entries, list.entry, delimiters, end);
}

int split_spans(uint8_t* text, int max_entries, Span* entries, const char* delimiters, const uint8_t* end) {
    return split_spans_of(text, max_entries, entries, delimiters, end);
}

void split_function_spans(SpanList& list, int max_entries) {
    list.count = split_spans_of(regs.func_args, max_entries, list.entry, ",", regs.func_args_end);
}
