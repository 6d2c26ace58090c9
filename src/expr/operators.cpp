// The infix operators.  The evaluator has already checked and promoted the
// operands, so each handler only looks at regs.result_type to tell which pair
// of operand slots is meaningful, and leaves its result and type in regs.
//
// Integer arithmetic wraps modulo 2^64: it is done on unsigned values, where
// wrapping is defined, and converted back.
#include <cerrno>
#include <cmath>
#include <cstdint>

#include "core/errors.h"
#include "expr/expr.h"
#include "memory/memory.h"

static inline int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }
static inline uint64_t bits(int64_t v) { return static_cast<uint64_t>(v); }

static bool operands_are_integers() { return regs.result_type == TYPE_INTEGER; }

// Repeated squaring: the same result as `exponent` wrapping multiplications,
// without a running time that grows with the exponent.
static int64_t integer_power(int64_t base, int64_t exponent) {
    uint64_t result = 1, factor = bits(base), e = bits(exponent);
    while (e) {
        if (e & 1) result *= factor;
        factor *= factor;
        e >>= 1;
    }
    return wrap(result);
}

void op_power() {
    errno = 0;
    if (!operands_are_integers()) return_float(std::pow(regs.left_float, regs.right_float));
    else if (regs.right_integer < 0)
        return_float(std::pow(static_cast<double>(regs.left_integer), static_cast<double>(regs.right_integer)));
    else return_integer(integer_power(regs.left_integer, regs.right_integer));
    // pow reports both a result beyond the double range and an undefined one
    // (a negative base to a fractional power, zero to a negative one) here.
    if (errno) signal_error("Overflow");
}

void op_multiply() {
    if (operands_are_integers()) return_integer(wrap(bits(regs.left_integer) * bits(regs.right_integer)));
    else return_float(regs.left_float * regs.right_float);
}

void op_divide() {
    if (regs.right_float == 0.0) signal_error("Divide by zero");  // true for -0.0 as well
    return_float(regs.left_float / regs.right_float);
}

void op_int_divide() {
    int64_t l = regs.left_integer, r = regs.right_integer;
    if (r == 0) signal_error("Divide by zero");
    // The one quotient that does not fit wraps back onto itself.
    return_integer(r == -1 ? wrap(0 - bits(l)) : l / r);
}

void op_mod() {
    int64_t l = regs.left_integer, r = regs.right_integer;
    if (r == 0) signal_error("Divide by zero");
    return_integer(r == -1 ? 0 : l % r);
}

void op_add() {
    if (regs.result_type == TYPE_STRING) {
        CountedString* left = regs.left_string;
        CountedString* right = regs.right_string;
        if (left[0] + right[0] > MAX_STRING_LENGTH) signal_error("String too long");
        CountedString* joined = alloc_temp_string();
        copy_counted_string(joined, left);
        append_counted_string(joined, right);
        return_string(joined);
    } else if (operands_are_integers()) {
        return_integer(wrap(bits(regs.left_integer) + bits(regs.right_integer)));
    } else {
        return_float(regs.left_float + regs.right_float);
    }
}

void op_subtract() {
    if (operands_are_integers()) return_integer(wrap(bits(regs.left_integer) - bits(regs.right_integer)));
    else return_float(regs.left_float - regs.right_float);
}

// Not is a prefix; the evaluator applies it itself.  Between two values it
// is a mistake in the program.
void op_not() { signal_error("Syntax error"); }

// The count is taken modulo 64; >> brings in zeros even for negative values.
void op_shift_left() { return_integer(wrap(bits(regs.left_integer) << (bits(regs.right_integer) & 63))); }
void op_shift_right() { return_integer(wrap(bits(regs.left_integer) >> (bits(regs.right_integer) & 63))); }

void op_and() { return_integer(regs.left_integer & regs.right_integer); }
void op_or() { return_integer(regs.left_integer | regs.right_integer); }
void op_xor() { return_integer(regs.left_integer ^ regs.right_integer); }

int compare_strings(const CountedString* a, const CountedString* b) {
    int shorter = a[0] < b[0] ? a[0] : b[0];
    for (int k = 1; k <= shorter; ++k)
        if (a[k] != b[k]) return a[k] > b[k] ? 1 : -1;
    if (a[0] == b[0]) return 0;
    return a[0] > b[0] ? 1 : -1;
}

static int compare_floats(double l, double r) {
    // Equal values are equal even when they are infinities, whose difference
    // is not a number.  Any other pair is ordered by the sign of the
    // difference, and a comparison involving a NaN counts as greater.
    if (l == r) return 0;
    double d = l - r;
    if (d < 0) return -1;
    return 1;
}

int compare_operands() {
    int result;
    if (regs.result_type == TYPE_STRING) result = compare_strings(regs.left_string, regs.right_string);
    else if (regs.result_type == TYPE_INTEGER)
        result = (regs.left_integer > regs.right_integer) - (regs.left_integer < regs.right_integer);
    else result = compare_floats(regs.left_float, regs.right_float);
    regs.result_type = TYPE_INTEGER;
    return result;
}

static void set_truth(bool b) { return_integer(b ? 1 : 0); }

void op_equal() {
    if (operands_are_integers()) set_truth(regs.left_integer == regs.right_integer);
    else set_truth(compare_operands() == 0);
}
void op_not_equal() {
    if (operands_are_integers()) set_truth(regs.left_integer != regs.right_integer);
    else set_truth(compare_operands() != 0);
}
void op_greater_equal() { set_truth(compare_operands() >= 0); }
void op_less_equal() { set_truth(compare_operands() <= 0); }
void op_less() { set_truth(compare_operands() < 0); }
void op_greater() { set_truth(compare_operands() > 0); }
