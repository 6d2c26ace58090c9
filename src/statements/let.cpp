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
// the stored program while the program is the same.
struct LetSite {
    const uint8_t* text;
    unsigned program;
    uint8_t* equals;
};
constexpr unsigned LET_SITES = 256;  // a power of two
LetSite let_sites[LET_SITES];

uint8_t* equals_of(uint8_t* text) {
    LetSite& site = let_sites[position_slot(text, LET_SITES)];
    if (site.text == text && site.program == program_generation) return site.equals;
    uint8_t* equals = find_equals_token(text);
    if (!equals) signal_error("Unknown command");
    if (skip_spaces(skip_variable_reference(text)) != equals) signal_error("Syntax");
    if (in_program_memory(text)) site = {text, program_generation, equals};
    return equals;
}

}  // namespace

void cmd_let() {
    uint8_t* text = running.arguments;
    uint8_t* equals = equals_of(text);

    const FoundVariable found = locate_variable(text, 0, 0);
    void* target = found.value;
    refuse_constant(found);
    // Evaluating the expression may make or release variables: keep what the
    // store needs now.
    const VariableEntry& entry = VariableTable[found.entry];
    const uint8_t variable_type = entry.type & TYPE_BITS;
    const int max_length = entry.max_length;

    // The store goes by the variable's type, not the value's.
    expect_statement_end(evaluate_into(equals + 1, target, variable_type, max_length));
}
