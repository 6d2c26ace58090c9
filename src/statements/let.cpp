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
#include "expr/expression_cache.h"
#include "statements/statements.h"
#include "vars/vars.h"

namespace {

constexpr uint8_t TYPE_BITS = TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER;

uint8_t* find_equals_token(uint8_t* p) {
    while (*p && *p != codes.equals) ++p;
    return *p ? p : nullptr;
}

// The value of a LET that assigns a number written out (F%(K) = 1), as the
// evaluation gave it for a target of `type` (0: not known yet; NOT_A_NUMBER:
// the value is something else): the number's steps and their conversion
// depend on the text alone.
constexpr uint8_t NOT_A_NUMBER = 0x80;
struct LetNumber {
    uint8_t type;
    union {
        int64_t i;
        double f;
    } value;
};

// The "=" of a LET, checked to follow the reference: found once for a LET of
// the stored program while the program is the same, with the scalar it
// assigns to while that is current; or that its target has subscripts, and
// the number it assigns when it is one.
struct LetSite {
    const uint8_t* text;
    unsigned program;
    uint8_t* equals;
    ScalarTarget target;
    bool element;
    LetNumber number;
};
constexpr unsigned LET_SITES = 256;  // a power of two
LetSite let_sites[LET_SITES];

LetSite& let_site_of(const uint8_t* text) { return let_sites[position_slot(text, LET_SITES)]; }

uint8_t* equals_of(uint8_t* text) {
    LetSite& site = let_site_of(text);
    if (site.text == text && site.program == program_generation) return site.equals;
    uint8_t* equals = find_equals_token(text);
    if (!equals) signal_error("Unknown command");
    uint8_t* const end = skip_variable_reference(text);
    if (skip_spaces(end) != equals) signal_error("Syntax");
    // Only a bracket list ends in a bracket.
    const bool element = end[-1] == ')';
    if (in_program_memory(text)) site = {text, program_generation, equals, ScalarTarget{0, 0, 0, -1}, element, {0, {0}}};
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

// The number a LET's value is, when its remembered steps are one number, as
// the evaluation just gave it for a target of `type`.
LetNumber number_assigned(uint8_t* equals, uint8_t type) {
    const CompiledExpression* program = find_compiled_expression(equals + 1);
    if (!program) return {0, {0}};  // not remembered (yet): ask again next time
    if (program->count != 1 || !(type & (TYPE_INTEGER | TYPE_FLOAT))) return {NOT_A_NUMBER, {0}};
    const Step& step = program->steps[0];
    LetNumber number{type, {0}};
    if (step.kind == StepKind::integer) {
        if (type == TYPE_INTEGER) number.value.i = step.number.i;
        else number.value.f = static_cast<double>(step.number.i);
    } else if (step.kind == StepKind::float_) {
        if (type == TYPE_INTEGER) number.value.i = float_to_integer(step.number.f);
        else number.value.f = step.number.f;
    } else {
        number.type = NOT_A_NUMBER;
    }
    return number;
}

// A LET of the stored program whose target has subscripts: its array site,
// when it has one, goes to the element at once, and a number written out,
// assigned before to a target of this type, is stored without evaluating it
// again (its end was checked then).  What the site says is read first: the
// subscripts may run a LET that takes its slot.
[[gnu::noinline]] void let_of_element(uint8_t* text, const LetSite& site) {
    uint8_t* const equals = site.equals;
    const LetNumber number = site.number;
    const FoundVariable found = locate_known_element(text);
    if (found.entry < 0) return let_of_text(text);
    refuse_constant(found);
    const uint8_t type = VariableTable[found.entry].type & TYPE_BITS;
    if (number.type == type) {
        std::memcpy(found.value, &number.value, sizeof number.value);
        return;
    }
    assign(equals, found.value, found.entry);
    if (number.type == NOT_A_NUMBER) return;
    LetSite& now = let_site_of(text);
    if (now.text == text && now.program == program_generation) now.number = number_assigned(equals, type);
}

// let_of_element for a LET whose number is known, which is most often
// stored as it is: the rest goes out of line.
[[gnu::noinline]] void assign_element(uint8_t* text, uint8_t* equals, const FoundVariable& found) {
    const uint8_t type = VariableTable[found.entry].type & TYPE_BITS;
    assign(equals, found.value, found.entry);
    LetSite& now = let_site_of(text);
    if (now.text == text && now.program == program_generation) now.number = number_assigned(equals, type);
}
[[gnu::noinline]] void let_number_of_element(uint8_t* text, const LetSite& site) {
    uint8_t* const equals = site.equals;
    const LetNumber number = site.number;
    const FoundVariable found = locate_known_element(text);
    if (found.entry < 0) return let_of_text(text);
    refuse_constant(found);
    if (number.type != (VariableTable[found.entry].type & TYPE_BITS)) return assign_element(text, equals, found);
    std::memcpy(found.value, &number.value, sizeof number.value);
}

}  // namespace

void cmd_let() {
    uint8_t* text = running.arguments;
    const LetSite& site = let_site_of(text);
    const bool stored = site.text == text && site.program == program_generation;
    if (stored && scalar_target_current(site.target)) [[likely]] {
        assign(site.equals, scalar_target_value(site.target), site.target.entry);
        return;
    }
    if (stored && site.element) {
        if (site.number.type & (TYPE_INTEGER | TYPE_FLOAT)) return let_number_of_element(text, site);
        return let_of_element(text, site);
    }
    let_of_text(text);
}
