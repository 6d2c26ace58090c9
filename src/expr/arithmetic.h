// The arithmetic and comparisons of the binary operators on two values of
// one type, shared by the operator handlers and the evaluator's short way
// for numbers and strings, so that both compute exactly the same thing.
//
// Integer arithmetic wraps modulo 2^64: it is done on unsigned values, where
// wrapping is defined, and converted back.
#pragma once
#include <cstdint>

#include "core/errors.h"
#include "expr/expr.h"

inline int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }
inline uint64_t bits(int64_t v) { return static_cast<uint64_t>(v); }

inline int64_t integer_sum(int64_t l, int64_t r) { return wrap(bits(l) + bits(r)); }
inline int64_t integer_difference(int64_t l, int64_t r) { return wrap(bits(l) - bits(r)); }
inline int64_t integer_product(int64_t l, int64_t r) { return wrap(bits(l) * bits(r)); }

inline double float_quotient(double l, double r) {
    if (r == 0.0) signal_error("Divide by zero");  // true for -0.0 as well
    return l / r;
}

// The one quotient that does not fit wraps back onto itself.
inline int64_t integer_quotient(int64_t l, int64_t r) {
    if (r == 0) signal_error("Divide by zero");
    return r == -1 ? wrap(0 - bits(l)) : l / r;
}

inline int64_t integer_remainder(int64_t l, int64_t r) {
    if (r == 0) signal_error("Divide by zero");
    return r == -1 ? 0 : l % r;
}

inline int compare_integers(int64_t l, int64_t r) { return (l > r) - (l < r); }

// Equal values are equal even when they are infinities, whose difference is
// not a number.  Any other pair is ordered by the sign of the difference, and
// a comparison involving a NaN counts as greater.
inline int compare_floats(double l, double r) {
    if (l == r) return 0;
    double d = l - r;
    if (d < 0) return -1;
    return 1;
}

// The operators the evaluator may apply itself when both operands are
// numbers, or both strings where the operator takes strings.  Every other
// operator, and every other pair of operands, goes to its handler.
enum class QuickOperator : uint8_t {
    none,
    add, subtract, multiply, divide,                              // numbers
    equal, not_equal, less, greater, less_equal, greater_equal,  // numbers and strings
    int_divide, mod, and_, or_, xor_,                             // integers only
};
// The quick form of the operator token `op` (none when it has none).
QuickOperator quick_operator_of(uint8_t op);

// The truth of a comparison from compare_* (-1, 0, 1).
inline bool comparison_holds(QuickOperator op, int order) {
    switch (op) {
        case QuickOperator::equal: return order == 0;
        case QuickOperator::not_equal: return order != 0;
        case QuickOperator::less: return order < 0;
        case QuickOperator::greater: return order > 0;
        case QuickOperator::less_equal: return order <= 0;
        default: return order >= 0;  // greater_equal
    }
}

// comparison_holds of compare_floats and of compare_integers worked out
// straight.  An order below zero is a difference below zero (which equal
// values and a NaN never give), so each answer is the same.
inline bool floats_compare(QuickOperator op, double l, double r) {
    switch (op) {
        case QuickOperator::equal: return l == r;
        case QuickOperator::not_equal: return !(l == r);
        case QuickOperator::less: return l - r < 0;
        case QuickOperator::greater: return !(l == r) && !(l - r < 0);
        case QuickOperator::less_equal: return l == r || l - r < 0;
        default: return !(l - r < 0);  // greater_equal
    }
}
inline bool integers_compare(QuickOperator op, int64_t l, int64_t r) {
    switch (op) {
        case QuickOperator::equal: return l == r;
        case QuickOperator::not_equal: return l != r;
        case QuickOperator::less: return l < r;
        case QuickOperator::greater: return l > r;
        case QuickOperator::less_equal: return l <= r;
        default: return l >= r;  // greater_equal
    }
}

// Two strings joined in a fresh temporary block; "String too long" beyond
// 255 bytes.
CountedString* joined_strings(const CountedString* left, const CountedString* right);
