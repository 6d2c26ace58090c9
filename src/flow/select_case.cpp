// SELECT CASE.  Like IF blocks it keeps no state: the selector is evaluated,
// and the program is scanned forward for the first CASE whose items match
// (each scan of the stored program made once while it is the same).
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"

namespace {

struct Selector {
    uint8_t type;
    double f;
    int64_t i;
    uint8_t s[MAX_STRING_LENGTH + 1];
};

bool is_operator(uint8_t byte) {
    const KeywordEntry* row = token_row(byte);
    return row && (row->type & KIND_OPERATOR);
}

// Evaluates a value with the selector's type requested; returns the end.
uint8_t* case_value(uint8_t* text, const Selector& sel, Value& v) {
    v.type = sel.type;
    return evaluate_expression(text, v, true);
}

// The selector against a value of its own type.  Floats are compared with
// the comparison operators themselves, so a not-a-number selector equals no
// value and lies in no range.
bool selector_equals(const Selector& sel, double f, int64_t i, const CountedString* s) {
    if (sel.type == TYPE_STRING) return compare_strings(sel.s, s) == 0;
    if (sel.type == TYPE_INTEGER) return sel.i == i;
    return sel.f == f;
}
bool selector_at_least(const Selector& sel, double f, int64_t i, const CountedString* s) {
    if (sel.type == TYPE_STRING) return compare_strings(sel.s, s) >= 0;
    if (sel.type == TYPE_INTEGER) return sel.i >= i;
    return sel.f >= f;
}
bool selector_at_most(const Selector& sel, double f, int64_t i, const CountedString* s) {
    if (sel.type == TYPE_STRING) return compare_strings(sel.s, s) <= 0;
    if (sel.type == TYPE_INTEGER) return sel.i <= i;
    return sel.f <= f;
}

// One item: a comparison, a range or a single value.  `p` is past the item.
bool item_matches(uint8_t*& p, const Selector& sel) {
    p = skip_spaces(p);
    uint8_t* after_is = match_word(p, "IS");
    if (after_is || (is_operator(*p) && TokenTable[*p - TOKEN_BASE].handler != op_add &&
                     TokenTable[*p - TOKEN_BASE].handler != op_subtract)) {
        if (after_is) {
            p = after_is;
            if (!is_operator(*p)) signal_error("Syntax");
        }
        Value v{sel.f, sel.i, const_cast<uint8_t*>(sel.s), sel.type};
        p = apply_operators_to(p, v);
        if (v.type != TYPE_INTEGER) signal_error("Syntax");
        return v.i != 0;
    }
    Value low, high;
    p = skip_spaces(case_value(p, sel, low));
    if (*p != codes.to) return selector_equals(sel, low.f, low.i, low.s);
    uint8_t first[MAX_STRING_LENGTH + 1];
    if (sel.type == TYPE_STRING) copy_counted_string(first, low.s);
    p = skip_spaces(case_value(p + 1, sel, high));
    return selector_at_least(sel, low.f, low.i, first) && selector_at_most(sel, high.f, high.i, high.s);
}

bool case_matches(uint8_t* p, const Selector& sel) {
    for (;;) {
        if (item_matches(p, sel)) return true;
        p = skip_spaces(p);
        if (*p != ',') {
            expect_statement_end(p);
            return false;
        }
        ++p;
    }
}

// From a CASE reached by running into it, or a search that found nothing:
// on to the END SELECT that closes this construct.
BlockRole select_role(const uint8_t* p) {
    if (*p == codes.cmd_select_case) return BlockRole::opens;
    return *p == codes.cmd_end_select ? BlockRole::closes : BlockRole::other;
}

// The search for the CASE that matches also stops at each CASE of its own.
BlockRole case_role(const uint8_t* p) {
    if (*p == codes.cmd_case || *p == codes.cmd_case_else) return BlockRole::branch;
    return select_role(p);
}

void skip_to_end_select(uint8_t* from) {
    uint8_t* after;
    const BlockEnd end =
        remembered_block_end(BlockKind::end_select, from, running.line, select_role, "No matching END SELECT", &after);
    go_to_line(end.line, after);
}

}  // namespace

void cmd_select_case() {
    Selector sel;
    uint8_t type = 0;
    void* value = evaluate_value(running.arguments, &type);
    sel.type = type;
    if (type == TYPE_STRING) copy_counted_string(sel.s, static_cast<CountedString*>(value));
    else if (type == TYPE_INTEGER) sel.i = *static_cast<int64_t*>(value);
    else sel.f = *static_cast<double*>(value);

    // A CASE's tests name its own line in their errors.  The line is set and
    // put back by hand (no object with a destructor in the loop): an error
    // ends the statement, and the statement loop that catches it names its
    // own lines again.
    BlockEnd end{running.next, running.line};
    uint8_t* after = nullptr;
    uint8_t* const named = error_state.named_line;
    for (;;) {
        end = remembered_block_end(BlockKind::case_branch, end.statement, end.line, case_role, "No matching END SELECT",
                                   &after);
        uint8_t* p = end.statement;
        if (*p == codes.cmd_case) {
            error_state.named_line = end.line;
            const bool matched = case_matches(skip_spaces(p + 1), sel);
            error_state.named_line = named;
            if (!matched) continue;
        } else if (*p == codes.cmd_case_else) {
            error_state.named_line = end.line;
            expect_statement_end(p + 1);
            error_state.named_line = named;
        }
        break;
    }
    go_to_line(end.line, after);
}

void cmd_case() { skip_to_end_select(running.next); }
void cmd_case_else() { cmd_case(); }
