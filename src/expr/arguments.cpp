// split_arguments: cuts a command's argument text into entries that
// alternate argument, delimiter, argument..., keeping every delimiter as an
// entry of its own so the command can tell which one separated two
// arguments and where an argument was left out.
#include <cstring>

#include "core/errors.h"
#include "core/program.h"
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

void split_text(uint8_t* text, int max_entries, uint8_t* buffer, uint8_t** entries, int* count,
                const char* delimiters, const uint8_t* end, uint8_t** sources) {
    uint8_t* p = skip_spaces(text);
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

// The splits of stored text, kept as their entries' bytes and offsets: a
// statement run again is cut exactly as before while the program is the
// same, so its entries are copied out instead of being found again.
struct SplitMemory {
    const uint8_t* text;
    unsigned generation;
    char delimiters[8];  // the set's bytes: callers build some sets in place
    const uint8_t* end;
    int max_entries;
    int count;
    int length;      // bytes of the entries' copies
    int bytes;       // where they are in split_bytes
    int offsets;     // where the entries' offsets (copy, then source) are in split_offsets
};
constexpr unsigned SPLIT_MEMORIES = 1024;  // a power of two
constexpr int SPLIT_BYTES = 131072;
constexpr int SPLIT_OFFSETS = 32768;
SplitMemory split_memories[SPLIT_MEMORIES];
uint8_t split_bytes[SPLIT_BYTES];
uint16_t split_offsets[SPLIT_OFFSETS];
int split_bytes_used, split_offsets_used;

SplitMemory& split_memory_of(const uint8_t* text) {
    return split_memories[position_slot(text, SPLIT_MEMORIES)];
}

void recall_split(const SplitMemory& m, uint8_t* text, uint8_t* buffer, uint8_t** entries, int* count,
                  uint8_t** sources) {
    std::memcpy(buffer, split_bytes + m.bytes, static_cast<size_t>(m.length));
    const uint16_t* offset = split_offsets + m.offsets;
    for (int k = 0; k < m.count; ++k) {
        entries[k] = buffer + offset[2 * k];
        uint8_t* source = text + offset[2 * k + 1];
        if (sources) sources[k] = source;
        note_copied_text(entries[k], source);
    }
    *count = m.count;
}

void remember_split(uint8_t* text, const char* delimiters, const uint8_t* end, int max_entries, uint8_t* buffer,
                    uint8_t** entries, uint8_t** sources, int count) {
    if (count == 0) return;
    uint8_t* last = entries[count - 1];
    const int length = static_cast<int>(last + std::strlen(reinterpret_cast<char*>(last)) + 1 - buffer);
    if (split_bytes_used + length > SPLIT_BYTES || split_offsets_used + 2 * count > SPLIT_OFFSETS) {
        std::memset(split_memories, 0, sizeof split_memories);
        split_bytes_used = split_offsets_used = 0;
    }
    std::memcpy(split_bytes + split_bytes_used, buffer, static_cast<size_t>(length));
    uint16_t* offset = split_offsets + split_offsets_used;
    for (int k = 0; k < count; ++k) {
        offset[2 * k] = static_cast<uint16_t>(entries[k] - buffer);
        offset[2 * k + 1] = static_cast<uint16_t>(sources[k] - text);
    }
    SplitMemory& m = split_memory_of(text);
    m = {text, program_generation, {}, end, max_entries, count, length, split_bytes_used, split_offsets_used};
    std::strcpy(m.delimiters, delimiters);
    split_bytes_used += length;
    split_offsets_used += 2 * count;
}

}  // namespace

void split_arguments(uint8_t** text, int max_entries, uint8_t* buffer, uint8_t** entries, int* count,
                     const char* delimiters, const uint8_t* end, uint8_t** sources) {
    uint8_t* start = *text;
    if (!in_program_memory(start)) {
        split_text(start, max_entries, buffer, entries, count, delimiters, end, sources);
        return;
    }
    const SplitMemory& m = split_memory_of(start);
    if (m.text == start && m.generation == program_generation && m.end == end && m.max_entries == max_entries &&
        std::strcmp(m.delimiters, delimiters) == 0) {
        recall_split(m, start, buffer, entries, count, sources);
        return;
    }
    uint8_t* found[MAX_ARGUMENT_ENTRIES];
    if (max_entries > MAX_ARGUMENT_ENTRIES || std::strlen(delimiters) >= sizeof m.delimiters) {
        split_text(start, max_entries, buffer, entries, count, delimiters, end, sources);
        return;
    }
    split_text(start, max_entries, buffer, entries, count, delimiters, end, found);
    if (sources) std::memcpy(sources, found, sizeof(uint8_t*) * static_cast<size_t>(*count));
    remember_split(start, delimiters, end, max_entries, buffer, entries, found, *count);
}

void split_into(ArgumentList& list, uint8_t* text, int max_entries, const char* delimiters) {
    split_arguments(&text, max_entries, list.buffer, list.entry, &list.count, delimiters, nullptr, list.source);
}

void split_function_arguments(ArgumentList& list, int max_entries) {
    uint8_t* text = regs.func_args;
    split_arguments(&text, max_entries, list.buffer, list.entry, &list.count, ",", regs.func_args_end, list.source);
}
