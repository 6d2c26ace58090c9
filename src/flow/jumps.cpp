// Jump targets and GOTO.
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
