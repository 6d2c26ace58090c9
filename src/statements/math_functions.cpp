// The numeric built-in functions.  Each reads its argument text from
// regs.func_args and leaves a float or an integer in regs.  The random
// generator lives here too, because RANDOMIZE and start-up only reseed it.
#include <cmath>
#include <cstdint>

#include "core/errors.h"
#include "expr/expr.h"
#include "statements/statements.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double HALF_PI = 1.5707963267948966;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
// Dividing the 15-bit draw by slightly more than 32767 keeps Rnd below 1.
constexpr double RND_DIVISOR = 32767.032767;

// The generator must be exactly this one: programs rely on a seed giving the
// same sequence every time.
uint32_t random_seed = 0;

// Max and Min take at most 99 entries.
constexpr int MAX_LIST_ENTRIES = 99;

// -2^63 <= x < 2^63; a NaN fails as well.
bool fits_integer(double x) { return x >= -9223372036854775808.0 && x < 9223372036854775808.0; }


double float_argument() { return float_function_argument(); }

// ASin and ACos share their bounds; the half-angle form keeps full precision
// near the ends of the range, where a direct arc sine loses digits.
double checked_unit(double x) {
    if (!(x >= -1.0 && x <= 1.0)) signal_error("Number out of bounds");
    return x;
}
double half_angle_arcsine(double x) { return 2.0 * std::atan(x / (1.0 + std::sqrt(1.0 - x * x))); }

// A later argument replaces the result only when strictly beyond it, so the
// scan keeps the earliest of equal values.
void extreme_of_list(bool want_max) {
    SpanList list;
    split_function_spans(list, MAX_LIST_ENTRIES);
    const Span* args = list.entry;
    const int count = list.count;
    if (count % 2 == 0) signal_error("Syntax");
    double result = get_float(args[0]);
    for (int k = 2; k < count; k += 2) {
        double x = get_float(args[k]);
        if (want_max ? x > result : x < result) result = x;
    }
    return_float(result);
}

}  // namespace

void seed_random(int64_t seed) { random_seed = static_cast<uint32_t>(seed); }

void fn_rnd() {
    random_seed = random_seed * 1103515245u + 12345u;
    int draw = static_cast<int>((random_seed >> 16) & 0x7FFF);
    return_float(draw / RND_DIVISOR);
}

// The bracketed form never looks at its argument text.
void fn_rnd_args() { fn_rnd(); }

void fn_abs() {
    const Value v = function_argument(0);  // any type: a float must not pass through an integer
    if (v.type == TYPE_STRING) signal_error("Expected a number");
    if (v.type == TYPE_FLOAT) return return_float(std::fabs(v.f));
    // Two's complement: the most negative value stays as it is.
    uint64_t magnitude = v.i < 0 ? 0 - static_cast<uint64_t>(v.i) : static_cast<uint64_t>(v.i);
    return_integer(static_cast<int64_t>(magnitude));
}

void fn_cint() { return_integer(integer_function_argument()); }

void fn_int() {
    double x = float_argument();
    if (!fits_integer(x)) signal_error("Number too large");
    return_integer(static_cast<int64_t>(std::floor(x)));
}

void fn_fix() {
    double x = float_argument();
    if (!fits_integer(x)) signal_error("Number too large");
    return_integer(static_cast<int64_t>(std::trunc(x)));
}

void fn_sgn() {
    double x = float_argument();
    return_integer(x > 0 ? 1 : x < 0 ? -1 : 0);
}

void fn_sin() { return_float(std::sin(float_argument())); }
void fn_cos() { return_float(std::cos(float_argument())); }
void fn_tan() { return_float(std::tan(float_argument())); }
void fn_atn() { return_float(std::atan(float_argument())); }
void fn_exp() { return_float(std::exp(float_argument())); }

void fn_log() {
    double x = float_argument();
    if (x == 0) signal_error("Divide by zero");
    if (x < 0) signal_error("Negative argument");
    return_float(std::log(x));
}

void fn_sqr() {
    double x = float_argument();
    if (x < 0) signal_error("Negative argument");  // -0.0 is not below zero
    return_float(std::sqrt(x));
}

void fn_asin() {
    double x = checked_unit(float_argument());
    if (x == 1.0) return return_float(HALF_PI);
    if (x == -1.0) return return_float(-HALF_PI);
    return_float(half_angle_arcsine(x));
}

void fn_acos() {
    double x = checked_unit(float_argument());
    if (x == 1.0) return return_float(0.0);
    if (x == -1.0) return return_float(PI);
    return_float(HALF_PI - half_angle_arcsine(x));
}

void fn_deg() { return_float(float_argument() * DEGREES_PER_RADIAN); }
void fn_rad() { return_float(float_argument() / DEGREES_PER_RADIAN); }
void fn_pi() { return_float(PI); }

void fn_max() { extreme_of_list(true); }
void fn_min() { extreme_of_list(false); }
