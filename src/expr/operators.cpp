// The infix operators.  The evaluator has already checked and promoted the
// operands, so each handler only looks at regs.result_type to tell which pair
// of operand slots is meaningful, and leaves its result and type in regs.
// What they compute is in arithmetic.h, which the evaluator's short way for
// numbers and strings uses too.
#include <cerrno>
#include <cmath>
#include <cstdint>

#include "core/errors.h"
#include "core/keywords.h"
#include "expr/arithmetic.h"
#include "expr/expr.h"
#include "memory/memory.h"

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
    if (operands_are_integers()) return_integer(integer_product(regs.left_integer, regs.right_integer));
    else return_float(regs.left_float * regs.right_float);
}

void op_divide() { return_float(float_quotient(regs.left_float, regs.right_float)); }

void op_int_divide() { return_integer(integer_quotient(regs.left_integer, regs.right_integer)); }

void op_mod() { return_integer(integer_remainder(regs.left_integer, regs.right_integer)); }

CountedString* joined_strings(const CountedString* left, const CountedString* right) {
    if (left[0] + right[0] > MAX_STRING_LENGTH) signal_error("String too long");
    // Both copies together fill every byte the joined length covers.
    CountedString* joined = take_string_block();
    copy_counted_string(joined, left);
    append_counted_string(joined, right);
    return joined;
}

void op_add() {
    if (regs.result_type == TYPE_STRING) return_string(joined_strings(regs.left_string, regs.right_string));
    else if (operands_are_integers()) return_integer(integer_sum(regs.left_integer, regs.right_integer));
    else return_float(regs.left_float + regs.right_float);
}

void op_subtract() {
    if (operands_are_integers()) return_integer(integer_difference(regs.left_integer, regs.right_integer));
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

int compare_operands() {
    int result;
    if (regs.result_type == TYPE_STRING) result = compare_strings(regs.left_string, regs.right_string);
    else if (regs.result_type == TYPE_INTEGER) result = compare_integers(regs.left_integer, regs.right_integer);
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

QuickOperator quick_operator_of(uint8_t op) {
    const KeywordEntry* row = token_row(op);
    if (!row || !(row->type & KIND_OPERATOR)) return QuickOperator::none;
    struct Pair {
        Handler handler;
        QuickOperator quick;
    };
    static const Pair pairs[] = {
        {op_add, QuickOperator::add},           {op_subtract, QuickOperator::subtract},
        {op_multiply, QuickOperator::multiply}, {op_divide, QuickOperator::divide},
        {op_int_divide, QuickOperator::int_divide}, {op_mod, QuickOperator::mod},
        {op_equal, QuickOperator::equal},       {op_not_equal, QuickOperator::not_equal},
        {op_less, QuickOperator::less},         {op_greater, QuickOperator::greater},
        {op_less_equal, QuickOperator::less_equal}, {op_greater_equal, QuickOperator::greater_equal},
        {op_and, QuickOperator::and_},          {op_or, QuickOperator::or_},
        {op_xor, QuickOperator::xor_},
    };
    for (const Pair& p : pairs)
        if (p.handler == row->handler) return p.quick;
    return QuickOperator::none;
}
