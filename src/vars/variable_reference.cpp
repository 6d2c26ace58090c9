// Finding where a variable reference ends without evaluating it: the implied
// LET check, LET and the declarations need the name and its bracket list as a
// unit before they look at what follows.
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "vars/name_scan.h"
#include "vars/vars.h"

uint8_t* find_list_end(uint8_t* open) {
    int depth = 0;
    bool quoted = false;
    for (uint8_t* p = open; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            const KeywordEntry* row = token_row(*p);
            if (*p == '(' || (row && (row->type & KIND_FUNCTION))) ++depth;
            else if (*p == ')') --depth;
        }
        if (depth == 0) return p + 1;
    }
    return nullptr;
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
    uint8_t* end = find_list_end(bracket);
    if (!end) signal_error("Expected closing bracket");
    return end;
}
