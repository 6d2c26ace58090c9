// The program cursor: how every walk through the stored program steps from
// statement to statement and from line to line.
//
//   statement_end(p)           the terminator of the statement holding p: where
//                              the statement loop goes on
//   rest_of_line_skipped(p)    where execution goes to skip the rest of a line
//   enter_line(line)           the running line becomes `line` (recorded for
//                              TRACE LIST, traced under TRON)
//   find_next_command(p, ...)  the next statement that begins with a command code
//   find_block_end(p, ...)     the statement that ends (or branches) the block
//                              the scan starts in, counting nested blocks
//
// The block handlers find their partners through remembered_block_end, which
// keeps what each scan of the stored program found while the program is the
// same.
#pragma once
#include <cstdint>

#include "core/program.h"

// The position of the terminating 0x00 of the statement holding p.
uint8_t* statement_end(uint8_t* p);
// Where execution goes to skip the rest of the line holding p: the next
// line's MARK_LINE_START, or the end of the text.
uint8_t* rest_of_line_skipped(uint8_t* p);

// The running line becomes `line` (its MARK_LINE_START).
void enter_line(uint8_t* line);

// From a position inside a stored statement, the command code of the next
// statement that begins with one.  Entered lines are reported through
// `line_start_out`; at the end of the program `message` is raised when
// given, else the end position is returned.
uint8_t* find_next_command(uint8_t* position, uint8_t** line_start_out, const char* message);
// The first keyword token `code` in a statement's stored text, or null.
uint8_t* find_keyword(uint8_t* text, uint8_t code);

// What a statement met by find_block_end means to the block being scanned.
enum class BlockRole : uint8_t {
    other,   // stepped over
    opens,   // a nested block of the same kind begins
    closes,  // closes the innermost open block; the scan ends when that is its own
    branch,  // ends the scan when met at the block's own depth (ELSE, CASE)
    ends,    // ends the scan wherever it is met
};
// The statement (at its command code) that ended the scan, and the line that
// holds it.
struct BlockEnd {
    uint8_t* statement;
    uint8_t* line;
};
// Scans forward from `from`, inside a block whose line is `line`, to the
// statement that ends it; `role(statement)` gives each statement's BlockRole
// (the statement at its command code) and `message` is raised when the
// program ends first.  A scan can be resumed from a branch it stopped at.
// Inline, so that the role test of each kind of block compiles into the walk.
template <typename Role>
BlockEnd find_block_end(uint8_t* from, uint8_t* line, Role role, const char* message) {
    int depth = 1;
    for (uint8_t* p = from;;) {
        p = find_next_command(p, &line, message);
        switch (role(p)) {
            case BlockRole::other: break;
            case BlockRole::opens: ++depth; break;
            case BlockRole::closes:
                if (--depth == 0) return {p, line};
                break;
            case BlockRole::branch:
                if (depth == 1) return {p, line};
                break;
            case BlockRole::ends: return {p, line};
        }
    }
}

// The kinds of scan remembered_block_end keeps apart: the same position may
// begin scans for two kinds of block.
enum class BlockKind : uint8_t { for_next, if_block, false_block, do_loop, while_wend, end_select, case_branch };
// What a scan of the stored program from `from` (in `line`) found, kept by
// position and kind; entry `at` null when nothing is kept there.
struct BlockEndRecord {
    const uint8_t* at;
    const uint8_t* line_in;
    unsigned program;
    BlockKind kind;
    BlockEnd end;
    uint8_t* after;  // statement_end(end.statement): where execution goes on past it
};
BlockEndRecord& block_end_record(const uint8_t* from, BlockKind kind);
// find_block_end, remembered for a scan in the stored program: while the
// program is the same the scan from the same position, for the same kind of
// block, ends at the same statement.  A scan that fails (the program ends
// first) is made again each time, so its error comes again.
// With `after`, also the terminator of the statement found (remembered with it).
template <typename Role>
BlockEnd remembered_block_end(BlockKind kind, uint8_t* from, uint8_t* line, Role role, const char* message,
                              uint8_t** after = nullptr) {
    BlockEndRecord& r = block_end_record(from, kind);
    if (r.at == from && r.line_in == line && r.kind == kind && r.program == program_generation) {
        if (after) *after = r.after;
        return r.end;
    }
    const BlockEnd end = find_block_end(from, line, role, message);
    uint8_t* const end_of_statement = statement_end(end.statement);
    if (after) *after = end_of_statement;
    if (in_program_memory(from)) block_end_record(from, kind) = {from, line, program_generation, kind, end, end_of_statement};
    return end;
}
