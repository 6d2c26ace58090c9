// Jump targets and GOTO, and the positions a jump or a skip lands on.
#include "core/engine.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"

uint8_t* find_jump_target(uint8_t* text) {
    text = skip_spaces(text);
    if (is_name_start(*text)) return locate_label(text);
    int64_t number = get_integer(text);
    if (number < 0 || number > 0xFFFF) return locate_line_number(-1, true);
    return locate_line_number(static_cast<int>(number), true);
}

void cmd_goto() { next_statement = find_jump_target(statement_arguments); }

uint8_t* statement_end(uint8_t* p) {
    while (*p) ++p;
    return p;
}

uint8_t* rest_of_line_skipped(uint8_t* p) {
    p = statement_end(p);
    while (p[1] != MARK_LINE_START && p[1] != 0) p = statement_end(p + 1);
    return p[1] == MARK_LINE_START ? p + 1 : p;
}
