// The program cursor: the walk from statement to statement that the statement
// loop and the block scans share, and what the scans of the stored program
// found, while it is the same.
#include "core/cursor.h"

#include <cstring>

#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"

uint8_t* find_next_command(uint8_t* p, uint8_t** line_start_out, const char* message) {
    for (;;) {
        if (*p != MARK_LINE_START) {
            while (*p) ++p;
            ++p;
        }
        if (*p == 0) {
            if (message) signal_error(message);
            return p;
        }
        if (*p == MARK_LINE_START) {
            if (line_start_out) *line_start_out = p;
            ++p;
        }
        if (*p == MARK_LINE_NUMBER) p += 3;
        p = skip_spaces(p);
        if (*p == MARK_LABEL) p = skip_spaces(p + 2 + p[1]);
        if (*p >= 0x80) return p;
    }
}

// The byte that follows THEN or ELSE begins a statement: it is a command
// code, which may share its value with the keyword sought (WEND with THEN,
// SUB with ELSE, TRON with GOTO), so it is stepped over.
uint8_t* find_keyword(uint8_t* p, uint8_t code) {
    for (; *p; ++p) {
        if (*p == code) return p;
        if (*p == codes.then_ || *p == codes.else_) {
            p = skip_spaces(p + 1);
            if (*p == 0) break;
        }
    }
    return nullptr;
}

uint8_t* statement_end(uint8_t* p) {
    while (*p) ++p;
    return p;
}

uint8_t* rest_of_line_skipped(uint8_t* p) {
    p = statement_end(p);
    while (p[1] != MARK_LINE_START && p[1] != 0) p = statement_end(p + 1);
    return p[1] == MARK_LINE_START ? p + 1 : p;
}

namespace {
constexpr unsigned BLOCK_END_RECORDS = 256;  // a power of two
BlockEndRecord block_end_records[BLOCK_END_RECORDS];
}  // namespace

BlockEndRecord& block_end_record(const uint8_t* from, BlockKind kind) {
    const unsigned slot = position_slot(from, BLOCK_END_RECORDS) ^ static_cast<unsigned>(kind);
    return block_end_records[slot & (BLOCK_END_RECORDS - 1)];
}

namespace {
constexpr size_t STORED_COPIES_SIZE = 16384;
// Copies fill downwards from the top of program memory; `copies_low` is the
// lowest byte used, `copies_floor` the lowest they may take (above the end
// of the program as it was when the first copy of this program was made).
uint8_t* copies_low;
uint8_t* copies_floor;
unsigned copies_program;
bool copies_started;
}  // namespace

// Every copy is followed by two zeros, so a walk from it meets an end at once.
uint8_t* stored_copy(const uint8_t* start, const uint8_t* end) {
    if (!copies_started || copies_program != program_generation) {
        copies_started = true;
        copies_program = program_generation;
        copies_low = ProgramMemory + PROGRAM_MEMORY_SIZE;
        uint8_t* above_program = program_end() + 16;  // its end mark and a margin of its own
        uint8_t* lowest = ProgramMemory + PROGRAM_MEMORY_SIZE - STORED_COPIES_SIZE;
        copies_floor = above_program > lowest ? above_program : lowest;
    }
    const size_t length = static_cast<size_t>(end - start);
    if (copies_low - copies_floor < static_cast<ptrdiff_t>(length + 2)) return nullptr;
    copies_low -= length + 2;
    std::memcpy(copies_low, start, length);
    copies_low[length] = 0;
    copies_low[length + 1] = 0;
    return copies_low;
}
