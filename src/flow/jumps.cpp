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
// `end`, when not null, is where the target's text ends.
static uint8_t* label_spelled_as_keyword(const uint8_t* text, const uint8_t* end) {
    const KeywordEntry* row = token_row(*text);
    if (!row) return nullptr;
    const uint8_t* rest = text + 1;
    while (rest != end && *rest == ' ') ++rest;
    if (rest != end && *rest != 0 && *rest != '\'') return nullptr;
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

// Where a label named in the stored program leads, while the program is the
// same: a GOSUB in a loop would otherwise hash and compare its name each time.
// A line number is an expression, which is evaluated every time.
namespace {
struct LabelJump {
    const uint8_t* text;
    unsigned program;
    uint8_t* line;
};
constexpr unsigned LABEL_JUMPS = 64;  // a power of two
LabelJump label_jumps[LABEL_JUMPS];

uint8_t* remembered(uint8_t* text, uint8_t* line) {
    if (in_program_memory(text)) label_jumps[position_slot(text, LABEL_JUMPS)] = {text, program_generation, line};
    return line;
}

uint8_t* numbered_line(int64_t number) {
    if (number < 0 || number > 0xFFFF) return locate_line_number(-1, true);
    return locate_line_number(static_cast<int>(number), true);
}

// The target read from the text: a label (remembered), or a line number.
[[gnu::noinline]] uint8_t* jump_target_of_text(uint8_t* text) {
    uint8_t* start = skip_spaces(text);
    if (is_name_start(*start)) return remembered(text, locate_label(start));
    if (uint8_t* line = label_spelled_as_keyword(start, nullptr)) return remembered(text, line);
    return numbered_line(get_integer(start));
}

// The same for a target that ends at the span's end.
[[gnu::noinline]] uint8_t* jump_target_of_span(Span target) {
    uint8_t* text = target.start;
    if (is_name_start(target.first())) return remembered(text, locate_label(text));
    if (!target.empty())
        if (uint8_t* line = label_spelled_as_keyword(text, target.end)) return remembered(text, line);
    return numbered_line(get_integer(target));
}

inline const LabelJump* remembered_jump(const uint8_t* text) {
    const LabelJump& jump = label_jumps[position_slot(text, LABEL_JUMPS)];
    return jump.text == text && jump.program == program_generation ? &jump : nullptr;
}
}  // namespace

uint8_t* find_jump_target(uint8_t* text) {
    if (const LabelJump* jump = remembered_jump(text)) [[likely]] return jump->line;
    return jump_target_of_text(text);
}

uint8_t* find_jump_target(Span target) {
    if (const LabelJump* jump = remembered_jump(target.start)) [[likely]] return jump->line;
    return jump_target_of_span(target);
}

void cmd_goto() { go_to(find_jump_target(running.arguments)); }
