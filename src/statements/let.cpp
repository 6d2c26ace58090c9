// LET, written out or implied by "name =": one variable, one expression,
// and the conversions between the number types on the way in.
#include <cstdint>
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "statements/statements.h"
#include "vars/vars.h"

namespace {

constexpr uint8_t TYPE_BITS = TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER;

uint8_t* find_equals_token(uint8_t* p) {
    while (*p && *p != codes.equals) ++p;
    return *p ? p : nullptr;
}

// The "=" of a LET, checked to follow the reference: found once for a LET of
// the stored program while the program is the same, with the scalar it
// assigns to while that is current.
struct LetSite {
    const uint8_t* text;
    unsigned program;
    uint8_t* equals;
    ScalarTarget target;
};
constexpr unsigned LET_SITES = 256;  // a power of two
LetSite let_sites[LET_SITES];

LetSite& let_site_of(const uint8_t* text) { return let_sites[position_slot(text, LET_SITES)]; }

uint8_t* equals_of(uint8_t* text) {
    LetSite& site = let_site_of(text);
    if (site.text == text && site.program == program_generation) return site.equals;
    uint8_t* equals = find_equals_token(text);
    if (!equals) signal_error("Unknown command");
    if (skip_spaces(skip_variable_reference(text)) != equals) signal_error("Syntax");
    if (in_program_memory(text)) site = {text, program_generation, equals, ScalarTarget{0, 0, 0, -1}};
    return equals;
}

// The target's entry: remembered, or looked up (and remembered when it is a
// scalar of the stored program).  A constant is refused each time.
int target_entry(uint8_t* text, void** target) {
    LetSite& site = let_site_of(text);
    const bool stored = site.text == text && site.program == program_generation;
    if (stored && scalar_target_current(site.target)) {
        *target = scalar_target_value(site.target);
        return site.target.entry;
    }
    FoundVariable found = stored ? locate_known_element(text) : FoundVariable{nullptr, -1};
    if (found.entry < 0) found = locate_variable(text, 0, 0);
    refuse_constant(found);
    *target = found.value;
    // The look-up of an array element evaluates its subscripts, which may
    // run a LET that takes this slot; a scalar's look-up evaluates nothing.
    if (stored && is_scalar_entry(found.entry) && site.text == text) site.target = scalar_target_of(found.entry);
    return found.entry;
}

// The assignment itself: the expression stored into the entry's storage.
// Evaluating it may make or release variables, so what the store needs is
// read first.  The store goes by the variable's type, not the value's.
inline void assign(uint8_t* equals, void* target, int entry) {
    const uint8_t variable_type = VariableTable[entry].type & TYPE_BITS;
    const int max_length = VariableTable[entry].max_length;
    expect_statement_end(evaluate_into(equals + 1, target, variable_type, max_length));
}

// A LET read from its text: its "=" found and checked, its target looked up.
[[gnu::noinline]] void let_of_text(uint8_t* text) {
    uint8_t* equals = equals_of(text);
    void* target;
    const int entry = target_entry(text, &target);
    assign(equals, target, entry);
}

}  // namespace

void cmd_let() {
    uint8_t* text = running.arguments;
    const LetSite& site = let_site_of(text);
    if (site.text == text && site.program == program_generation && scalar_target_current(site.target)) [[likely]] {
        assign(site.equals, scalar_target_value(site.target), site.target.entry);
        return;
    }
    let_of_text(text);
}
