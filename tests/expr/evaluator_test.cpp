// The evaluator on tokenised text: precedence and grouping, prefixes,
// literals, operands of every kind, the requested-type rules, the entry
// points and their messages.
#include <cmath>
#include <cstdint>
#include <limits>

#include "expr_fixture.h"
#include "platform/platform.h"

namespace {

// Runs tokenised expressions through evaluate_expression and the entry points around it, and
// checks the value, its type, the place where reading stopped and any message raised. Tables of
// cases drive the plain integer, float and failure checks, while separate tests cover shared
// state, limits and text positions. Text comes from the fixture's tokens(), which reuses one
// buffer, so a pointer into an earlier expression sees new bytes after the next call. Errors
// arrive as exceptions, which error_of turns into the message to compare.
constexpr int64_t INT64_MIN_VALUE = std::numeric_limits<int64_t>::min();
constexpr int64_t INT64_MAX_VALUE = std::numeric_limits<int64_t>::max();

// Keeps the end pointer beside the value, so one object carries all that an evaluation gives back.
// It starts with type 0, which asks for no particular type.
struct Result : Value {
    Result() : Value{0, 0, nullptr, 0} {}
    uint8_t* end = nullptr;
};

class EvaluatorTest : public ExprTest {
protected:
    // The type field works both ways: it carries the wanted type in and the expression's own type
    // out. The end pointer refers to the fixture's buffer, so look at it before other text is
    // tokenised.
    Result evaluate(const char* expression, uint8_t wanted = 0, bool stop_early = false) {
        Result r;
        r.type = wanted;
        r.end = evaluate_expression(tokens(expression), r, stop_early);
        return r;
    }
};

struct IntegerCase {
    const char* text;
    int64_t value;
};

// Each of these must come out as an integer of exactly this value.
const IntegerCase integer_cases[] = {
    {"2^3^2", 64},            // equal precedence groups from the left
    {"10-4-3", 3},
    {"2*3^2", 18},
    {"1+2*3", 7},
    {"(1+2)*3", 9},
    {"-2^2", 4},              // the prefix binds to the single operand
    {"2*-3", -6},
    {"- -5", 5},
    {"+5", 5},
    {"2*+3", 6},
    {"+(1+1)", 2},            // a leading + is a sign on any operand
    {"-+4", -4},
    {"7\\2", 3},
    {"2.5\\1", 3},            // 2.5 is rounded before the division
    {"-7 Mod 3", -1},
    {"7 Mod -3", 1},
    {"5.4 Mod 2", 1},
    {"1 < 2 = 1", 1},         // = binds weaker than <
    {"Not 0", 1},
    {"Not 7", 0},
    {"Not 1 = 0", 1},         // (Not 1) = 0
    {"1 + 2 << 1", 6},
    {"3 Or 5 And 1", 1},      // (3 Or 5) And 1
    {"5 > 3 And 2 > 1", 1},
    {"2 = 2.0", 1},
    {"9223372036854775807 > -1", 1},
    {"\"abc\" < \"abd\"", 1},
    {"\"B\" < \"a\"", 1},
    {"\"ab\" = \"ab\"", 1},
    {"1 << 63", INT64_MIN_VALUE},
    {"-8 >> 1", 9223372036854775804},
    {"9223372036854775807 + 1", INT64_MIN_VALUE},
    {"1.5 And 3", 2},
    {"&HFF", 255},
    {"&hff", 255},
    {"&O17", 15},
    {"&B101", 5},
    {"&H", 0},
    {"&H1FFFFFFFFFFFFFFFF", -1},  // only the low 64 bits stay
    {"&HFF+1", 256},
    {"1000", 1000},
    {"9223372036854775807", INT64_MAX_VALUE},
    {"9223372036854775808", INT64_MAX_VALUE},   // nearest limit
    {"-9223372036854775808", -INT64_MAX_VALUE},  // the literal saturates before the prefix negates it
    {"-9223372036854775807 - 1", INT64_MIN_VALUE},
    {"  ( 4 )  ", 4},
};

// Type and value are checked separately, so a float that merely equals the expected number still
// fails.
TEST_F(EvaluatorTest, IntegerResults) {
    for (const auto& c : integer_cases) {
        Result r = evaluate(c.text);
        EXPECT_EQ(r.type, TYPE_INTEGER) << c.text;
        EXPECT_EQ(r.i, c.value) << c.text;
    }
}

struct FloatCase {
    const char* text;
    double value;
};

// Whole values stay floats when written with a point or exponent, as 1E3 does. Integer operands
// can also give a float: 7/2 is 3.5, and the negative power 2^-2 is 0.25.
const FloatCase float_cases[] = {
    {"7/2", 3.5},
    {"2^-2", 0.25},
    {"2^0.5", std::sqrt(2.0)},
    {"1E3", 1000.0},
    {"1e+2", 100.0},
    {"2.5E-1", 0.25},
    {"1.0", 1.0},
    {".5", 0.5},
    {"1.2.3", 1.2},           // only the longest numeric prefix counts
    {"Not 0.0", 1.0},
    {"Not 2.5", 0.0},
    {"1 + 0.5", 1.5},         // the integer is promoted
    {"3 - 0.5 * 2", 2.0},
};

TEST_F(EvaluatorTest, FloatResults) {
    for (const auto& c : float_cases) {
        Result r = evaluate(c.text);
        EXPECT_EQ(r.type, TYPE_FLOAT) << c.text;
        // This comparison allows a few units in the last place, so computed values such as the
        // root of 2 need not match bit for bit.
        EXPECT_DOUBLE_EQ(r.f, c.value) << c.text;
    }
}

TEST_F(EvaluatorTest, NegatingZeroFlipsTheSignBit) {
    Result r = evaluate("-0.0");
    ASSERT_EQ(r.type, TYPE_FLOAT);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the prefix worked. Subtracting
    // from zero would give +0.0 and fail here.
    EXPECT_TRUE(std::signbit(r.f));
}

TEST_F(EvaluatorTest, BasedLiteralStopsAtTheFirstDigitOutsideItsBase) {
    // "&B1" then "2" is left over, which is no operator.
    EXPECT_EQ(error_of([&] { evaluate("&B12"); }), "Expression syntax");
    // With early stopping the same kind of leftover is no error: &O18 yields 1, and the end
    // pointer stays on the 8, which is no octal digit.
    Result r = evaluate("&O18", 0, true);
    EXPECT_EQ(r.i, 1);
    EXPECT_EQ(*r.end, '8');
}

TEST_F(EvaluatorTest, StringsAreConcatenatedAndCompared) {
    Result r = evaluate("\"ab\" + \"cd\" + \"\"");
    ASSERT_EQ(r.type, TYPE_STRING);
    EXPECT_EQ(text_of(r.s), "abcd");
    EXPECT_EQ(text_of(evaluate("\"\"").s), "");
}

struct ErrorCase {
    const char* text;
    const char* message;
};

// Three similar messages mark different failures. "Syntax" means an operand is missing or
// unreadable, as in "1 +"; "Expression syntax" means something is left over after a complete
// expression, as in "1 2"; "Syntax error" comes from Not standing between two operands. "Overflow"
// also covers a power with no real result, such as (-8)^(1/3).
const ErrorCase error_cases[] = {
    {"\"a\" + 1", "Incompatible types in expression"},
    {"1 = \"a\"", "Incompatible types in expression"},
    {"\"a\" * \"b\"", "Invalid operator"},
    {"\"a\" Mod \"b\"", "Invalid operator"},
    {"Not \"a\"", "Expected a number"},
    {"-\"a\"", "Expected a number"},
    {"+\"a\"", "Expected a number"},
    {"(1+2", "No closing bracket"},
    {"1 Not 2", "Syntax error"},
    {"&X1", "Type prefix"},
    {"1/0", "Divide by zero"},
    {"1/-0.0", "Divide by zero"},
    {"1\\0", "Divide by zero"},
    {"5 Mod 0", "Divide by zero"},
    {"(-8)^(1/3)", "Overflow"},
    {"10.0^400", "Overflow"},
    {"1 +", "Syntax"},
    {"", "Syntax"},
    {"@", "Syntax"},
    {"1 To 2", "Expression syntax"},
    {"1 2", "Expression syntax"},
    {"123456789012345678901", "Expression syntax"},  // cut after 20 characters
    {"9.3E18 And 1", "Number too large"},
    {"1 ; 2", "Expression syntax"},
};

TEST_F(EvaluatorTest, Failures) {
    // error_of returns an empty string when nothing is raised, so a case that evaluates without
    // error fails too.
    for (const auto& c : error_cases) EXPECT_EQ(error_of([&] { evaluate(c.text); }), c.message) << c.text;
}

TEST_F(EvaluatorTest, IntegerPowerWrapsWithoutError) {
    EXPECT_EQ(error_of([&] { evaluate("10^400"); }), "");
    // Unsigned multiplication wraps modulo 2^64, where signed overflow would be undefined. 3^41 is
    // 36472996377170786403, so one wrap and the cast give -420491770248316829. The float power
    // 10.0^400 raises "Overflow" instead.
    uint64_t expected = 1;
    for (int k = 0; k < 41; ++k) expected *= 3;
    EXPECT_EQ(evaluate("3^41").i, static_cast<int64_t>(expected));
}

TEST_F(EvaluatorTest, TerminatorsEndTheExpressionWhereTheyStand) {
    for (const char* text : {"1+2) + 5", "1+2 , 3", "1+2 ' note"}) {
        Result r = evaluate(text);
        EXPECT_EQ(r.i, 3) << text;
        // 1+2 takes three bytes, so the terminator is at offset 3, or at 4 when a space comes
        // first. Calling tokens() again refills the buffer that r.end points into, but with the
        // same text, so the byte compared is unchanged.
        EXPECT_EQ(*r.end, *(tokens(text) + 3 + (text[3] == ' '))) << text;
    }
    Result r = evaluate("1+2");
    // With nothing after the expression, the end pointer rests on the zero byte that closes the
    // text.
    EXPECT_EQ(*r.end, 0);
}

TEST_F(EvaluatorTest, StopEarlyReturnsAtTheFirstByteThatCannotContinue) {
    uint8_t* text = tokens("1 + 2 To 10");
    Result r;
    r.end = evaluate_expression(text, r, true);
    EXPECT_EQ(r.i, 3);
    // To is a keyword, so the tokenised text holds its code and not its letters. Without early
    // stopping, "1 To 2" is refused with "Expression syntax".
    EXPECT_EQ(*r.end, codes.to);
}

// A literal longer than the reader takes is refused where it stands, also
// when the caller reads on after the expression (as PRINT does), so its tail
// never becomes a second number.  Twenty characters are still read.
TEST_F(EvaluatorTest, OverlongLiteralFailsEvenWhenStoppingEarly) {
    for (const char* text : {"1.7976931348623157e308", "123456789012345678901", "1 + 12345678901234567890E1",
                             "1.00000000000000000001", "1.0000000000000000000e+5"}) {
        Result r;
        // Tokenising outside the lambda makes sure that a caught message comes from the
        // evaluation.
        uint8_t* tokenised = tokens(text);
        EXPECT_EQ(error_of([&] { evaluate_expression(tokenised, r, true); }), "Expression syntax") << text;
    }
    EXPECT_EQ(evaluate("1.797693134862315e30").f, 1.797693134862315e30);
    // Twenty digits pass the length limit, but the value is above the 64-bit maximum, so it
    // saturates instead of failing.
    EXPECT_EQ(evaluate("12345678901234567890").i, INT64_MAX_VALUE);
    EXPECT_EQ(evaluate("1.000000000000000e+5").f, 1e5);
}

// The converted number is in the field for the requested type, while type still names what the
// expression produced. So 2.5 requested as an integer leaves 3 in i and TYPE_FLOAT in type; a
// caller that picks the field by type would miss the conversion. Strings and numbers are never
// converted into each other here.
TEST_F(EvaluatorTest, RequestedTypeConvertsButReportsTheActualType) {
    Result r = evaluate("7", TYPE_FLOAT);
    EXPECT_EQ(r.type, TYPE_INTEGER);
    EXPECT_EQ(r.f, 7.0);
    r = evaluate("2.5", TYPE_INTEGER);
    EXPECT_EQ(r.type, TYPE_FLOAT);
    EXPECT_EQ(r.i, 3);
    EXPECT_EQ(error_of([&] { evaluate("1", TYPE_STRING); }), "Expected a string");
    EXPECT_EQ(error_of([&] { evaluate("\"a\"", TYPE_FLOAT); }), "Expected a number");
    EXPECT_EQ(error_of([&] { evaluate("\"a\"", TYPE_INTEGER); }), "Expected a number");
    EXPECT_EQ(error_of([&] { evaluate("1E19", TYPE_INTEGER); }), "Number too large");
}

TEST_F(EvaluatorTest, LongStringLiteralIsRejected) {
    // The tokeniser cannot make a line this long, so the text is built here.
    uint8_t text[300];
    text[0] = '"';
    // 256 characters are one more than a counted string can hold, since its length is a single
    // byte.
    std::memset(text + 1, 'x', 256);
    text[257] = '"';
    text[258] = 0;
    Result r;
    EXPECT_EQ(error_of([&] { evaluate_expression(text, r, false); }), "String too long");
    text[256] = '"';  // 255 characters fit
    text[257] = 0;
    evaluate_expression(text, r, false);
    EXPECT_EQ(r.s[0], 255);
}

TEST_F(EvaluatorTest, EntryPoints) {
    EXPECT_EQ(get_float(tokens("7")), 7.0);
    EXPECT_EQ(get_integer(tokens("2.5")), 3);
    EXPECT_EQ(get_integer(tokens("-2.5")), -3);
    // The final point makes this literal a float, which holds -2^63 exactly. Written as an integer
    // it would saturate before the sign is applied and come out one higher.
    EXPECT_EQ(get_integer(tokens("-9223372036854775808.")), INT64_MIN_VALUE);
    EXPECT_EQ(error_of([&] { get_integer(tokens("9.3E18")); }), "Number too large");
    EXPECT_EQ(error_of([&] { get_integer(tokens("1 2")); }), "Expression syntax");
    EXPECT_EQ(text_of(get_string(tokens("\"a\" + \"b\""))), "ab");
    EXPECT_EQ(error_of([&] { get_string(tokens("12")); }), "Expected a string");
    // This entry point returns zero-terminated text without a length byte in front, hence the C
    // string comparison.
    EXPECT_STREQ(get_zstring(tokens("\"file\" + \".bas\"")), "file.bas");
}

TEST_F(EvaluatorTest, IntegerInRangeComparesTheFullValue) {
    EXPECT_EQ(get_integer_in_range(tokens("10"), 1, 10), 10);
    EXPECT_EQ(get_integer_in_range(tokens("-5"), -5, 5), -5);
    // The last value would also slip through if cut to 32 bits, since its low half is 1. With
    // trapping on, the message keeps its % marks unfilled.
    const char* outside[] = {"11", "0", "4294967301" /* 5 in its low 32 bits */, "-9223372036854775807"};
    for (const char* text : outside)
        EXPECT_EQ(error_of([&] { get_integer_in_range(tokens(text), 1, 10); }), "% is invalid (valid is % to %)")
            << text;
}

TEST_F(EvaluatorTest, RangeReportShowsValueAndBounds) {
    // With no trap active the error unwinds as PromptUnwind, which error_of does not catch, so
    // this test has its own try block.
    error_state.trap_count = 0;  // untrapped: the report is printed
    testing::internal::CaptureStdout();
    bool unwound = false;
    try {
        get_integer_in_range(tokens("11"), 1, 10);
    } catch (const PromptUnwind&) {
        unwound = true;
    }
    out_flush();  // the console layer buffers its output
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(unwound);
    EXPECT_NE(printed.find("11 is invalid (valid is 1 to 10)"), std::string::npos) << printed;
}

// The result is an untyped pointer, so each type is asserted before the cast that relies on it.
// The type is set back to 0 before each call, so nothing from the previous result is passed in.
TEST_F(EvaluatorTest, EvaluateValuePointsAtTheResultByType) {
    uint8_t type = 0;
    void* p = evaluate_value(tokens("6*7"), &type);
    ASSERT_EQ(type, TYPE_INTEGER);
    EXPECT_EQ(*static_cast<int64_t*>(p), 42);
    type = 0;
    p = evaluate_value(tokens("1/4"), &type);
    ASSERT_EQ(type, TYPE_FLOAT);
    EXPECT_EQ(*static_cast<double*>(p), 0.25);
    type = 0;
    p = evaluate_value(tokens("\"xy\""), &type);
    ASSERT_EQ(type, TYPE_STRING);
    EXPECT_EQ(text_of(static_cast<CountedString*>(p)), "xy");
    type = 0;
    EXPECT_EQ(error_of([&] { evaluate_value(tokens("1 2"), &type); }), "Expression syntax");
}

TEST_F(EvaluatorTest, VariablesAndArrayElements) {
    set_float_variable("A", 1.5);
    set_integer_variable("N%", 4);
    set_string_variable("S$", "hi");
    EXPECT_EQ(evaluate("A*2").f, 3.0);
    Result r = evaluate("N% + A");
    EXPECT_EQ(r.type, TYPE_FLOAT);
    EXPECT_EQ(r.f, 5.5);
    EXPECT_EQ(text_of(evaluate("S$ + \"!\"").s), "hi!");
    // A string variable is handed out in place, not copied.
    EXPECT_EQ(evaluate("S$").s, locate_variable(tokens("S$"), 0, 0).value);

    // Declaring V(3) makes 3 the highest index, so V(4) below is out of bounds.
    locate_variable(tokens("V(3)"), LOOKUP_DECLARE, 0);
    *static_cast<double*>(locate_variable(tokens("V(2)"), 0, 0).value) = 7.5;
    // The index is itself an expression, evaluated while the outer one is under way. V(0) was
    // never assigned and counts as 0, so the sum is 7.5 * 2 + 0 = 15.
    Result e = evaluate("V(1+1)*2 + V(0)");
    EXPECT_EQ(e.type, TYPE_FLOAT);
    EXPECT_EQ(e.f, 15.0);
    EXPECT_EQ(error_of([&] { evaluate("V(4)"); }), "Index out of bounds");
}

TEST_F(EvaluatorTest, ValuesWithoutArguments) {
    error_state.number = 41;
    Result r = evaluate("ZV.Errno * 2");
    EXPECT_EQ(r.type, TYPE_INTEGER);
    EXPECT_EQ(r.i, 82);
    // The message is stored as a C string but must come back as a counted one, which appending "!"
    // checks.
    std::strcpy(error_state.message, "Boom");
    r = evaluate("ZV.ErrMsg$ + \"!\"");
    EXPECT_EQ(r.type, TYPE_STRING);
    EXPECT_EQ(text_of(r.s), "Boom!");
}

TEST_F(EvaluatorTest, FunctionsWithArgumentLists) {
    // Each call's arguments are evaluated by the handler with the shared
    // registers, so results must be taken out before the next call runs.
    Result r = evaluate("Val(\"3\") + Val(\"4\") * Val(\"1\" + \"5\")");
    EXPECT_EQ(r.type, TYPE_INTEGER);
    EXPECT_EQ(r.i, 3 + 4 * 15);
    // A bracket inside quotes is plain text: Val finds no number in it and gives 0, so the result
    // is 2.5 * (0 + 2) = 5.
    r = evaluate("Val(\"2.5\") * (Val(\"(\") + 2)");
    EXPECT_EQ(r.type, TYPE_FLOAT);
    EXPECT_EQ(r.f, 5.0);
    EXPECT_EQ(error_of([&] { evaluate("Val(\"1\""); }), "Expected closing bracket");
}

struct RoundCase {
    double x;
    int64_t expected;
};

TEST(FloatToInteger, RoundsHalvesAwayFromZeroWithinTheRange) {
    const RoundCase cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {0.49, 0},
        {0.49999999999999994, 1},  // the addition rounds up before truncation
        {-0.49999999999999994, -1},
        {-0.0, 0},
        {1.4999, 1},
        {9223372036854774784.0, 9223372036854774784},  // largest double below 2^63
        {-9223372036854775808.0, INT64_MIN_VALUE},
    };
    for (const auto& c : cases) EXPECT_EQ(float_to_integer(c.x), c.expected) << c.x;
}

// The limits apply to the rounded value: 2147483647.4 lies above the largest 32-bit integer but
// rounds down to it. From 2147483647.5 on, the conversion is refused.
TEST(FloatToInt32, RoundsWithinItsRange) {
    const RoundCase cases[] = {
        {1.5, 2}, {-1.5, -2}, {2147483647.4, 2147483647}, {-2147483648.4, -2147483648LL},
    };
    for (const auto& c : cases) EXPECT_EQ(float_to_int32(c.x), c.expected) << c.x;
}

// These cases raise errors, so they need the fixture's trapping and error_of. They get a suite
// name of their own because GoogleTest does not allow TEST and TEST_F to share one.
class FloatConversionLimits : public ExprTest {};

TEST_F(FloatConversionLimits, OutsideTheRangeIsTooLarge) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first two are the nearest doubles outside the 64-bit range: 2^63 itself, and the next
    // one below -2^63. NaN compares false with every bound, so a check that only looks for values
    // beyond the limits would let it through.
    for (double x : {9223372036854775808.0, -9223372036854777856.0, nan, inf, -inf})
        EXPECT_EQ(error_of([&] { float_to_integer(x); }), "Number too large") << x;
    for (double x : {2147483647.5, -2147483648.5, 1e10, nan})
        EXPECT_EQ(error_of([&] { float_to_int32(x); }), "Number too large") << x;
}

// The search starts on the opening bracket and returns the address of its match. Each result is
// used before the next text is tokenised, because all three share one buffer. In the last text the
// only closing bracket is inside quotes, so it does not count.
TEST_F(ExprTest, FindClosingBracketSkipsQuotesAndNestedFunctions) {
    uint8_t* text = tokens("(a + Left$(b$, 2) + \")\" + (c)) tail");
    uint8_t* close = find_closing_bracket(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(close + 1)), " tail");
    uint8_t* open = tokens("(1, (2)");
    EXPECT_EQ(error_of([&] { find_closing_bracket(open); }), "Expected closing bracket");
    uint8_t* quoted = tokens("(\")\"");
    EXPECT_EQ(error_of([&] { find_closing_bracket(quoted); }), "Expected closing bracket");
}

}  // namespace
