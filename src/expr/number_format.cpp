// Numbers to text: the bare digits of an integer in any base, an integer in a
// field with fill and sign rules, and a float in fixed or exponent form.
//
// PRINT formats every number through here, so nothing on these paths
// allocates or consults the locale: the digits are made by hand into the
// caller's buffer.  The float routine keeps the exact double arithmetic of
// its rounding steps (add half a unit, then peel off digits), quirks
// included, because that is what programs see.
#include <cmath>
#include <cstring>

#include "expr/expr.h"

namespace {

const char DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Digits of an unsigned value, most significant first, zero-terminated.
// Returns the end (the terminator).
char* unsigned_digits(char* out, uint64_t value, int base) {
    char reversed[64];
    int count = 0;
    do {
        reversed[count++] = DIGITS[value % static_cast<uint64_t>(base)];
        value /= static_cast<uint64_t>(base);
    } while (value != 0);
    while (count > 0) *out++ = reversed[--count];
    *out = 0;
    return out;
}

// Places `digits` in a field of |width| characters: the fill runs to the
// left of the digits, the sign (if any) sits first with a '0' fill and
// directly before the digits otherwise.  A field too small for the digits
// grows; a sign that finds no fill position grows it by one more.
char* place_in_field(char* out, char sign, const char* digits, int count, int fill, int width) {
    long w = width < 0 ? -static_cast<long>(width) : width;
    long p = w - count;
    if (p > 0)
        std::memset(out, fill, static_cast<size_t>(w));
    else
        p = 0;
    if (sign != 0) {
        if (p == 0) p = 1;
        out[fill == '0' ? 0 : p - 1] = sign;
    }
    std::memcpy(out + p, digits, static_cast<size_t>(count));
    out[p + count] = 0;
    return out + p + count;
}

char* format_integer_at(char* out, int64_t value, int fill, int width, int base) {
    char sign = 0;
    uint64_t magnitude = static_cast<uint64_t>(value);
    // A negative fill is how the float formatter asks for "-0": the sign of
    // a negative value whose integer part rounds to nothing.
    if ((value < 0 && base == 10) || fill < 0) {
        sign = '-';
        magnitude = 0 - magnitude;  // unsigned, so the most negative value survives
        if (fill < 0) fill = -fill;
    } else if (value >= 0 && width < 0 && base == 10) {
        sign = '+';
    }
    char digits[65];
    int count = static_cast<int>(unsigned_digits(digits, magnitude, base) - digits);
    return place_in_field(out, sign, digits, count, fill, width);
}

// The decimal digits of an integral double at or beyond 2^63 in magnitude,
// exactly: the double is spread into a 1024-bit number, which is then cut
// into nine-digit chunks by long division.
int wide_integer_digits(char* out, double integral) {
    int exponent;
    double fraction = std::frexp(std::fabs(integral), &exponent);  // in [0.5, 1)
    uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    int shift = exponent - 53;  // at least 10 here, and at most 971
    uint32_t limbs[32] = {};
    for (int b = 0; b < 53; b++) {
        if ((mantissa >> b) & 1) {
            int pos = b + shift;
            limbs[pos / 32] |= 1u << (pos % 32);
        }
    }
    int top = 32;
    while (top > 0 && limbs[top - 1] == 0) top--;
    char reversed[330];
    int count = 0;
    while (top > 0) {
        uint64_t rest = 0;
        for (int k = top - 1; k >= 0; k--) {
            uint64_t current = (rest << 32) | limbs[k];
            limbs[k] = static_cast<uint32_t>(current / 1000000000u);
            rest = current % 1000000000u;
        }
        while (top > 0 && limbs[top - 1] == 0) top--;
        for (int j = 0; j < 9; j++) {
            reversed[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
    }
    while (count > 1 && reversed[count - 1] == '0') count--;
    for (int k = 0; k < count; k++) out[k] = reversed[count - 1 - k];
    out[count] = 0;
    return count;
}

// The integer part of a value beyond the 64-bit range, in a field with the
// same sign rules as an integer.
char* format_wide_integer_at(char* out, double integral, int fill, int width) {
    char digits[330];
    int count = wide_integer_digits(digits, integral);
    char sign = integral < 0 ? '-' : (width < 0 ? '+' : 0);
    return place_in_field(out, sign, digits, count, fill, width);
}

char* format_fixed_at(char* out, double x, int width, int decimals, int fill, int e) {
    bool drop_trailing_zeros = false;
    if (decimals == AUTO_DECIMALS) {
        // Ten significant digits, less any that would be trailing zeros.
        decimals = 9 - e;
        if (decimals < 0) decimals = 0;
        drop_trailing_zeros = true;
    }
    double half_unit = decimals > 0 ? 0.5 / std::pow(10.0, decimals) : 0.5;
    if (x > 0)
        x = x + half_unit;
    else if (x < 0)
        x = x - half_unit;

    double integral = std::trunc(x);
    char* end;
    if (integral == 0 && x < 0)
        end = format_integer_at(out, 0, -fill, width, 10);
    else if (integral >= -9223372036854775808.0 && integral < 9223372036854775808.0)
        end = format_integer_at(out, static_cast<int64_t>(integral), fill, width, 10);
    else
        end = format_wide_integer_at(out, integral, fill, width);

    if (decimals > 0) {
        x = std::fabs(x);
        *end++ = '.';
        double f = x - std::floor(x);
        for (int k = 0; k < decimals; k++) {
            f = f * 10;
            double digit = std::floor(f);
            f = f - digit;
            *end++ = static_cast<char>('0' + static_cast<int>(digit));
        }
        *end = 0;
        if (drop_trailing_zeros) {
            while (end[-1] == '0') --end;
            if (end[-1] == '.') --end;
            *end = 0;
        }
    }
    return end;
}

// x / 10^e, without letting 10^e sink into the subnormal range, where it
// loses its digits (and for the smallest values becomes zero).
double mantissa_of(double x, int e) {
    if (e < -307) return (x * 1e300) / std::pow(10.0, e + 300);
    return x / std::pow(10.0, e);
}

}  // namespace

void integer_to_text(char* out, int64_t value, int base) {
    uint64_t pattern = static_cast<uint64_t>(value);
    if (base == 10 && value < 0) {
        *out++ = '-';
        pattern = 0 - pattern;
    }
    unsigned_digits(out, pattern, base);
}

void format_integer(char* out, int64_t value, int8_t fill, int width, int base) {
    format_integer_at(out, value, fill, width, base);
}

// Not-a-number and the infinities have no digits to round: they print as
// "nan", "inf" and "-inf" in every form, whatever the width and decimals.
void format_float(char* out, double x, int width, int decimals, char fill) {
    int c = fill & 0x7F;
    if (std::isnan(x)) {
        std::strcpy(out, "nan");
        return;
    }
    if (std::isinf(x)) {
        std::strcpy(out, x < 0 ? "-inf" : "inf");
        return;
    }
    double magnitude = std::fabs(x);
    int e = x == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
    bool exponent_form = decimals < 0 || (decimals == AUTO_DECIMALS && x != 0 &&
                                          (magnitude < 0.0001 || magnitude >= 1000000));
    if (!exponent_form) {
        format_fixed_at(out, x, width, decimals, c, e);
        return;
    }
    int n = decimals == AUTO_DECIMALS ? 9 : (decimals < 0 ? -decimals : decimals);
    // The exponent stays as found even when rounding carries the mantissa
    // to 10 (9.99999999999E10 shows as 10.000000000e+10).
    char* end = format_fixed_at(out, mantissa_of(x, e), width, n, c, 0);
    *end++ = 'e';
    *end++ = e < 0 ? '-' : '+';
    int a = e < 0 ? -e : e;
    if (a < 10) *end++ = '0';
    unsigned_digits(end, static_cast<uint64_t>(a), 10);
}
