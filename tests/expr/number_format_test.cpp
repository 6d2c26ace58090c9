// Numbers to text and text to numbers: digits in a base, integer fields,
// fixed and exponent forms of floats with their rounding quirks, and Val's
// choice between an integer and a float.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "expr/expr.h"

namespace {

// Formats into a buffer guarded by sentinel bytes.  A result may use the
// caller's usual 256 bytes as scratch (dropped zeros stay behind the
// terminator) but nothing beyond them, nor beyond a longer text's end.
struct Guarded {
    char bytes[600];
    Guarded() { std::memset(bytes, '#', sizeof bytes); }
    std::string text() const {
        const void* nul = std::memchr(bytes, 0, sizeof bytes);
        if (nul == nullptr) return "<unterminated>";
        return std::string(bytes);
    }
    bool tail_untouched(size_t text_size) const {
        size_t from = text_size + 1 > 256 ? text_size + 1 : 256;
        for (size_t k = from; k < sizeof bytes; k++)
            if (bytes[k] != '#') return false;
        return true;
    }
};

std::string float_text(double x, int width, int decimals, char fill) {
    Guarded g;
    format_float(g.bytes, x, width, decimals, fill);
    std::string s = g.text();
    EXPECT_TRUE(g.tail_untouched(s.size())) << "wrote past the terminator of " << s;
    return s;
}

std::string integer_text(int64_t v, int8_t fill, int width, int base) {
    Guarded g;
    format_integer(g.bytes, v, fill, width, base);
    std::string s = g.text();
    EXPECT_TRUE(g.tail_untouched(s.size())) << "wrote past the terminator of " << s;
    return s;
}

std::string digits_text(int64_t v, int base) {
    Guarded g;
    integer_to_text(g.bytes, v, base);
    std::string s = g.text();
    EXPECT_TRUE(g.tail_untouched(s.size())) << "wrote past the terminator of " << s;
    return s;
}

const int64_t MOST_NEGATIVE = std::numeric_limits<int64_t>::min();
const int64_t MOST_POSITIVE = std::numeric_limits<int64_t>::max();

TEST(IntegerToText, DigitsInEachBase) {
    struct Case {
        int64_t value;
        int base;
        std::string expected;
    } cases[] = {
        {0, 10, "0"},
        {0, 2, "0"},
        {0, 16, "0"},
        {7, 10, "7"},
        {-7, 10, "-7"},
        {1234567890, 10, "1234567890"},
        {MOST_POSITIVE, 10, "9223372036854775807"},
        {MOST_NEGATIVE, 10, "-9223372036854775808"},
        {255, 16, "FF"},
        {48879, 16, "BEEF"},
        {-1, 16, "FFFFFFFFFFFFFFFF"},
        {MOST_NEGATIVE, 16, "8000000000000000"},
        {5, 2, "101"},
        {-1, 2, std::string(64, '1')},
        {MOST_NEGATIVE, 2, "1" + std::string(63, '0')},
        {8, 8, "10"},
        {-8, 8, "1777777777777777777770"},
        {35, 36, "Z"},
        {36, 36, "10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digits_text(c.value, c.base), c.expected) << c.value << " in base " << c.base;
}

TEST(FormatInteger, FieldsSignsAndFill) {
    struct Case {
        int64_t value;
        int8_t fill;
        int width;
        int base;
        const char* expected;
    } cases[] = {
        // Width 4 with spaces: the sign sits directly before the digits.
        {5, ' ', 4, 10, "   5"},
        {-5, ' ', 4, 10, "  -5"},
        // With '0' the sign goes first and the zeros follow it.
        {-5, '0', 4, 10, "-005"},
        {5, '0', 4, 10, "0005"},
        // A negative width asks for '+' on values that are not negative.
        {5, ' ', -4, 10, "  +5"},
        {0, ' ', -3, 10, " +0"},
        {-5, ' ', -4, 10, "  -5"},
        {5, '0', -4, 10, "+005"},
        // No room for the sign: the field grows by one.
        {-15, ' ', 0, 10, "-15"},
        {-55, ' ', 2, 10, "-55"},
        {55, ' ', -2, 10, "+55"},
        {-5, '0', 1, 10, "-5"},
        // Digits wider than the field are never cut.
        {123456, ' ', 3, 10, "123456"},
        {-123456, '0', 3, 10, "-123456"},
        // Any fill character works.
        {1, 'a', 3, 10, "aa1"},
        // A negative fill forces the minus sign (how -0 is written).
        {0, -' ', 0, 10, "-0"},
        {0, -' ', 4, 10, "  -0"},
        {0, -'0', 4, 10, "-000"},
        // The most negative value keeps all its digits under a single sign.
        {MOST_NEGATIVE, ' ', 0, 10, "-9223372036854775808"},
        {MOST_NEGATIVE, ' ', 22, 10, "  -9223372036854775808"},
        // Other bases: the unsigned pattern and never a sign, even with a
        // negative width.
        {-1, '0', 1, 16, "FFFFFFFFFFFFFFFF"},
        {255, '0', 4, 16, "00FF"},
        {255, '0', -4, 16, "00FF"},
        {5, '0', 8, 2, "00000101"},
        {8, '0', 1, 8, "10"},
        {1, '0', 0, 16, "1"},
        {MOST_NEGATIVE, '0', 1, 16, "8000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(integer_text(c.value, c.fill, c.width, c.base), c.expected)
            << c.value << " fill '" << static_cast<char>(c.fill < 0 ? -c.fill : c.fill) << "'"
            << (c.fill < 0 ? " (negated)" : "") << " width " << c.width << " base " << c.base;
}

TEST(FormatInteger, WideFieldFillsEveryPosition) {
    std::string s = integer_text(42, '*', 255, 10);
    ASSERT_EQ(s.size(), 255u);
    EXPECT_EQ(s.find_first_not_of('*'), 253u);
    EXPECT_EQ(s.substr(253), "42");
}

struct FloatCase {
    double x;
    int width;
    int decimals;
    char fill;
    const char* expected;
};

void expect_floats(const FloatCase* begin, const FloatCase* end) {
    for (const FloatCase* c = begin; c != end; ++c)
        EXPECT_EQ(float_text(c->x, c->width, c->decimals, c->fill), c->expected)
            << "x=" << c->x << " width " << c->width << " decimals " << c->decimals;
}

TEST(FormatFloat, AutomaticForm) {
    const FloatCase cases[] = {
        {0.0, 0, AUTO_DECIMALS, ' ', "0"},
        {-0.0, 0, AUTO_DECIMALS, ' ', "0"},
        {1.0, 0, AUTO_DECIMALS, ' ', "1"},
        {0.5, 0, AUTO_DECIMALS, ' ', "0.5"},
        {-0.5, 0, AUTO_DECIMALS, ' ', "-0.5"},
        {3.14159265358979, 0, AUTO_DECIMALS, ' ', "3.141592654"},
        {-3.14159265358979, 0, AUTO_DECIMALS, ' ', "-3.141592654"},
        {123456.789, 0, AUTO_DECIMALS, ' ', "123456.789"},
        {1.0 / 3.0, 0, AUTO_DECIMALS, ' ', "0.3333333333"},
        {2.0 / 3.0, 0, AUTO_DECIMALS, ' ', "0.6666666667"},
        {0.0001, 0, AUTO_DECIMALS, ' ', "0.0001"},
        {0.00012345678912345, 0, AUTO_DECIMALS, ' ', "0.0001234567891"},
        {999999.5, 0, AUTO_DECIMALS, ' ', "999999.5"},
        {100.0, 0, AUTO_DECIMALS, ' ', "100"},
        {-42.25, 0, AUTO_DECIMALS, ' ', "-42.25"},
        // Ten significant digits: the eleventh rounds the tenth.
        {12.34567890123, 0, AUTO_DECIMALS, ' ', "12.3456789"},
        {1.99999999999, 0, AUTO_DECIMALS, ' ', "2"},
        // Outside 0.0001 <= |x| < 1000000: exponent form with nine decimals.
        {0.00001, 0, AUTO_DECIMALS, ' ', "1.000000000e-05"},
        {-0.00001, 0, AUTO_DECIMALS, ' ', "-1.000000000e-05"},
        {1000000.0, 0, AUTO_DECIMALS, ' ', "1.000000000e+06"},
        {1e10, 0, AUTO_DECIMALS, ' ', "1.000000000e+10"},
        {-2.5e-7, 0, AUTO_DECIMALS, ' ', "-2.500000000e-07"},
        {1.5e123, 0, AUTO_DECIMALS, ' ', "1.500000000e+123"},
        {1e-100, 0, AUTO_DECIMALS, ' ', "1.000000000e-100"},
        // Rounding carries the mantissa to 10 and the exponent stays.
        {9.99999999999e10, 0, AUTO_DECIMALS, ' ', "10.000000000e+10"},
        // The extremes of the double range keep a sane mantissa, the
        // subnormal ones included.
        {1.7976931348623157e308, 0, AUTO_DECIMALS, ' ', "1.797693135e+308"},
        {2.2250738585072014e-308, 0, AUTO_DECIMALS, ' ', "2.225073859e-308"},
        {1e-310, 0, AUTO_DECIMALS, ' ', "1.000000000e-310"},
        {4.9406564584124654e-324, 0, AUTO_DECIMALS, ' ', "4.940656458e-324"},
    };
    expect_floats(std::begin(cases), std::end(cases));
}

TEST(FormatFloat, GivenDecimalsAndWidth) {
    const FloatCase cases[] = {
        {3.14159, 4, 2, ' ', "   3.14"},
        {5.0, 3, 2, '0', "005.00"},
        // Halves go away from zero.
        {1.5, 0, 0, ' ', "2"},
        {2.5, 0, 0, ' ', "3"},
        {-2.5, 0, 0, ' ', "-3"},
        {0.49, 0, 0, ' ', "0"},
        // A negative value keeps its sign even when nothing but zeros shows.
        {-0.4, 0, 1, ' ', "-0.4"},
        {-0.04, 0, 0, ' ', "-0"},
        {-0.04, 0, 1, ' ', "-0.0"},
        {-0.04, 4, 1, ' ', "  -0.0"},
        {-0.04, 4, 1, '0', "-000.0"},
        {-0.0, 0, 2, ' ', "0.00"},
        // Given decimals keep their trailing zeros.
        {1.0, 0, 3, ' ', "1.000"},
        // Each decimal comes from a rounded multiplication by ten, so the
        // binary noise of 0.1 never shows.
        {0.1, 0, 20, ' ', "0.10000000000000000000"},
        {-7.25, 6, 2, '*', "****-7.25"},
        // A negative width adds '+' to values that are not negative.
        {1.25, -4, 1, ' ', "  +1.3"},
        // The fill loses its top bit.
        {1.0, 3, 0, static_cast<char>('x' | 0x80), "xx1"},
        // The largest 64-bit values still go through the integer field.
        {-9223372036854775808.0, 0, 0, ' ', "-9223372036854775808"},
        {9223372036854774784.0, 0, 1, ' ', "9223372036854774784.0"},
    };
    expect_floats(std::begin(cases), std::end(cases));
}

TEST(FormatFloat, ExponentFormForNegativeDecimals) {
    const FloatCase cases[] = {
        {12345.0, 0, -2, ' ', "1.23e+04"},
        {12355.0, 0, -2, ' ', "1.24e+04"},
        {-0.000123, 0, -3, ' ', "-1.230e-04"},
        {0.5, 0, -1, ' ', "5.0e-01"},
        {0.0, 0, -2, ' ', "0.00e+00"},
        {1e100, 0, -1, ' ', "1.0e+100"},
        {99.96, 0, -2, ' ', "10.00e+01"},
        {7.0, 3, -1, '0', "007.0e+00"},
    };
    expect_floats(std::begin(cases), std::end(cases));
}

TEST(FormatFloat, ValuesWithoutDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FloatCase cases[] = {
        {inf, 0, AUTO_DECIMALS, ' ', "inf"},
        {-inf, 0, AUTO_DECIMALS, ' ', "-inf"},
        {nan, 0, AUTO_DECIMALS, ' ', "nan"},
        {-nan, 0, AUTO_DECIMALS, ' ', "nan"},
        {inf, 10, 2, '0', "inf"},
        {-inf, -5, -3, ' ', "-inf"},
        {nan, 8, 0, '*', "nan"},
    };
    expect_floats(std::begin(cases), std::end(cases));
}

TEST(FormatFloat, FixedFormBeyondTheIntegerRange) {
    const std::string e300 =
        "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750"
        "80447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233"
        "79478809005936895323497079994508111903896764088007465274278014249457925878882005684283811566"
        "9472196386865459400540160";
    const std::string largest =
        "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863"
        "27668781715404589535143824642343213268894641827684675467035375169860499105765512820762454900"
        "90389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177"
        "180919299881250404026184124858368";
    struct Case {
        double x;
        int width;
        int decimals;
        std::string expected;
    } cases[] = {
        {9223372036854775808.0, 0, 0, "9223372036854775808"},
        {-9223372036854777856.0, 0, 0, "-9223372036854777856"},
        {1e19, 0, 2, "10000000000000000000.00"},
        {-1e20, 0, 1, "-100000000000000000000.0"},
        {1e19, -3, 0, "+10000000000000000000"},
        {1e19, 25, 0, "     10000000000000000000"},
        {-1e19, 25, 0, "    -10000000000000000000"},
        {1e300, 0, 2, e300 + ".00"},
        {1.7976931348623157e308, 0, 0, largest},
        {-1.7976931348623157e308, 0, 20, "-" + largest + "." + std::string(20, '0')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(float_text(c.x, c.width, c.decimals, ' '), c.expected)
            << "x=" << c.x << " width " << c.width << " decimals " << c.decimals;
    EXPECT_EQ(float_text(-1e19, 25, 0, '0'), "-000010000000000000000000");
}

// Val's rule: based digits after '&', else the longer of the integer and
// the float prefix, the integer winning a tie.
TEST(TextToNumber, IntegerOrFloat) {
    struct Case {
        const char* text;
        uint8_t type;
        int64_t integer;
        double real;
    } cases[] = {
        {"12", TYPE_INTEGER, 12, 0},
        {"12.5", TYPE_FLOAT, 0, 12.5},
        {"1E3", TYPE_FLOAT, 0, 1000.0},
        {"1e-2", TYPE_FLOAT, 0, 0.01},
        {" 42 apples", TYPE_INTEGER, 42, 0},
        {"\t-17x", TYPE_INTEGER, -17, 0},
        {"+8", TYPE_INTEGER, 8, 0},
        {"abc", TYPE_INTEGER, 0, 0},
        {"", TYPE_INTEGER, 0, 0},
        {"-", TYPE_INTEGER, 0, 0},
        {".", TYPE_INTEGER, 0, 0},
        {".5", TYPE_FLOAT, 0, 0.5},
        {"-.5", TYPE_FLOAT, 0, -0.5},
        {"5.", TYPE_FLOAT, 0, 5.0},
        {"1.2.3", TYPE_FLOAT, 0, 1.2},
        // An exponent letter without digits is not part of the number.
        {"7e", TYPE_INTEGER, 7, 0},
        {"7e+", TYPE_INTEGER, 7, 0},
        {"2.5E+2x", TYPE_FLOAT, 0, 250.0},
        // Saturation at the 64-bit limits; the same number of characters
        // read as a float does not beat the integer.
        {"99999999999999999999", TYPE_INTEGER, MOST_POSITIVE, 0},
        {"-99999999999999999999", TYPE_INTEGER, MOST_NEGATIVE, 0},
        {"9223372036854775807", TYPE_INTEGER, MOST_POSITIVE, 0},
        {"9223372036854775808", TYPE_INTEGER, MOST_POSITIVE, 0},
        {"-9223372036854775808", TYPE_INTEGER, MOST_NEGATIVE, 0},
        {"-9223372036854775807", TYPE_INTEGER, -9223372036854775807, 0},
        // Words and hexadecimal forms a C library would read are not numbers.
        {"inf", TYPE_INTEGER, 0, 0},
        {"nan", TYPE_INTEGER, 0, 0},
        {"0x1A", TYPE_INTEGER, 0, 0},
        // Based text.
        {"&HFF", TYPE_INTEGER, 255, 0},
        {"&hff", TYPE_INTEGER, 255, 0},
        {"&HfFg", TYPE_INTEGER, 255, 0},
        {"&O17", TYPE_INTEGER, 15, 0},
        {"&o178", TYPE_INTEGER, 15, 0},
        {"&B101", TYPE_INTEGER, 5, 0},
        {"&b1012", TYPE_INTEGER, 5, 0},
        {"&H", TYPE_INTEGER, 0, 0},
        {"&HFFFFFFFFFFFFFFFF", TYPE_INTEGER, -1, 0},
        {"&H1FFFFFFFFFFFFFFFE", TYPE_INTEGER, -2, 0},
        {"&Z1", TYPE_INTEGER, 0, 0},
        {"&", TYPE_INTEGER, 0, 0},
        {"&12", TYPE_INTEGER, 0, 0},
        // '&' counts only at the very start.
        {" &HFF", TYPE_INTEGER, 0, 0},
    };
    for (const Case& c : cases) {
        double f = -123.0;
        int64_t i = -123;
        uint8_t type = text_to_number(c.text, &f, &i);
        ASSERT_EQ(type, c.type) << '"' << c.text << '"';
        if (type == TYPE_INTEGER)
            EXPECT_EQ(i, c.integer) << '"' << c.text << '"';
        else
            EXPECT_DOUBLE_EQ(f, c.real) << '"' << c.text << '"';
    }
}

TEST(TextToNumber, OutOfRangeFloats) {
    double f = 0;
    int64_t i = 0;
    ASSERT_EQ(text_to_number("1e400", &f, &i), TYPE_FLOAT);
    EXPECT_TRUE(std::isinf(f) && f > 0);
    ASSERT_EQ(text_to_number("-1e400", &f, &i), TYPE_FLOAT);
    EXPECT_TRUE(std::isinf(f) && f < 0);
    ASSERT_EQ(text_to_number("1e-400", &f, &i), TYPE_FLOAT);
    EXPECT_EQ(f, 0.0);
}

}  // namespace
