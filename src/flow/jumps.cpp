// Jump targets and GOTO.
#include "core/engine.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"

// A label spelled like a built-in value or function (Pi:, Rnd:, ZV.Errno:)
// is stored as a label, but in a jump the tokeniser has put the keyword's
// code where the name was typed.  A target that is such a code alone names
// that label when the program has one; otherwise it is the value, as before.
static uint8_t* label_spelled_as_keyword(const uint8_t* text) {
    const KeywordEntry* row = token_row(*text);
    if (!row) return nullptr;
    const uint8_t* rest = skip_spaces(text + 1);
    if (*rest != 0 && *rest != '\'') return nullptr;
    uint8_t name[MAX_LABEL_LENGTH + 1];
    int n = 0;
    for (const char* k = row->name; *k; ++k) {
        uint8_t c = static_cast<uint8_t>(*k);
        if (n == MAX_LABEL_LENGTH || !is_name_char(c)) return nullptr;
        name[n++] = c;
    }
    name[n] = 0;
    if (n == 0 || !is_name_start(name[0])) return nullptr;
    return find_label(name);
}

uint8_t* find_jump_target(uint8_t* text) {
    text = skip_spaces(text);
    if (is_name_start(*text)) return locate_label(text);
    if (uint8_t* line = label_spelled_as_keyword(text)) return line;
    int64_t number = get_integer(text);
    if (number < 0 || number > 0xFFFF) return locate_line_number(-1, true);
    return locate_line_number(static_cast<int>(number), true);
}

void cmd_goto() { go_to(find_jump_target(running.arguments)); }
