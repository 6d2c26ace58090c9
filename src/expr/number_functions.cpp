// The built-in functions that turn numbers into text and back: Str$, Hex$,
// Oct$, Bin$ and Val.  Each reads its argument text from regs.func_args and
// leaves its result in regs, like every function handler.
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "expr/expr.h"
#include "memory/memory.h"

namespace {

// Str$ of a huge value in fixed form can run past 256 bytes before it is
// refused as too long (see format_float).
constexpr int TEXT_BUFFER_SIZE = 512;

// An argument that is not there: reading it raises the evaluator's "Syntax".
uint8_t missing_text[1] = {0};
const Span missing_argument{missing_text, missing_text};


// Hex$, Oct$ and Bin$: the 64-bit pattern, zero-filled to the width, never cut.
void based_text(int base) {
    FunctionArguments a;
    read_function_arguments(a, 3);
    const int count = a.count;
    int64_t value = count > 0 ? typed_argument(a, 0, TYPE_INTEGER).i : get_integer(missing_argument);
    int width = 1;
    // A trailing comma leaves the width out: that is a syntax error, not the default.
    if (count > 1)
        width = count > 2 ? integer_argument_in_range(a, 2, 0, 255) : get_integer_in_range(missing_argument, 0, 255);
    char out[TEXT_BUFFER_SIZE];
    format_integer(out, value, '0', width, base);
    return_text(out);
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits after "&H", "&O" or "&B" shifted in like a based literal: bits
// that fall off the top are lost without complaint.  Any other letter gives 0.
int64_t based_value(const char* p) {
    int shift;
    switch (*p) {
        case 'H': case 'h': shift = 4; break;
        case 'O': case 'o': shift = 3; break;
        case 'B': case 'b': shift = 1; break;
        default: return 0;
    }
    uint64_t value = 0;
    for (++p;; ++p) {
        int digit;
        if (is_digit(*p))
            digit = *p - '0';
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else
            break;
        if (digit >= (1 << shift)) break;
        value = (value << shift) | static_cast<uint64_t>(digit);
    }
    return static_cast<int64_t>(value);
}

// A decimal integer prefix (white space, sign, digits), saturating at the
// 64-bit limits.  Returns the characters used, 0 when there is no number.
size_t scan_integer(const char* text, int64_t* result) {
    const char* p = text;
    while (is_space(*p)) p++;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') p++;
    *result = 0;
    if (!is_digit(*p)) return 0;
    uint64_t limit = negative ? 9223372036854775808u : 9223372036854775807u;
    uint64_t magnitude = 0;
    for (; is_digit(*p); p++) {
        uint64_t digit = static_cast<uint64_t>(*p - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    *result = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    return static_cast<size_t>(p - text);
}

// The length of a decimal float prefix: white space, sign, digits with an
// optional point (at least one digit in all), then an exponent if it has
// digits.  Hexadecimal floats and the words inf and nan are not numbers here.
size_t scan_float_length(const char* text) {
    const char* p = text;
    while (is_space(*p)) p++;
    if (*p == '+' || *p == '-') p++;
    int digits = 0;
    for (; is_digit(*p); p++) digits++;
    if (*p == '.')
        for (p++; is_digit(*p); p++) digits++;
    if (digits == 0) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') q++;
        if (is_digit(*q)) {
            while (is_digit(*q)) q++;
            p = q;
        }
    }
    return static_cast<size_t>(p - text);
}

}  // namespace

uint8_t text_to_number(const char* text, double* f, int64_t* i) {
    if (text[0] == '&') {
        *i = based_value(text + 1);
        return TYPE_INTEGER;
    }
    size_t integer_length = scan_integer(text, i);
    if (scan_float_length(text) > integer_length) {
        // The prefix is plain decimal, which reads the same in the C locale
        // the interpreter runs in; strtod rounds it to the nearest double
        // (beyond the range: an infinity).
        *f = std::strtod(text, nullptr);
        return TYPE_FLOAT;
    }
    return TYPE_INTEGER;
}

void fn_str_s() {
    FunctionArguments a;
    read_function_arguments(a, 7);
    const int count = a.count;
    if (count % 2 == 0) signal_error("Syntax");

    const Value v = typed_argument(a, 0, 0);
    if (v.type == TYPE_STRING) signal_error("Expected a number");

    int width = count >= 3 ? integer_argument_in_range(a, 2, -128, 128) : 0;
    int decimals = count >= 5 ? integer_argument_in_range(a, 4, -20, 20) : AUTO_DECIMALS;
    char fill = ' ';
    if (count >= 7) {
        const CountedString* fill_text = string_argument(a, 6);
        if (fill_text[0] == 0) signal_error("Zero length argument");
        fill = static_cast<char>(fill_text[1] & 0x7F);
    }

    char out[TEXT_BUFFER_SIZE];
    if (v.type == TYPE_FLOAT) {
        format_float(out, v.f, width, decimals, fill);
    } else if (decimals < 0) {
        format_float(out, static_cast<double>(v.i), width, decimals, fill);
    } else {
        format_integer(out, v.i, static_cast<int8_t>(fill), width, 10);
        if (decimals != AUTO_DECIMALS && decimals != 0) {
            char* end = out + std::strlen(out);
            *end++ = '.';
            std::memset(end, '0', static_cast<size_t>(decimals));
            end[decimals] = 0;
        }
    }
    return_text(out);
}

void fn_hex_s() { based_text(16); }
void fn_oct_s() { based_text(8); }
void fn_bin_s() { based_text(2); }

void fn_val() {
    char* text = zstring_function_argument();
    double f = 0;
    int64_t i = 0;
    regs.result_type = text_to_number(text, &f, &i);
    if (regs.result_type == TYPE_FLOAT)
        regs.result_float = f;
    else
        regs.result_integer = i;
}
