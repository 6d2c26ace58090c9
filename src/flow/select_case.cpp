// SELECT CASE.  Like IF blocks it keeps no state: the selector is evaluated,
// and the program is scanned forward for the first CASE whose items match
// (each scan of the stored program made once while it is the same).
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "core/program.h"
#include "expr/expr.h"
#include "expr/expression_cache.h"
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

// A CASE of the stored program as its tests first read it: each item's
// form and where its values stand, so that testing it again neither matches
// IS nor looks for an operator or TO.  A value whose text is a number
// literal keeps its number.  Items are added as the tests first reach them
// (when an early item matches, the rest is not read); `complete` once the
// list has been read to its end and the end checked.  Kept while the
// program is the same: the forms and where values end follow from the text.
enum class ItemForm : uint8_t { value, range, comparison };
struct CaseValue {
    uint8_t* text;     // for a comparison, its operator
    uint8_t literal;   // TYPE_INTEGER or TYPE_FLOAT: the text is that number
    union {
        int64_t i;
        double f;
    } number;
};
struct CaseItem {
    ItemForm form;
    bool integers;  // a value or range of integer literals
    CaseValue low, high;
};
constexpr int CASE_ITEMS = 6;
struct CaseSite {
    const uint8_t* at;  // the CASE's command code
    unsigned program;
    int known;
    bool complete;
    bool literals;      // every known item's values are literals: testing runs nothing
    uint8_t* rest;      // past the last known item (with none, where the first begins)
    CaseItem item[CASE_ITEMS];
};
constexpr unsigned CASE_SITES = 128;  // a power of two
CaseSite case_sites[CASE_SITES];

CaseSite& case_site_of(const uint8_t* at) { return case_sites[position_slot(at, CASE_SITES)]; }

// What a value's text turned out to be, once evaluated there.
CaseValue noted_value(uint8_t* text) {
    CaseValue noted{text, 0, {0}};
    // A number, or a number after a minus sign (negated as the evaluator
    // negates it).
    const CompiledExpression* program = find_compiled_expression(text);
    if (!program || program->count > 2) return noted;
    const bool negated = program->count == 2;
    if (negated && program->steps[1].kind != StepKind::negate) return noted;
    const Step& step = program->steps[0];
    if (step.kind == StepKind::integer) {
        noted.literal = TYPE_INTEGER;
        noted.number.i = negated ? static_cast<int64_t>(0 - static_cast<uint64_t>(step.number.i)) : step.number.i;
    } else if (step.kind == StepKind::float_) {
        noted.literal = TYPE_FLOAT;
        noted.number.f = negated ? -step.number.f : step.number.f;
    }
    return noted;
}

// One item: a comparison, a range or a single value.  `p` is past the item.
// With `noted`, the item's form and value texts go there.
bool item_matches(uint8_t*& p, const Selector& sel, CaseItem* noted) {
    p = skip_spaces(p);
    uint8_t* after_is = match_word(p, "IS");
    if (after_is || (is_operator(*p) && TokenTable[*p - TOKEN_BASE].handler != op_add &&
                     TokenTable[*p - TOKEN_BASE].handler != op_subtract)) {
        if (after_is) {
            p = after_is;
            if (!is_operator(*p)) signal_error("Syntax");
        }
        if (noted) *noted = {ItemForm::comparison, false, {p, 0, {0}}, {}};
        Value v{sel.f, sel.i, const_cast<uint8_t*>(sel.s), sel.type};
        p = apply_operators_to(p, v);
        if (v.type != TYPE_INTEGER) signal_error("Syntax");
        return v.i != 0;
    }
    Value low, high;
    uint8_t* const low_text = p;
    p = skip_spaces(case_value(p, sel, low));
    if (*p != codes.to) {
        if (noted) {
            *noted = {ItemForm::value, false, noted_value(low_text), {}};
            noted->integers = noted->low.literal == TYPE_INTEGER;
        }
        return selector_equals(sel, low.f, low.i, low.s);
    }
    uint8_t first[MAX_STRING_LENGTH + 1];
    if (sel.type == TYPE_STRING) copy_counted_string(first, low.s);
    uint8_t* const high_text = p + 1;
    p = skip_spaces(case_value(high_text, sel, high));
    if (noted) {
        *noted = {ItemForm::range, false, noted_value(low_text), noted_value(high_text)};
        noted->integers = noted->low.literal == TYPE_INTEGER && noted->high.literal == TYPE_INTEGER;
    }
    return selector_at_least(sel, low.f, low.i, first) && selector_at_most(sel, high.f, high.i, high.s);
}

// A remembered value, as case_value gives it: a literal of the selector's
// type (or an integer for a float selector) is its number, anything else is
// evaluated where it stands.
void remembered_value(const CaseValue& value, const Selector& sel, Value& v) {
    if (value.literal == TYPE_INTEGER && sel.type == TYPE_INTEGER) {
        v.i = value.number.i;
    } else if (value.literal == TYPE_FLOAT && sel.type == TYPE_FLOAT) {
        v.f = value.number.f;
    } else if (value.literal == TYPE_INTEGER && sel.type == TYPE_FLOAT) {
        v.f = static_cast<double>(value.number.i);
    } else {
        case_value(value.text, sel, v);
    }
}

[[gnu::noinline]] bool remembered_item_matches(const CaseItem& item, const Selector& sel) {
    if (item.form == ItemForm::comparison) {
        Value v{sel.f, sel.i, const_cast<uint8_t*>(sel.s), sel.type};
        apply_operators_to(item.low.text, v);
        if (v.type != TYPE_INTEGER) signal_error("Syntax");
        return v.i != 0;
    }
    Value low, high;
    remembered_value(item.low, sel, low);
    if (item.form == ItemForm::value) return selector_equals(sel, low.f, low.i, low.s);
    uint8_t first[MAX_STRING_LENGTH + 1];
    if (sel.type == TYPE_STRING) copy_counted_string(first, low.s);
    remembered_value(item.high, sel, high);
    return selector_at_least(sel, low.f, low.i, first) && selector_at_most(sel, high.f, high.i, high.s);
}

// The items from `p` on, read from the text; with `site` (the CASE at `at`,
// `site.known` items so far), each item read is added to it while it is
// still this CASE's (a FUNCTION in a value may have run another CASE that
// took the slot) and has room.
bool text_case_matches(uint8_t* p, const Selector& sel, const uint8_t* at, CaseSite* site) {
    for (;;) {
        CaseItem noted;
        const int known = site ? site->known : 0;
        const bool matched = item_matches(p, sel, site ? &noted : nullptr);
        if (site && (site->at != at || site->program != program_generation || site->known != known ||
                     known == CASE_ITEMS))
            site = nullptr;
        if (site) {
            site->item[known] = noted;
            site->known = known + 1;
            site->rest = p;
            if (noted.low.literal == 0 || (noted.form == ItemForm::range && noted.high.literal == 0))
                site->literals = false;
        }
        if (matched) return true;
        p = skip_spaces(p);
        if (*p != ',') {
            expect_statement_end(p);
            if (site) site->complete = true;
            return false;
        }
        ++p;
    }
}

// The known items first, then, if the list goes on, the text past them.
bool site_matches(const CaseSite& site, const Selector& sel) {
    for (int k = 0; k < site.known; ++k) {
        const CaseItem& item = site.item[k];
        if (item.integers && sel.type == TYPE_INTEGER) {
            // Integer literals against an integer selector: the comparisons alone.
            if (item.form == ItemForm::value ? sel.i == item.low.number.i
                                             : sel.i >= item.low.number.i && sel.i <= item.high.number.i)
                return true;
        } else if (remembered_item_matches(item, sel)) {
            return true;
        }
    }
    if (site.complete) return false;
    CaseSite& own = case_site_of(site.at);
    CaseSite* const still =
        own.at == site.at && own.program == site.program && own.known == site.known ? &own : nullptr;
    // With no item known yet, `rest` is where the first one begins.
    if (site.known == 0) return text_case_matches(site.rest, sel, site.at, still);
    uint8_t* p = skip_spaces(site.rest);
    if (*p != ',') {
        expect_statement_end(p);
        if (still) still->complete = true;
        return false;
    }
    return text_case_matches(p + 1, sel, site.at, still);
}

// The CASE whose command code is at `at`: its items from `p` on.
bool case_matches(uint8_t* at, uint8_t* p, const Selector& sel) {
    if (!in_program_memory(at)) return text_case_matches(p, sel, at, nullptr);
    CaseSite& site = case_site_of(at);
    if (site.at == at && site.program == program_generation) [[likely]] {
        // Literals run nothing, so nothing can take the slot while they are
        // tested; anything else is tested from a copy.
        if (site.literals) return site_matches(site, sel);
        const CaseSite copy = site;
        return site_matches(copy, sel);
    }
    site.at = at;
    site.program = program_generation;
    site.known = 0;
    site.complete = false;
    site.literals = true;
    site.rest = p;
    return text_case_matches(p, sel, at, &site);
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

// A SELECT of the stored program whose CASEs all test integer literals, once
// each of them has been read to its end: its items in order, each with the
// branch it leads to, and where execution goes when none matches (CASE ELSE
// or END SELECT), as the CASE tests and the scans between them found them.
// Testing literals evaluates nothing and raises nothing, so a number
// selector is matched here with no CASE read at all.  Kept while the
// program is the same; made from what the CASE sites and the scans keep.
struct FlatItem {
    int64_t low, high;  // a value is a range of one
    int branch;
};
struct BranchTarget {
    uint8_t* line;
    uint8_t* after;
};
constexpr int FLAT_ITEMS = 16;
constexpr int FLAT_BRANCHES = 9;  // the CASEs and where none matches
struct FlatSelect {
    const uint8_t* from;  // the SELECT statement's end
    const uint8_t* line;
    unsigned program;
    int items;
    FlatItem item[FLAT_ITEMS];
    BranchTarget branch[FLAT_BRANCHES];
    BranchTarget none;
};
constexpr unsigned FLAT_SELECTS = 32;  // a power of two
FlatSelect flat_selects[FLAT_SELECTS];

FlatSelect& flat_select_of(const uint8_t* from) { return flat_selects[position_slot(from, FLAT_SELECTS)]; }

// The scan from `from` (in `line`) to the next branch, when it is kept.
const BlockEndRecord* kept_branch_scan(const uint8_t* from, const uint8_t* line) {
    const BlockEndRecord& r = block_end_record(from, BlockKind::case_branch);
    if (r.at == from && r.line_in == line && r.kind == BlockKind::case_branch && r.program == program_generation)
        return &r;
    return nullptr;
}

// Makes the flat form of the SELECT whose statement ends at `from` (in
// `line`) when everything it needs is known; else leaves the slot alone.
void flatten_select(uint8_t* from, uint8_t* line) {
    if (!in_program_memory(from)) return;
    FlatSelect flat;
    flat.from = from;
    flat.line = line;
    flat.program = program_generation;
    flat.items = 0;
    const uint8_t* scan_from = from;
    const uint8_t* scan_line = line;
    for (int branch = 0;; ++branch) {
        const BlockEndRecord* r = kept_branch_scan(scan_from, scan_line);
        if (!r) return;
        uint8_t* p = r->end.statement;
        const BranchTarget target{r->end.line, r->after};
        if (*p != codes.cmd_case) {
            // CASE ELSE passes its end check when nothing follows it.
            if (*p == codes.cmd_case_else) {
                const uint8_t* rest = skip_spaces(p + 1);
                if (*rest != 0 && *rest != '\'') return;
            }
            flat.none = target;
            break;
        }
        if (branch == FLAT_BRANCHES) return;
        const CaseSite& site = case_site_of(p);
        if (site.at != p || site.program != program_generation || !site.complete) return;
        if (flat.items + site.known > FLAT_ITEMS) return;
        for (int k = 0; k < site.known; ++k) {
            const CaseItem& item = site.item[k];
            if (!item.integers) return;
            const int64_t low = item.low.number.i;
            const int64_t high = item.form == ItemForm::value ? low : item.high.number.i;
            flat.item[flat.items++] = {low, high, branch};
        }
        flat.branch[branch] = target;
        scan_from = p;
        scan_line = r->end.line;
    }
    flat_select_of(from) = flat;
}

// The branch of a flat SELECT for a number selector.
template <typename Number>
const BranchTarget& flat_branch(const FlatSelect& flat, Number n) {
    for (int k = 0; k < flat.items; ++k) {
        const FlatItem& item = flat.item[k];
        if (n >= static_cast<Number>(item.low) && n <= static_cast<Number>(item.high)) return flat.branch[item.branch];
    }
    return flat.none;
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

    if (type != TYPE_STRING) {
        const FlatSelect& flat = flat_select_of(running.next);
        if (flat.from == running.next && flat.line == running.line && flat.program == program_generation) {
            const BranchTarget& to = type == TYPE_INTEGER ? flat_branch(flat, sel.i) : flat_branch(flat, sel.f);
            go_to_line(to.line, to.after);
            return;
        }
    }
    uint8_t* const from = running.next;
    uint8_t* const from_line = running.line;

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
            const bool matched = case_matches(p, skip_spaces(p + 1), sel);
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
    flatten_select(from, from_line);
}

void cmd_case() { skip_to_end_select(running.next); }
void cmd_case_else() { cmd_case(); }
