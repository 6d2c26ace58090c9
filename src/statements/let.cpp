// LET, written out or implied by "name =": one variable, one expression,
// and the conversions between the number types on the way in.
#include <cstdint>
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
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

}  // namespace

void cmd_let() {
    uint8_t* text = running.arguments;
    uint8_t* equals = find_equals_token(text);
    if (!equals) signal_error("Unknown command");
    if (skip_spaces(skip_variable_reference(text)) != equals) signal_error("Syntax");

    const FoundVariable found = locate_variable(text, 0, 0);
    void* target = found.value;
    refuse_constant(found);
    // Evaluating the expression may make or release variables: keep what the
    // store needs now.
    const VariableEntry& entry = VariableTable[found.entry];
    const uint8_t variable_type = entry.type & TYPE_BITS;
    const int max_length = entry.max_length;

    // Asking for the variable's type makes the evaluator convert between
    // the number types (a float to an integer rounds half away from zero);
    // the type it reports back is the value's own, so the store goes by the
    // variable's.
    double f;
    int64_t i;
    CountedString* s;
    uint8_t type = variable_type;
    uint8_t* end = evaluate_expression(equals + 1, &f, &i, &s, &type, false);
    if (variable_type == TYPE_STRING) store_string(static_cast<uint8_t*>(target), s + 1, s[0], max_length);
    else if (variable_type == TYPE_INTEGER) *static_cast<int64_t*>(target) = i;
    else *static_cast<double*>(target) = f;
    expect_statement_end(end);
}
