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
    FunctionArguments a;
    read_function_arguments(a, MAX_LIST_ENTRIES);
    const int count = a.count;
    if (count % 2 == 0) signal_error("Syntax");
    double result = typed_argument(a, 0, TYPE_FLOAT).f;
    for (int k = 2; k < count; k += 2) {
        double x = typed_argument(a, k, TYPE_FLOAT).f;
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

namespace {

// Each function of one number is a value function (apply_to_argument): its
// argument arrives in v as float_function_argument or
// integer_function_argument would give it.
void set_float(Value* v, double x) {
    v->f = x;
    v->type = TYPE_FLOAT;
}
void set_integer(Value* v, int64_t n) {
    v->i = n;
    v->type = TYPE_INTEGER;
}

// Any type: a float must not pass through an integer.
void abs_of(Value* v) {
    if (v->type == TYPE_STRING) signal_error("Expected a number");
    if (v->type == TYPE_FLOAT) return set_float(v, std::fabs(v->f));
    // Two's complement: the most negative value stays as it is.
    uint64_t magnitude = v->i < 0 ? 0 - static_cast<uint64_t>(v->i) : static_cast<uint64_t>(v->i);
    set_integer(v, static_cast<int64_t>(magnitude));
}

void cint_of(Value* v) { set_integer(v, v->i); }

void int_of(Value* v) {
    if (!fits_integer(v->f)) signal_error("Number too large");
    set_integer(v, static_cast<int64_t>(std::floor(v->f)));
}

void fix_of(Value* v) {
    if (!fits_integer(v->f)) signal_error("Number too large");
    set_integer(v, static_cast<int64_t>(std::trunc(v->f)));
}

void sgn_of(Value* v) { set_integer(v, v->f > 0 ? 1 : v->f < 0 ? -1 : 0); }
void sin_of(Value* v) { set_float(v, std::sin(v->f)); }
void cos_of(Value* v) { set_float(v, std::cos(v->f)); }
void tan_of(Value* v) { set_float(v, std::tan(v->f)); }
void atn_of(Value* v) { set_float(v, std::atan(v->f)); }
void exp_of(Value* v) { set_float(v, std::exp(v->f)); }

void log_of(Value* v) {
    const double x = v->f;
    if (x == 0) signal_error("Divide by zero");
    if (x < 0) signal_error("Negative argument");
    set_float(v, std::log(x));
}

void sqr_of(Value* v) {
    const double x = v->f;
    if (x < 0) signal_error("Negative argument");  // -0.0 is not below zero
    set_float(v, std::sqrt(x));
}

void asin_of(Value* v) {
    const double x = checked_unit(v->f);
    if (x == 1.0) return set_float(v, HALF_PI);
    if (x == -1.0) return set_float(v, -HALF_PI);
    set_float(v, half_angle_arcsine(x));
}

void acos_of(Value* v) {
    const double x = checked_unit(v->f);
    if (x == 1.0) return set_float(v, 0.0);
    if (x == -1.0) return set_float(v, PI);
    set_float(v, HALF_PI - half_angle_arcsine(x));
}

void deg_of(Value* v) { set_float(v, v->f * DEGREES_PER_RADIAN); }
void rad_of(Value* v) { set_float(v, v->f / DEGREES_PER_RADIAN); }

}  // namespace

void fn_abs() { apply_to_argument(0, abs_of); }
void fn_cint() { apply_to_argument(TYPE_INTEGER, cint_of); }
void fn_int() { apply_to_argument(TYPE_FLOAT, int_of); }
void fn_fix() { apply_to_argument(TYPE_FLOAT, fix_of); }
void fn_sgn() { apply_to_argument(TYPE_FLOAT, sgn_of); }
void fn_sin() { apply_to_argument(TYPE_FLOAT, sin_of); }
void fn_cos() { apply_to_argument(TYPE_FLOAT, cos_of); }
void fn_tan() { apply_to_argument(TYPE_FLOAT, tan_of); }
void fn_atn() { apply_to_argument(TYPE_FLOAT, atn_of); }
void fn_exp() { apply_to_argument(TYPE_FLOAT, exp_of); }
void fn_log() { apply_to_argument(TYPE_FLOAT, log_of); }
void fn_sqr() { apply_to_argument(TYPE_FLOAT, sqr_of); }
void fn_asin() { apply_to_argument(TYPE_FLOAT, asin_of); }
void fn_acos() { apply_to_argument(TYPE_FLOAT, acos_of); }
void fn_deg() { apply_to_argument(TYPE_FLOAT, deg_of); }
void fn_rad() { apply_to_argument(TYPE_FLOAT, rad_of); }
void fn_pi() { return_float(PI); }

void fn_max() { extreme_of_list(true); }
void fn_min() { extreme_of_list(false); }
