// OPTION: one setting per statement.  The first word picks the setting, the
// second (where there is one) its value; each is matched as a whole word in
// any letter case, and the first match wins.  Nothing after the word that
// decides is looked at.  A statement that matches no row changes nothing.
#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing.h"
#include "expr/expr.h"
#include "vars/vars.h"

namespace {

struct Choice {
    const char* word;
    int value;
};

constexpr Choice default_types[] = {
    {"INTEGER", TYPE_INTEGER}, {"FLOAT", TYPE_FLOAT}, {"STRING", TYPE_STRING}, {"NONE", 0}, {nullptr, 0}};
constexpr Choice letter_cases[] = {
    {"LOWER", CASE_LOWER}, {"UPPER", CASE_UPPER}, {"TITLE", CASE_AS_TABLE}, {nullptr, 0}};
constexpr Choice tab_widths[] = {{"2", 2}, {"4", 4}, {"8", 8}, {nullptr, 0}};

// The value of the first word of `choices` that stands at p; "Option" when
// none does.
int choose(uint8_t* p, const Choice* choices) {
    for (const Choice* c = choices; c->word; ++c)
        if (match_word(p, c->word)) return c->value;
    signal_error("Option");
}

// The array base cannot change under arrays already laid out with the old one.
void option_base_command(uint8_t* p) {
    if (option.dim_used) signal_error("Must be before DIM or LOCAL");
    option.base = get_integer_in_range(p, 0, 1);
}

void option_explicit_command(uint8_t*) { option.must_declare = true; }
void option_default_command(uint8_t* p) { option.default_type = static_cast<uint8_t>(choose(p, default_types)); }
void option_case_command(uint8_t* p) { option.letter_case = choose(p, letter_cases); }
void option_tab_command(uint8_t* p) { tab_width = static_cast<uint8_t>(choose(p, tab_widths)); }

struct OptionRow {
    const char* word;
    void (*apply)(uint8_t* after_word);
};

constexpr OptionRow option_rows[] = {
    {"BASE", option_base_command},       {"EXPLICIT", option_explicit_command},
    {"DEFAULT", option_default_command}, {"CASE", option_case_command},
    {"TAB", option_tab_command},
};

}  // namespace

void cmd_option() {
    for (const OptionRow& row : option_rows) {
        if (uint8_t* rest = match_word(running.arguments, row.word)) {
            row.apply(rest);
            return;
        }
    }
    signal_error("Option");
}
