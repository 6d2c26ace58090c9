// split_arguments: cuts a command's argument text into entries that
// alternate argument, delimiter, argument..., keeping every delimiter as an
// entry of its own so the command can tell which one separated two
// arguments and where an argument was left out.
#include <cstring>

#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "expr/expression_cache.h"

namespace {

// The delimiter sets are a few bytes long; a plain loop beats a library call
// made for every byte of every argument text.
inline bool is_one_of(const char* set, uint8_t c) {
    for (; *set; ++set)
        if (static_cast<uint8_t>(*set) == c) return true;
    return false;
}

// Output state: the entries made so far and where the next byte goes.
struct Splitter {
    uint8_t* out;
    uint8_t** entries;
    uint8_t** sources;  // where each entry begins in the split text; may be null
    int count;
    int max_entries;
    bool open;  // an argument entry is being filled

    void start_entry(uint8_t* source) {
        if (count >= max_entries) signal_error("Syntax");
        if (sources) sources[count] = source;
        note_copied_text(out, source);
        entries[count++] = out;
    }
    // Ends the open argument: trailing spaces are not part of it.
    void close_entry() {
        while (out > entries[count - 1] && out[-1] == ' ') --out;
        *out++ = 0;
        open = false;
    }
    void add_single(uint8_t byte, uint8_t* source) {
        start_entry(source);
        if (byte) *out++ = byte;
        *out++ = 0;
    }
};

inline bool is_function_token(uint8_t byte) {
    const KeywordEntry* row = token_row(byte);
    return row && (row->type & KIND_FUNCTION);
}

}  // namespace

void split_arguments(uint8_t** text, int max_entries, uint8_t* buffer, uint8_t** entries, int* count,
                     const char* delimiters, const uint8_t* end, uint8_t** sources) {
    uint8_t* p = skip_spaces(*text);
    const char* delims = delimiters;
    bool bracketed = false;
    if (*delims == '(') {
        if (*p != '(') signal_error("Syntax");
        ++p, ++delims;
        bracketed = true;
    }
    Splitter out{buffer, entries, sources, 0, max_entries, false};
    // After Then or Else comes a command code, which shares its byte values
    // with TokenTable codes: it must not be read as a delimiter or function.
    bool after_then_else = false;

    while (*p && *p != '\'' && !(bracketed && *p == ')') && p != end) {
        uint8_t c = *p;
        bool is_delimiter = !after_then_else && is_one_of(delims, c);
        bool then_or_else = c == codes.then_ || c == codes.else_;
        if (then_or_else) after_then_else = true;

        if (is_delimiter) {
            if (out.open) out.close_entry();
            else if (out.count > 0) out.add_single(0, p);  // an argument left out
            out.add_single(c, p);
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
            uint8_t* close = find_closing_bracket(p);
            size_t n = static_cast<size_t>(close + 1 - p);
            std::memcpy(out.out, p, n);
            out.out += n, p += n;
        } else if (c == '"') {
            *out.out++ = *p++;
            while (*p && *p != '"') *out.out++ = *p++;
            if (!*p) signal_error("Syntax");
            *out.out++ = *p++;
        } else {
            *out.out++ = *p++;
            // Spaces and the Then or Else itself do not yet end the protection
            // of the command byte that follows them.
            if (c != ' ' && !then_or_else) after_then_else = false;
        }
    }
    if (bracketed && *p != ')') signal_error("Syntax");
    if (out.open) out.close_entry();
    *count = out.count;
}

void split_into(ArgumentList& list, uint8_t* text, int max_entries, const char* delimiters) {
    split_arguments(&text, max_entries, list.buffer, list.entry, &list.count, delimiters, nullptr, list.source);
}

void split_function_arguments(ArgumentList& list, int max_entries) {
    uint8_t* text = regs.func_args;
    split_arguments(&text, max_entries, list.buffer, list.entry, &list.count, ",", regs.func_args_end, list.source);
}
