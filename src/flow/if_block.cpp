// IF in its one-line and block forms, ELSEIF, ELSE and ENDIF.  A branch that
// must be skipped is found by scanning forward, once for each position of the
// stored program while it is the same (remembered_block_end).
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "expr/expression_cache.h"
#include "flow/flow.h"
#include "memory/memory.h"
#include "vars/vars.h"

namespace {

constexpr int MAX_IF_ENTRIES = 20;

void split_if(SpanList& parts, uint8_t* text, uint8_t first_separator) {
    const char delimiters[3] = {static_cast<char>(first_separator), static_cast<char>(codes.else_), 0};
    split_spans(parts, text, MAX_IF_ENTRIES, delimiters);
}

// An IF statement (its command code at p) opens a block when its first THEN,
// or its GOTO when it has no THEN, is followed by nothing but a comment.
bool opens_block(uint8_t* p) {
    uint8_t* keyword = find_keyword(p, codes.then_);
    if (!keyword) keyword = find_keyword(p, codes.goto_);
    if (!keyword) return false;
    uint8_t* rest = skip_spaces(keyword + 1);
    return *rest == 0 || *rest == '\'';
}

bool is_end_if(uint8_t code) { return code == codes.cmd_endif || code == codes.cmd_end_if; }
bool is_else_if(uint8_t code) { return code == codes.cmd_elseif || code == codes.cmd_else_if; }

void jump_to_line_number(Span text) {
    int64_t number = get_integer(text);
    go_to(locate_line_number(number < 0 || number > 0xFFFF ? -1 : static_cast<int>(number), true));
}

// The then-part of a one-line IF with ELSE: one statement, run here.  Its
// handler reads its arguments up to a terminator, so the statement is copied
// out and terminated where ELSE stood.
void run_then_statement(uint8_t* text) {
    const uint8_t code = *text;
    if (code == codes.cmd_while || code == codes.cmd_do || code == codes.cmd_for)
        signal_error("Invalid inside THEN ... ELSE");
    const int depth = calls.depth;
    run_one_statement(text);
    release_temp();
    // Variables an ERASE unlinked inside a FUNCTION the statement called wait
    // for the end of the outermost statement, which comes to them only with
    // temp_in_use set.  A SUB the statement called has not run its body yet
    // (its level is still open), and what it was bound to must wait for it.
    if (erased_variables_waiting && calls.depth == depth) temp_in_use = true;
}

void run_then_part(Span then_part) {
    check_break();
    uint8_t text[TOKEN_BUFFER_SIZE];
    copy_span(then_part, text, sizeof text);
    run_then_statement(text);
}

// A block IF nests; a one-line IF does not.
BlockRole block_role(uint8_t* p) {
    if (*p == codes.cmd_if) return opens_block(p) ? BlockRole::opens : BlockRole::other;
    return is_end_if(*p) ? BlockRole::closes : BlockRole::other;
}

// A false branch also ends at its block's own ELSE and ELSEIF.
BlockRole false_block_role(uint8_t* p) {
    if (*p == codes.cmd_else || is_else_if(*p)) return BlockRole::branch;
    return block_role(p);
}

// Scans for the ELSE, ELSEIF or ENDIF that ends a false block.  Returns the
// ELSEIF command code to be tested next, or null when execution continues
// after an ELSE or ENDIF (running.next and running.line already set).
uint8_t* skip_false_block(uint8_t* from) {
    uint8_t* after;
    const BlockEnd end =
        remembered_block_end(BlockKind::false_block, from, running.line, false_block_role, "No matching ENDIF", &after);
    set_running_line(end.line);
    if (is_else_if(*end.statement)) return end.statement;
    go_to(after);
    return nullptr;
}

// After a block's false condition: the arguments of the ELSEIF that opens
// the next branch, with execution moved past it, or null when an ELSE or
// the end of the block was reached.
uint8_t* next_branch() {
    uint8_t* elseif = skip_false_block(running.next);
    if (!elseif) return nullptr;
    uint8_t* arguments = skip_spaces(elseif + 1);
    if (*arguments == 0) signal_error("Syntax");
    go_to(statement_end(elseif));
    return arguments;
}

// A one-line IF ... THEN statement or a block IF of the stored program, as
// its first run cut it: where its condition is stored, where it ends, and
// where the statement after THEN begins.  A one-line IF with ELSE keeps its
// THEN part (a stored copy, terminated where ELSE stands, so that what its
// statement remembers stays good; when no room is left, copied at each run)
// and where its ELSE part goes.  Kept while the program is the same.
struct IfSite {
    const uint8_t* text;
    unsigned program;
    Span condition;
    uint8_t* target;   // after THEN; null for a block IF or one with ELSE
    uint8_t* rest;     // a one-line IF's way past the rest of its line
    bool with_else;
    Span then_part;
    uint8_t* then_copy;    // null: copy then_part at each run
    Span else_part;
    uint8_t* else_target;  // after ELSE; null when the ELSE part is a line number
    // A block IF whose false condition goes on past its block's ELSE or
    // ENDIF (not to an ELSEIF): where that is and its line, once found; null
    // before.
    uint8_t* false_line;
    uint8_t* false_next;
};
constexpr unsigned IF_SITES = 128;  // a power of two
IfSite if_sites[IF_SITES];

IfSite& if_site_of(const uint8_t* text) {
    return if_sites[position_slot(text, IF_SITES)];
}

bool stored_condition(const IfSite& site) { return get_float(site.condition) != 0; }

// The stored copy made of a THEN part, by where the THEN part is stored, so
// that an IF remembered again (after another IF took its site) finds the
// copy it had instead of filling the room of copies with more of the same.
// A slot or its neighbour; when both hold other THEN parts of this program,
// those keep them and this one is copied at each run (null).
struct ThenCopy {
    const uint8_t* stored;
    unsigned program;
    uint8_t* copy;
};
constexpr unsigned THEN_COPIES = 256;  // a power of two
ThenCopy then_copies[THEN_COPIES];

bool holds(const ThenCopy& known, const uint8_t* stored) {
    return known.stored == stored && known.program == program_generation;
}

uint8_t* then_copy_of(Span then_part) {
    const unsigned slot = position_slot(then_part.start, THEN_COPIES);
    ThenCopy& first = then_copies[slot];
    ThenCopy& second = then_copies[slot ^ 1];
    if (holds(first, then_part.start)) return first.copy;
    if (holds(second, then_part.start)) return second.copy;
    ThenCopy* free = !first.stored || first.program != program_generation    ? &first
                     : !second.stored || second.program != program_generation ? &second
                                                                              : nullptr;
    if (!free) return nullptr;
    uint8_t* copy = stored_copy(then_part.start, then_part.end);
    if (copy) *free = {then_part.start, program_generation, copy};
    return copy;
}

void remember_if(uint8_t* arguments, const SpanList& parts, int count) {
    if (!in_program_memory(arguments)) return;
    IfSite site{arguments, program_generation, parts.entry[0], nullptr, nullptr, false, {}, nullptr, {}, nullptr,
                nullptr, nullptr};
    if (count == 3) {
        if (is_digit(parts.entry[2].first())) return;
        site.target = find_keyword(arguments, codes.then_) + 1;
        site.rest = rest_of_line_skipped(arguments);
    } else if (count == 5) {
        if (is_digit(parts.entry[2].first())) return;
        site.with_else = true;
        site.then_part = parts.entry[2];
        site.then_copy = then_copy_of(parts.entry[2]);
        site.else_part = parts.entry[4];
        if (!is_digit(parts.entry[4].first())) site.else_target = find_keyword(arguments, codes.else_) + 1;
    }
    if_site_of(arguments) = site;
}

// The THEN part of a remembered IF with ELSE, run as the text path runs it.
void run_remembered_then(const IfSite& site) {
    if (!site.then_copy) {
        run_then_part(site.then_part);
        return;
    }
    check_break();
    run_then_statement(site.then_copy);
}

void if_statement(uint8_t* arguments, bool elseif_mode);

// A remembered block IF's false condition, the first time: next_branch, and
// where it went past ELSE or ENDIF kept while the site is still this IF's.
[[gnu::noinline]] uint8_t* false_branch(uint8_t* text) {
    uint8_t* const elseif = next_branch();
    if (!elseif) {
        IfSite& site = if_site_of(text);
        if (site.text == text && site.program == program_generation) {
            site.false_line = running.line;
            site.false_next = running.next;
        }
    }
    return elseif;
}

// A remembered IF without ELSE, kept apart from the text path and its large
// frame: true when it ran.  What it needs is read before the condition is
// evaluated: a FUNCTION in the condition may run IFs that take the slot.
inline bool remembered_plain_if(uint8_t* arguments) {
    const IfSite& stored = if_site_of(arguments);
    if (stored.text != arguments || stored.program != program_generation || stored.with_else) return false;
    const Span condition = stored.condition;
    if (uint8_t* const target = stored.target) {
        uint8_t* const rest = stored.rest;
        go_to(get_float(condition) != 0 ? target : rest);
        return true;
    }
    uint8_t* const false_line = stored.false_line;
    uint8_t* const false_next = stored.false_next;
    if (get_float(condition) != 0) return true;
    if (false_line) {
        go_to_line(false_line, false_next);
        return true;
    }
    if (uint8_t* elseif = false_branch(arguments)) if_statement(elseif, true);
    return true;
}

void if_statement(uint8_t* arguments, bool elseif_mode) {
    if (!elseif_mode) {
        // A copy: the condition may call a FUNCTION whose IFs take the slot.
        const IfSite site = if_site_of(arguments);
        if (site.text == arguments && site.program == program_generation) {
            if (stored_condition(site)) {
                if (site.with_else) run_remembered_then(site);
                else if (site.target) go_to(site.target);
                return;
            }
            if (site.with_else) {
                if (site.else_target) go_to(site.else_target);
                else jump_to_line_number(site.else_part);
                return;
            }
            if (site.target) {
                go_to(site.rest);
                return;
            }
            arguments = next_branch();
            if (!arguments) return;
            elseif_mode = true;
        }
    }
    for (;;) {
        SpanList parts;
        split_if(parts, arguments, codes.then_);
        uint8_t separator = codes.then_;
        if (parts.count < 2 || !parts.entry[1].is(codes.then_)) {
            split_if(parts, arguments, codes.goto_);
            separator = codes.goto_;
            if (parts.count < 2 || !parts.entry[1].is(codes.goto_)) signal_error("IF without THEN");
        }
        // An ELSEIF found by the block search can only open a branch of the
        // block: ELSEIF c GOTO with nothing after it is such a branch too.
        if (elseif_mode && parts.count > 2) signal_error("Unexpected text");
        int count = parts.count;
        if (count >= 3 && parts.entry[2].first() == codes.cmd_if) {
            count = 3;
        } else if (count >= 5 && parts.entry[4].first() == codes.cmd_if) {
            count = 5;
            if (!parts.entry[3].is(codes.else_)) signal_error("Syntax");
        } else if (count == 4 || count > 5 || (count == 5 && !parts.entry[3].is(codes.else_))) {
            signal_error("Syntax");
        }

        if (!elseif_mode && separator == codes.then_ && count != 4) remember_if(arguments, parts, count);
        bool condition = get_float(parts.entry[0]) != 0;
        if (condition) {
            if (count == 2) return;
            const Span then_part = parts.entry[2];
            if (separator == codes.goto_) go_to(find_jump_target(then_part));
            else if (is_digit(then_part.first())) jump_to_line_number(then_part);
            else if (count == 5) run_then_part(then_part);
            else go_to(find_keyword(arguments, codes.then_) + 1);
            return;
        }
        if (count == 5) {
            const Span else_part = parts.entry[4];
            if (is_digit(else_part.first())) jump_to_line_number(else_part);
            else go_to(find_keyword(arguments, codes.else_) + 1);
            return;
        }
        if (count == 3) {
            go_to(rest_of_line_skipped(arguments));
            return;
        }
        arguments = next_branch();
        if (!arguments) return;
        elseif_mode = true;
    }
}

}  // namespace

void cmd_if() {
    if (!remembered_plain_if(running.arguments)) if_statement(running.arguments, false);
}

// ELSE, ELSEIF and ELSE IF reached by running into them: the branch before
// was taken, so the rest of the block is skipped up to its ENDIF.
void cmd_else() {
    if (running.command == codes.cmd_else) expect_statement_end(running.arguments);
    uint8_t* after;
    const BlockEnd end =
        remembered_block_end(BlockKind::if_block, running.next, running.line, block_role, "No matching ENDIF", &after);
    go_to_line(end.line, after);
}

void cmd_elseif() { cmd_else(); }
