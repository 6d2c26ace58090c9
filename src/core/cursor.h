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
// Blocks are never recorded: IF, SELECT CASE, the loops and SUB/FUNCTION find
// their partners with find_block_end each time, so a cache of block partners
// belongs there.
#pragma once
#include <cstdint>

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
