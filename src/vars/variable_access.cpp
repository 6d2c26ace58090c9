// Reading a variable's value for the evaluator, and storing into variables:
// the refusal of constants and the string store every assignment shares.
#include <cstring>

#include "core/errors.h"
#include "expr/expr.h"
#include "vars/vars.h"

uint8_t* read_variable(uint8_t* text, Value* v) {
    uint8_t* value = static_cast<uint8_t*>(locate_variable(text, 0, 0));
    v->type = VariableTable[found_variable].type & (TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER);
    if (v->type == TYPE_STRING) v->s = value;
    else if (v->type == TYPE_INTEGER) std::memcpy(&v->i, value, sizeof v->i);
    else std::memcpy(&v->f, value, sizeof v->f);
    return skip_variable_reference(text);
}

void store_string(uint8_t* target, const uint8_t* chars, int length, int max_length) {
    if (length > max_length) signal_error("String too long");
    std::memmove(target + 1, chars, static_cast<size_t>(length));
    target[0] = static_cast<uint8_t>(length);
}
