// The string built-in functions, the console values Pos, Tab( and Inkey$,
// ZV.Ver and Eval(.  Each reads its argument text from regs.func_args and
// leaves its result in regs; a string result is built in a fresh temporary
// block, so it never aliases a variable's storage.
#include <cstring>

#include "console/console.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "core/version.h"
#include "expr/expr.h"
#include "memory/memory.h"

namespace {

// ZV.Ver is read from the same text the banner shows.
constexpr const char* VERSION_TEXT = ZORVAN_VERSION;

// Eval puts "r=" in front of its text, and the whole must fit InputBuffer.
constexpr char EVAL_PREFIX[] = "r=";
constexpr int EVAL_PREFIX_LENGTH = 2;
constexpr int EVAL_TEXT_MAX = MAX_LINE_LENGTH - EVAL_PREFIX_LENGTH;

// Cuts the argument text at commas where it stands; more than `max_entries`
// is "Syntax".
void split_at_commas(SpanList* list, int max_entries) { split_function_spans(*list, max_entries); }

void return_empty() { new_result_string(0); }

void return_repeated(uint8_t c, int count) {
    uint8_t* s = new_result_string(count);
    std::memset(s + 1, c, static_cast<size_t>(count));
}


// Value functions (apply_to_argument) of one string or one count.
// Only the ASCII letters change; bytes of 0x80 and above stay.
template <char from_first, char from_last, int shift>
void case_mapped(Value* v) {
    const CountedString* source = v->s;
    uint8_t* s = new_result_string(source[0]);
    for (int k = 1; k <= source[0]; k++) {
        uint8_t c = source[k];
        s[k] = (c >= from_first && c <= from_last) ? static_cast<uint8_t>(c + shift) : c;
    }
    v->s = s;
    v->type = TYPE_STRING;
}

void spaces(Value* v) {
    const int count = integer_in_range(v->i, 0, 255);
    uint8_t* s = new_result_string(count);
    std::memset(s + 1, ' ', static_cast<size_t>(count));
    v->s = s;
    v->type = TYPE_STRING;
}

// Needles are mostly a few bytes long, too short for a library call to pay.
bool same_bytes(const uint8_t* a, const uint8_t* b, int n) {
    if (n > 8) return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
    for (int k = 0; k < n; ++k)
        if (a[k] != b[k]) return false;
    return true;
}

// First position from `start` at which `needle` occurs in `hay`, or 0.  Only
// the places where the needle's first byte occurs are compared.
int find_from(int start, const CountedString* hay, const CountedString* needle) {
    int hay_length = hay[0], needle_length = needle[0];
    int last_start = hay_length - needle_length + 1;
    if (needle_length == 0 || start - 1 > last_start) return 0;
    const uint8_t first = needle[1];
    const uint8_t* p = hay + start;
    const uint8_t* last = hay + last_start;  // the last position a match may begin at
    while (p <= last) {
        p = static_cast<const uint8_t*>(std::memchr(p, first, static_cast<size_t>(last - p + 1)));
        if (!p) return 0;
        if (same_bytes(p + 1, needle + 2, needle_length - 1)) return static_cast<int>(p - hay);
        ++p;
    }
    return 0;
}

// Reads the decimal number at *p and moves past it; -1 when there is none.
int read_version_part(const char** p) {
    if (!is_digit(**p)) return -1;
    int value = 0;
    for (; is_digit(**p); ++*p) value = value * 10 + (**p - '0');
    return value;
}

}  // namespace

// Value functions (apply_to_argument) of one string or one code.
namespace {

void asc_of(Value* v) {
    const CountedString* s = v->s;
    v->i = s[0] == 0 ? 0 : s[1];
    v->type = TYPE_INTEGER;
}

void chr_of(Value* v) {
    const uint8_t code = static_cast<uint8_t>(integer_in_range(v->i, 0, 255));
    uint8_t* s = new_result_string(1);
    s[1] = code;
    v->s = s;
    v->type = TYPE_STRING;
}

void len_of(Value* v) {
    v->i = v->s[0];
    v->type = TYPE_INTEGER;
}

}  // namespace

void fn_asc() { apply_to_argument(TYPE_STRING, asc_of); }
void fn_chr_s() { apply_to_argument(TYPE_INTEGER, chr_of); }
void fn_len() { apply_to_argument(TYPE_STRING, len_of); }

void fn_left_s() {
    FunctionArguments a;
    read_function_arguments(a, 3);
    if (a.count != 3) signal_error("Argument count");
    const CountedString* s = string_argument(a, 0);
    int n = integer_argument_in_range(a, 2, 0, 255);
    return_chars(s + 1, n < s[0] ? n : s[0]);
}

void fn_right_s() {
    FunctionArguments a;
    read_function_arguments(a, 3);
    if (a.count != 3) signal_error("Argument count");
    const CountedString* s = string_argument(a, 0);
    int n = integer_argument_in_range(a, 2, 0, 255);
    if (n > s[0]) n = s[0];
    return_chars(s + 1 + s[0] - n, n);
}

// The length is read first.
void fn_mid_s() {
    FunctionArguments a;
    read_function_arguments(a, 5);
    if (a.count != 3 && a.count != 5) signal_error("Argument count");
    int n = a.count == 5 ? integer_argument_in_range(a, 4, 0, 255) : 255;
    const CountedString* s = string_argument(a, 0);
    int start = integer_argument_in_range(a, 2, 1, 255);
    int length = s[0];
    if (length < start || n == 0) return return_empty();
    int available = length - start + 1;
    return_chars(s + start, n < available ? n : available);
}

void fn_instr() {
    FunctionArguments a;
    read_function_arguments(a, 5);
    if (a.count != 3 && a.count != 5) signal_error("Argument count");
    int start = 1;
    int first = 0;  // the entry of the text searched
    if (a.count == 5) {
        start = integer_argument_in_range(a, 0, 1, 256);
        first = 2;
    }
    const CountedString* hay = string_argument(a, first);
    const CountedString* needle = string_argument(a, first + 2);
    return_integer(find_from(start, hay, needle));
}

void fn_space_s() { apply_to_argument(TYPE_INTEGER, spaces); }
void fn_spc() { apply_to_argument(TYPE_INTEGER, spaces); }

void fn_string_s() {
    SpanList list;
    split_at_commas(&list, 3);
    if (list.count != 3) signal_error("Syntax");
    int n = get_integer_in_range(list.entry[0], 0, 255);
    const Span second = list.entry[2];
    uint8_t c;
    // Only text that starts with a digit counts as a code; anything else,
    // even a numeric variable, must be a string.
    if (is_digit(second.first())) {
        c = static_cast<uint8_t>(get_integer_in_range(second, 0, 255));
    } else {
        const CountedString* s = get_string(second);
        if (s[0] == 0) signal_error("Zero length argument");
        c = s[1];
    }
    return_repeated(c, n);
}

void fn_ucase_s() { apply_to_argument(TYPE_STRING, case_mapped<'a', 'z', 'A' - 'a'>); }
void fn_lcase_s() { apply_to_argument(TYPE_STRING, case_mapped<'A', 'Z', 'a' - 'A'>); }

// a.b.c is a + b / 100 + c / 10000; whatever follows the third number is
// not part of the value.
void fn_zv_ver() {
    const char* p = VERSION_TEXT;
    double parts[3] = {0, 0, 0};
    for (int k = 0; k < 3; k++) {
        if (k > 0) {
            if (*p != '.') break;
            ++p;
        }
        int value = read_version_part(&p);
        if (value < 0) break;
        parts[k] = value;
    }
    return_float(parts[0] + parts[1] / 100 + parts[2] / 10000);
}

void fn_pos() { return_integer(console_column); }

// Tab only builds the text; printing it is what moves the cursor.
void fn_tab() {
    int column = function_argument_in_range(1, 255);
    int current = console_column;
    if (column >= current) return return_repeated(' ', column - current);
    // Back to a new line: CR, LF, then up to the column.  From far right of
    // column 255 the full text would be 256 characters, which no string holds.
    uint8_t* s = new_result_string(2 + column - 1);
    s[1] = '\r';
    s[2] = '\n';
    std::memset(s + 3, ' ', static_cast<size_t>(column - 1));
}

void fn_inkey_s() {
    int key = console_poll_key();
    if (key < 0) return return_empty();
    return_repeated(static_cast<uint8_t>(key), 1);
}

// The text becomes the right-hand side of an assignment typed at the prompt,
// so its keywords tokenise as functions and operators.  TokenBuffer may hold
// the very statement that is running (a line typed at the prompt), and an
// outer Eval may be part-way through its own text, so the tokenised
// expression is copied out and both buffers are put back before anything is
// evaluated: an error inside the text then leaves them intact without any
// clean-up.
void fn_eval() {
    const CountedString* source = string_function_argument();
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(source + 1, 0, source[0]));
    int length = end ? static_cast<int>(end - (source + 1)) : source[0];
    if (length > EVAL_TEXT_MAX) signal_error("String too long");

    uint8_t saved_tokens[TOKEN_BUFFER_SIZE];
    uint8_t saved_input[INPUT_BUFFER_SIZE];
    std::memcpy(saved_tokens, TokenBuffer, sizeof saved_tokens);
    std::memcpy(saved_input, InputBuffer, sizeof saved_input);

    std::memcpy(InputBuffer, EVAL_PREFIX, EVAL_PREFIX_LENGTH);
    std::memcpy(InputBuffer + EVAL_PREFIX_LENGTH, source + 1, static_cast<size_t>(length));
    InputBuffer[EVAL_PREFIX_LENGTH + length] = 0;
    encode_line(EncodeMode::immediate);

    // The prefix became Let, r and "=".  A text beginning with '<' or '>'
    // would fuse with the "=" into a comparison token; that is no expression.
    bool prefix_intact = TokenBuffer[2] == codes.equals;
    uint8_t expression[TOKEN_BUFFER_SIZE];
    std::memcpy(expression, TokenBuffer + 3, TOKEN_BUFFER_SIZE - 3);

    std::memcpy(TokenBuffer, saved_tokens, sizeof saved_tokens);
    std::memcpy(InputBuffer, saved_input, sizeof saved_input);
    if (!prefix_intact) signal_error("Syntax");

    Value v{0, 0, nullptr, 0};
    uint8_t* stop = evaluate_expression(expression, v, false);
    // The whole text is one expression: a top-level ',' or ')' ends it early.
    if (*stop == ',' || *stop == ')') signal_error("Expression syntax");

    if (v.type == TYPE_STRING) {
        uint8_t* copy = alloc_temp_string();
        copy_counted_string(copy, v.s);
        return_string(copy);
    } else if (v.type == TYPE_FLOAT) {
        return_float(v.f);
    } else {
        return_integer(v.i);
    }
}
