// Finding where a variable reference ends without evaluating it: the implied
// LET check, LET and the declarations need the name and its bracket list as a
// unit before they look at what follows.
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "vars/vars.h"

// Just after the bracket list at `open`, or null when the text ends first.
static uint8_t* after_list(uint8_t* open) {
    uint8_t* close = matching_bracket(open);
    return close ? close + 1 : nullptr;
}

uint8_t* skip_variable_reference(uint8_t* text) {
    uint8_t* start = skip_spaces(text);
    uint8_t* p = start;
    while (is_name_char(*p)) ++p;
    if (is_suffix(*p)) ++p;
    if (p - start > MAX_NAME_LENGTH) signal_error("Variable name too long");
    uint8_t* bracket = skip_spaces(p);
    if (*bracket != '(') return p;
    // The name, suffix, spaces and the bracket itself share the same limit.
    if (bracket + 1 - start > MAX_NAME_LENGTH) signal_error("Variable name too long");
    uint8_t* end = after_list(bracket);
    if (!end) signal_error("Expected closing bracket");
    return end;
}
