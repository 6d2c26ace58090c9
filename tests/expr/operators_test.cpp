// The operator handlers on operands placed in the registers, as the
// evaluator leaves them after promotion.
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstring>
#include <string>
#include <deque>
#include <vector>

#include "expr/expr.h"
#include "expr_fixture.h"

namespace {

// The extremes of the 64-bit range, where one step further wraps: MAX64 + 1 is MIN64, and negating
// MIN64 gives MIN64 back.
constexpr int64_t MIN64 = std::numeric_limits<int64_t>::min();
constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();
const double INF = std::numeric_limits<double>::infinity();
const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// The handlers take no arguments, so operands and operand type travel through the global regs. A
// handler replaces result_type with the type of its answer, which is why it is set again before
// the call: a comparison of floats, for one, leaves TYPE_INTEGER behind.
void run_integers(Handler h, int64_t l, int64_t r) {
    regs.left_integer = l;
    regs.right_integer = r;
    regs.result_type = TYPE_INTEGER;
    h();
}
// Works like run_integers for the float registers. The answer lies in result_float for arithmetic
// but in result_integer for comparisons, so the caller must look at result_type first.
void run_floats(Handler h, double l, double r) {
    regs.left_float = l;
    regs.right_float = r;
    regs.result_type = TYPE_FLOAT;
    h();
}

struct IntegerCase {
    const char* name;
    Handler handler;
    int64_t left, right, expected;
};

const IntegerCase integer_cases[] = {
    {"^", op_power, 2, 10, 1024},
    {"^", op_power, 0, 0, 1},
    {"^", op_power, 2, 64, 0},                   // wraps
    {"^", op_power, -3, 3, -27},
    {"^", op_power, -1, MAX64, -1},              // fast even for a huge exponent
    {"*", op_multiply, MAX64, 2, -2},
    {"*", op_multiply, MIN64, -1, MIN64},
    {"\\", op_int_divide, 7, 2, 3},
    {"\\", op_int_divide, -7, 2, -3},
    {"\\", op_int_divide, MIN64, -1, MIN64},
    {"Mod", op_mod, -7, 3, -1},
    {"Mod", op_mod, 7, -3, 1},
    {"Mod", op_mod, MIN64, -1, 0},
    {"+", op_add, MAX64, 1, MIN64},
    {"-", op_subtract, MIN64, 1, MAX64},
    {"<<", op_shift_left, 1, 63, MIN64},
    {"<<", op_shift_left, 1, 64, 1},             // the count is taken modulo 64
    {"<<", op_shift_left, 1, -1, MIN64},         // -1 counts as 63
    {">>", op_shift_right, -1, 60, 15},          // zeros come in from the left
    {">>", op_shift_right, -8, 1, 9223372036854775804},
    {">>", op_shift_right, 256, 68, 16},
    {"And", op_and, 3, 5, 1},
    {"Or", op_or, 3, 5, 7},
    {"Xor", op_xor, 3, 5, 6},
    {"And", op_and, -1, MIN64, MIN64},           // all 64 bits take part
    {"=", op_equal, MAX64, MAX64 - 1, 0},        // exact, not through a double
    {"=", op_equal, 5, 5, 1},
    {"<>", op_not_equal, MAX64, MAX64 - 1, 1},
    {">", op_greater, MAX64, -1, 1},
    {"<", op_less, MIN64, MAX64, 1},
    {">=", op_greater_equal, 3, 3, 1},
    {"<=", op_less_equal, 4, 3, 0},
};

TEST(IntegerOperators, ResultsAndWrapping) {
    for (const auto& c : integer_cases) {
        run_integers(c.handler, c.left, c.right);
        // The type is checked as well as the value, because a handler such as op_power can answer
        // in the float registers and leave result_integer without meaning.
        EXPECT_EQ(regs.result_type, TYPE_INTEGER) << c.left << ' ' << c.name << ' ' << c.right;
        EXPECT_EQ(regs.result_integer, c.expected) << c.left << ' ' << c.name << ' ' << c.right;
    }
}

// An integer power with a negative exponent switches to the float result. Powers of two are used
// because 0.5 and 0.25 are exact in a double and can be compared with plain equality.
TEST(IntegerOperators, NegativeExponentGivesAFloat) {
    run_integers(op_power, 2, -1);
    EXPECT_EQ(regs.result_type, TYPE_FLOAT);
    EXPECT_EQ(regs.result_float, 0.5);
    run_integers(op_power, 2, -2);
    EXPECT_EQ(regs.result_float, 0.25);
}

// Checks the power against a plain loop well past the point of overflow. 3^39 still fits an
// int64_t and 3^40 does not, while 10^64 holds the factor 2^64, so for base 10 the expected value
// is 0 from there on.
TEST(IntegerOperators, PowerMatchesRepeatedWrappingMultiplication) {
    for (int64_t base : {3, -7, 10, 123456789}) {
        // Unsigned, since unsigned overflow wraps by definition and signed overflow is undefined.
        // Reading the same bits as signed gives the wrapped signed product.
        uint64_t product = 1;
        for (int64_t e = 0; e <= 70; ++e) {
            run_integers(op_power, base, e);
            EXPECT_EQ(regs.result_integer, static_cast<int64_t>(product)) << base << '^' << e;
            // Multiplied after the check, so that at the check product holds base^e, starting with
            // 1 for e = 0.
            product *= static_cast<uint64_t>(base);
        }
    }
}

struct FloatCase {
    const char* name;
    Handler handler;
    double left, right;
    // The type the handler must leave, which also tells which result register holds the answer.
    uint8_t type;
    double expected;
};

// 0.1 + 0.2 is written as a sum because the rounded double is not the one spelled 0.3. Both NaN
// rows come out as if the left operand were greater, even with the NaN on the right: 1 < NaN gives
// 0, and NaN > 1 gives 1, where C++ would say false.
const FloatCase float_cases[] = {
    {"^", op_power, 2, 0.5, TYPE_FLOAT, 1.4142135623730951},
    {"^", op_power, 4, -0.5, TYPE_FLOAT, 0.5},
    {"*", op_multiply, 1.5, -2, TYPE_FLOAT, -3},
    {"*", op_multiply, 1e308, 10, TYPE_FLOAT, INF},  // no error: an infinity
    {"/", op_divide, 7, 2, TYPE_FLOAT, 3.5},
    {"+", op_add, 0.1, 0.2, TYPE_FLOAT, 0.1 + 0.2},
    {"-", op_subtract, 1, 0.75, TYPE_FLOAT, 0.25},
    {"=", op_equal, 2, 2, TYPE_INTEGER, 1},
    {"<>", op_not_equal, 2, 2, TYPE_INTEGER, 0},
    {"<", op_less, -INF, 1, TYPE_INTEGER, 1},
    {">", op_greater, 1e-300, 0, TYPE_INTEGER, 1},
    {">=", op_greater_equal, 1, 2, TYPE_INTEGER, 0},
    {"<=", op_less_equal, 2, 2, TYPE_INTEGER, 1},
    {"=", op_equal, INF, INF, TYPE_INTEGER, 1},      // equal infinities are equal
    {">", op_greater, NAN_VALUE, 1, TYPE_INTEGER, 1}, // a NaN compares as greater
    {"<", op_less, 1, NAN_VALUE, TYPE_INTEGER, 0},
};

TEST(FloatOperators, ResultsAndComparisons) {
    for (const auto& c : float_cases) {
        run_floats(c.handler, c.left, c.right);
        // Must hold before the value is read, as the type picks the register; with the wrong one
        // the next check would compare a leftover.
        ASSERT_EQ(regs.result_type, c.type) << c.left << ' ' << c.name << ' ' << c.right;
        double got = c.type == TYPE_FLOAT ? regs.result_float : static_cast<double>(regs.result_integer);
        EXPECT_EQ(got, c.expected) << c.left << ' ' << c.name << ' ' << c.right;
    }
}

// Adds nothing to ExprTest; it gives these tests a suite name of their own while keeping that
// fixture's set-up.
class OperatorErrors : public ExprTest {};

// -8 to the power 1/3 has no real result, and 0 to the power -1 is infinite; both are reported as
// Overflow. The integer 0 ^ -1 ends the same way because a negative exponent leaves the integer
// path. The integer 10 ^ 400 raises nothing: it contains 2^400 and simply wraps.
TEST_F(OperatorErrors, DivisionPowerAndInfixNot) {
    struct Case {
        Handler handler;
        bool integers;
        double left, right;
        // An empty message means that the handler must succeed.
        const char* message;
    } cases[] = {
        {op_divide, false, 1, 0.0, "Divide by zero"},
        {op_divide, false, 1, -0.0, "Divide by zero"},
        {op_int_divide, true, 1, 0, "Divide by zero"},
        {op_mod, true, 5, 0, "Divide by zero"},
        {op_power, false, -8, 1.0 / 3, "Overflow"},   // undefined
        {op_power, false, 10, 400, "Overflow"},       // beyond the double range
        {op_power, false, 0, -1, "Overflow"},
        {op_power, true, 0, -1, "Overflow"},           // as a float power
        {op_not, false, 1, 2, "Syntax error"},
        {op_power, false, 10, 300, ""},
        {op_power, true, 10, 400, ""},                 // the integer power only wraps
    };
    for (const auto& c : cases) {
        std::string got = error_of([&] {
            // Both kinds of operand are stored as doubles to share one table; the integer rows use
            // small whole numbers, which convert exactly.
            if (c.integers) run_integers(c.handler, static_cast<int64_t>(c.left), static_cast<int64_t>(c.right));
            else run_floats(c.handler, c.left, c.right);
        });
        EXPECT_EQ(got, c.message) << c.left << ", " << c.right;
    }
}

// A counted string in a buffer of the test's own.
struct Str {
    // One length byte and room for 255 characters, the most that byte can count. The constructor's
    // text must therefore not be longer than 255.
    uint8_t bytes[256];
    explicit Str(const std::string& s) {
        bytes[0] = static_cast<uint8_t>(s.size());
        std::memcpy(bytes + 1, s.data(), s.size());
    }
};

// 200 + 55 characters make 255, the longest string that fits; 200 + 56 make 256 and must be
// refused.
TEST_F(OperatorErrors, ConcatenationUpToTheLengthLimit) {
    Str a(std::string(200, 'a')), b(std::string(55, 'b')), c(std::string(56, 'c'));
    regs.left_string = a.bytes, regs.right_string = b.bytes, regs.result_type = TYPE_STRING;
    op_add();
    ASSERT_EQ(regs.result_type, TYPE_STRING);
    EXPECT_EQ(text_of(regs.result_string), std::string(200, 'a') + std::string(55, 'b'));
    EXPECT_NE(regs.result_string, a.bytes);  // a new block, the operand unchanged
    EXPECT_EQ(a.bytes[0], 200);

    regs.left_string = a.bytes, regs.right_string = c.bytes, regs.result_type = TYPE_STRING;
    EXPECT_EQ(error_of(op_add), "String too long");
}

// The first differing byte decides, and if there is none the shorter string is less, so "ab" comes
// before "abc". Case is not folded: "B" is 66 and "a" is 97. The byte 0xE9 counts as 233 and not
// as a negative char, so it follows "z".
TEST(StringComparison, ByteOrderThenLength) {
    struct Case {
        const char* left;
        const char* right;
        int expected;
    } cases[] = {
        {"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abc", -1}, {"abc", "ab", 1},
        {"B", "a", -1},     {"", "", 0},       {"x", "x", 0},     {"\xE9", "z", 1},  // unsigned bytes
    };
    for (const auto& c : cases) {
        Str l(c.left), r(c.right);
        EXPECT_EQ(compare_strings(l.bytes, r.bytes), c.expected) << c.left << " vs " << c.right;
        // compare_operands takes its strings from the registers and must agree with
        // compare_strings. It also changes the type, because the outcome of comparing strings is a
        // number.
        regs.left_string = l.bytes, regs.right_string = r.bytes, regs.result_type = TYPE_STRING;
        EXPECT_EQ(compare_operands(), c.expected) << c.left << " vs " << c.right;
        EXPECT_EQ(regs.result_type, TYPE_INTEGER);
    }
}

TEST(StringComparison, RelationalOperatorsOnStrings) {
    Str l("abc"), r("abd");
    struct Case {
        Handler handler;
        int64_t expected;
    } cases[] = {{op_less, 1}, {op_greater, 0}, {op_equal, 0}, {op_not_equal, 1},
                 {op_less_equal, 1}, {op_greater_equal, 0}};
    for (const auto& c : cases) {
        // Loaded anew for each handler: the one before left TYPE_INTEGER, and with that the next
        // would not compare strings.
        regs.left_string = l.bytes, regs.right_string = r.bytes, regs.result_type = TYPE_STRING;
        c.handler();
        EXPECT_EQ(regs.result_type, TYPE_INTEGER);
        EXPECT_EQ(regs.result_integer, c.expected);
    }
}

// The zero-terminated form starts at byte 0 and the counted form at byte 1, so each conversion
// shifts the text by one place within the same buffer.
TEST(CountedStrings, ConversionsInPlace) {
    uint8_t buffer[260] = "hello";
    to_counted_string(buffer);
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), 5), "hello");
    to_zstring(buffer);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "hello");

    uint8_t dst[256] = {0};
    Str a("ab"), b("cde");
    copy_counted_string(dst, a.bytes);
    append_counted_string(dst, b.bytes);
    // Source and target share one length byte. The five characters must be counted before it
    // changes from 5 to 10, or the copy would run on into what it has just written.
    append_counted_string(dst, dst);  // appending a string to itself
    EXPECT_EQ(dst[0], 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dst + 1), 10), "abcdeabcde");
}

TEST_F(OperatorErrors, OverlongTextIsNoCountedString) {
    uint8_t buffer[300];
    std::memset(buffer, 'x', 256);
    buffer[256] = 0;
    EXPECT_EQ(error_of([&] { to_counted_string(buffer); }), "String too long");
    // Cuts the text to 255 characters, the longest accepted, in the buffer that was just refused
    // with 256.
    buffer[255] = 0;
    EXPECT_EQ(error_of([&] { to_counted_string(buffer); }), "");
    EXPECT_EQ(buffer[0], 255);
}

// The evaluator applies the common operators to numbers and strings on the
// spot instead of through their handlers.  Over a table of awkward operands
// (wrapping, division by zero, Mod of negatives, NaN, -0, values beyond the
// integer range, mixed integers and floats, strings of every order and of
// joined lengths at the limit) both ways must give the same type, the same
// value to the bit, or the same error.
class QuickOperators : public ExprTest {
protected:
    // The members are initialised in the order float, integer, string, type; those the type does
    // not use are zeroed.
    static Value integer(int64_t i) { return Value{0, i, nullptr, TYPE_INTEGER}; }
    static Value floating(double f) { return Value{f, 0, nullptr, TYPE_FLOAT}; }
    // The Value only points at the bytes, which strings_ owns, so it stays usable as long as the
    // fixture lives.
    Value string(const std::string& s) {
        strings_.emplace_back(s);
        return Value{0, 0, strings_.back().bytes, TYPE_STRING};
    }
    static std::string describe(const Value& v) {
        if (v.type == TYPE_INTEGER) return std::to_string(v.i);
        // The mark shows the sign bit itself, so that a failure message also tells apart two NaNs
        // that differ in sign.
        if (v.type == TYPE_FLOAT) return std::to_string(v.f) + (std::signbit(v.f) ? "(-)" : "");
        std::string quoted(1, '"');
        quoted += text_of(v.s);
        quoted += '"';
        return quoted;
    }
    // Floats are compared bit by bit because == would take 0.0 and -0.0 as equal and a NaN as
    // different from itself. Strings are compared by content, since the two ways may build them in
    // different blocks.
    static bool same_value(const Value& a, const Value& b) {
        if (a.type != b.type) return false;
        if (a.type == TYPE_INTEGER) return a.i == b.i;
        if (a.type == TYPE_FLOAT) return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
        return text_of(a.s) == text_of(b.s);
    }

private:
    std::deque<Str> strings_;  // stays put as it grows
};

TEST_F(QuickOperators, GiveWhatTheHandlersGive) {
    const char* operators[] = {"+", "-", "*", "/", "\\", "Mod", "=", "<>", "<", ">", "<=", ">=",
                               "=<", "=>", "And", "Or", "Xor", "^", "<<", ">>", "Not"};
    // 9.3e18 lies just beyond 2^63, about 9.22e18, and 5e-324 is the smallest positive double.
    // Each value meets every other one, and itself, on both sides.
    std::vector<Value> operands = {
        integer(0), integer(1), integer(-1), integer(2), integer(3), integer(-3), integer(7), integer(-7),
        integer(MAX64), integer(MIN64), integer(MAX64 - 1),
        floating(0.0), floating(-0.0), floating(0.5), floating(2.5), floating(-2.5), floating(7.0),
        floating(-3.0), floating(1e308), floating(-1e308), floating(9.3e18), floating(-9.3e18),
        floating(INF), floating(-INF), floating(NAN_VALUE), floating(5e-324),
    };
    for (const char* s : {"", "A", "AB", "B", "a", "\xFF"}) operands.push_back(string(s));
    operands.push_back(string(std::string(200, 'a')));
    operands.push_back(string(std::string(55, 'b')));
    operands.push_back(string(std::string(56, 'c')));

    for (const char* name : operators) {
        const uint8_t op = token_code_of(name);
        for (const Value& l : operands) {
            for (const Value& r : operands) {
                // The result comes back in the left operand, so each way gets copies of its own;
                // otherwise the second would start from the first one's answer.
                Value quick_left = l, quick_right = r, handler_left = l, handler_right = r;
                std::string quick_error = error_of([&] { apply_binary_operator(quick_left, op, quick_right); });
                // The added true asks for the handlers; without it the operators may be applied on
                // the spot.
                std::string handler_error =
                    error_of([&] { apply_binary_operator(handler_left, op, handler_right, true); });
                const std::string where = describe(l) + " " + name + " " + describe(r);
                EXPECT_EQ(quick_error, handler_error) << where;
                // After an error the left operand holds no result worth comparing; the messages
                // alone must agree.
                if (quick_error.empty() && handler_error.empty()) {
                    EXPECT_TRUE(same_value(quick_left, handler_left))
                        << where << ": " << describe(quick_left) << " against " << describe(handler_left);
                }
                // Comes last in the round, since the comparison and the failure texts still read
                // joined strings from temporary blocks.
                release_temp();
            }
        }
    }
}

}  // namespace
