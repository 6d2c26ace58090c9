// The editor's colours: the seven settings with ZVCOLOURS over them, and the
// state machine that picks a colour before each character of a drawn line.
#include <cstdlib>

#include "core/keywords.h"
#include "core/tokens.h"
#include "editor/edit_internal.h"

EditorColours editor_colours = {15, 0, 14, 11, 10, 15, 5};

namespace {

constexpr int COLOUR_VALUES = 7;

// Digits after blanks; conversion stops at anything else, no digits give 0.
int colour_value(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    int v = 0;
    for (; p < end && is_digit(*p) && v < 100000; ++p) v = v * 10 + (*p - '0');
    return v;
}

}  // namespace

// Seven values and six commas, or the variable is ignored.  Commas inside a
// quoted stretch or brackets do not count, as in any argument list.  The
// values stay in force for later EDITs.
void read_zvcolours() {
    const char* setting = std::getenv("ZVCOLOURS");
    if (!setting) return;
    const char* starts[COLOUR_VALUES + 1];
    const char* ends[COLOUR_VALUES + 1];
    int fields = 0, depth = 0;
    bool quoted = false;
    starts[0] = setting;
    const char* p = setting;
    for (; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        if (quoted) continue;
        if (*p == '(') ++depth;
        if (*p == ')' && depth > 0) --depth;
        if (*p != ',' || depth > 0) continue;
        if (fields == COLOUR_VALUES) return;
        ends[fields++] = p;
        starts[fields] = p + 1;
    }
    ends[fields++] = p;
    if (fields != COLOUR_VALUES) return;
    int v[COLOUR_VALUES];
    for (int i = 0; i < COLOUR_VALUES; ++i) v[i] = colour_value(starts[i], ends[i]);
    editor_colours = EditorColours{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

namespace {

const char* const OptionWordList[] = {"BASE", "EXPLICIT", "DEFAULT", "BREAK", "AUTORUN", "BAUDRATE", "DISPLAY"};
const char* const ExtraKeywordList[] = {"SELECT", "INTEGER", "FLOAT", "STRING", "DISPLAY",
                                        "SDCARD", "OUTPUT", "APPEND", "WRITE", "SLAVE"};

struct ColourState {
    bool in_word, in_comment, in_keyword, in_string, in_number;
    int option_word;  // -1 for none
};
ColourState state{false, false, false, false, false, -1};

void set_colour(int foreground) { edit_colour(foreground, editor_colours.background); }

bool is_hex_digit(int c) { return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
int upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// Eight hexadecimal digits followed by a space, an apostrophe or the line's
// end (a number written without its &H).
bool eight_hex_digits(const char* line, int n, int p) {
    if (p + 8 > n) return false;
    for (int i = 0; i < 8; ++i)
        if (!is_hex_digit(static_cast<uint8_t>(line[p + i]))) return false;
    return p + 8 == n || line[p + 8] == ' ' || line[p + 8] == '\'';
}

bool number_starts(const char* line, int n, int p) {
    int c = static_cast<uint8_t>(line[p]);
    if (is_digit(c) || c == '&') return true;
    if ((c == '+' || c == '-' || c == '.') && p + 1 < n && is_digit(static_cast<uint8_t>(line[p + 1]))) return true;
    return eight_hex_digits(line, n, p);
}

bool number_continues(int c) {
    int u = upper(c);
    return is_digit(c) || (u >= 'A' && u <= 'F') || u == 'O' || u == 'H' || c == '.';
}

void start_keyword(int colour) {
    set_colour(colour);
    state.in_keyword = true;
}

// Rule 8: a word starts here; the first keyword list that knows it wins.
// The line ends in its LF or the text's zero byte, so a match may look one
// character past its end.
bool colour_word(const char* line, int n, int p) {
    const char* text = line + p;
    for (int row = 0; row < COMMAND_ROWS; ++row) {
        const char* name = CommandTable[row].name;
        if (!*name || !keyword_matches(text, name)) continue;
        if (TOKEN_BASE + row == codes.cmd_rem) {
            set_colour(editor_colours.comment);
            state.in_comment = true;
            return true;
        }
        start_keyword(editor_colours.keyword);
        if (keyword_equal(name, "Option")) {
            int q = p;
            while (q < n && (is_letter(static_cast<uint8_t>(line[q])) || is_digit(static_cast<uint8_t>(line[q])))) ++q;
            while (q < n && line[q] == ' ') ++q;
            state.option_word = q;
        }
        return true;
    }
    for (int row = 0; row < TOKEN_ROWS; ++row) {
        const char* name = TokenTable[row].name;
        if (!*name || !keyword_matches(text, name)) continue;
        start_keyword(editor_colours.keyword);
        return true;
    }
    if (state.option_word >= 0 && p == state.option_word) {
        for (const char* w : OptionWordList) {
            if (!keyword_matches(text, w)) continue;
            start_keyword(editor_colours.keyword);
            return true;
        }
    }
    if (state.option_word >= 0 && p >= state.option_word) state.option_word = -1;
    for (const char* w : ExtraKeywordList) {
        if (!keyword_matches(text, w)) continue;
        start_keyword(editor_colours.keyword);
        return true;
    }
    return false;
}

}  // namespace

bool keyword_matches(const char* text, const char* keyword) {
    const char* t = text;
    for (const char* k = keyword; *k; ++k, ++t) {
        if ((*k == '(' || *k == '$') && *t == *k) return true;
        if (upper(static_cast<uint8_t>(*t)) != upper(static_cast<uint8_t>(*k))) return false;
    }
    return !is_name_char(static_cast<uint8_t>(*t));
}

// The rules in their order; the first that applies ends the call.
void choose_colour(const char* line, int n, int p) {
    int c = static_cast<uint8_t>(line[p]);
    if (c == '\'' && !state.in_string) {
        set_colour(editor_colours.comment);
        state.in_comment = true;
        return;
    }
    if (state.in_comment) return;
    if (c == '"') {
        if (!state.in_string) {
            state.in_string = true;
            set_colour(editor_colours.string);
        } else {
            state.in_string = false;  // the closing quote mark keeps the string colour
        }
        return;
    }
    if (state.in_string) return;
    if (state.in_keyword) {
        if (is_name_char(c) || c == '$') return;
        set_colour(editor_colours.text);
        state.in_keyword = false;
        return;
    }
    if (state.in_number) {
        if (number_continues(c)) return;
        set_colour(editor_colours.text);
        state.in_number = false;
        return;
    }
    if (!state.in_word && number_starts(line, n, p)) {
        set_colour(editor_colours.number);
        state.in_number = true;
        return;
    }
    if (!state.in_word && is_name_start(c) && colour_word(line, n, p)) return;
    if (is_name_char(c)) {
        state.in_word = true;
        return;
    }
    state.in_word = false;
    set_colour(editor_colours.text);
}

void choose_colour_end() {
    state = ColourState{false, false, false, false, false, -1};
    set_colour(editor_colours.text);
}
