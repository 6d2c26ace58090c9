// How INPUT cuts a typed line into fields and reads numbers from them:
// quoted fields keep their commas and spaces, plain fields lose trailing
// spaces, and text that is no number reads as 0 instead of failing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "statements/statements.h"

namespace {

const uint8_t* bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

// Every field of the line, taking fields until the line is used up (at most
// a few more than there are commas, so a reader that never advances stops).
std::vector<std::string> fields_of(const char* line) {
    std::vector<std::string> fields;
    const uint8_t* p = bytes(line);
    const uint8_t* end = p + std::strlen(line);
    for (int guard = 0; guard < 20; ++guard) {
        const uint8_t* start;
        int length;
        next_input_field(&p, &start, &length);
        EXPECT_GE(length, 0);
        EXPECT_TRUE(p <= end) << "read past the end of: " << line;
        fields.emplace_back(reinterpret_cast<const char*>(start), static_cast<size_t>(length));
        if (*p == 0) break;
    }
    return fields;
}

struct FieldCase {
    const char* line;
    std::vector<std::string> fields;
};

TEST(InputFields, LineIsCutAtCommasOutsideQuotes) {
    const FieldCase cases[] = {
        {"", {""}},
        {"   ", {""}},
        {"12abc", {"12abc"}},
        {"1,2,3", {"1", "2", "3"}},
        {"  a  ,  b  ", {"a", "b"}},
        {"inner space kept , x", {"inner space kept", "x"}},
        {"\"x, y \" trailing, z", {"x, y ", "z"}},
        {"\" padded \"", {" padded "}},
        {"\"unclosed, still one field", {"unclosed, still one field"}},
        {"\"\",b", {"", "b"}},
        {"a,,c", {"a", "", "c"}},
        {"a,\"q\"junk,\"r\"", {"a", "q", "r"}},
        {"semi;colons;stay", {"semi;colons;stay"}},
    };
    for (const FieldCase& c : cases) EXPECT_EQ(fields_of(c.line), c.fields) << "line: " << c.line;
}

TEST(InputFields, TrailingCommaLeavesNothingForTheNextVariable) {
    const uint8_t* p = bytes("7,");
    const uint8_t* start;
    int length;
    next_input_field(&p, &start, &length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(start), length), "7");
    next_input_field(&p, &start, &length);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(*p, 0);
}

struct IntegerCase {
    const char* text;
    int64_t value;
};

TEST(InputFields, IntegerFieldsReadLeadingDigitsAndSaturate) {
    const IntegerCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"42", 42},
        {"  42 apples", 42},
        {"+17", 17},
        {"-17x", -17},
        {"12.9", 12},
        {"1e3", 1},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"99999999999999999999999", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"-9223372036854775809", INT64_MIN},
        {"-99999999999999999999999", INT64_MIN},
        {"- 5", 0},
    };
    for (const IntegerCase& c : cases)
        EXPECT_EQ(input_field_integer(bytes(c.text), static_cast<int>(std::strlen(c.text))), c.value)
            << "text: " << c.text;
}

TEST(InputFields, IntegerReaderStopsAtTheFieldLength) {
    // The field is a slice of the line: digits after it belong to the next.
    EXPECT_EQ(input_field_integer(bytes("123,456"), 3), 123);
    EXPECT_EQ(input_field_integer(bytes("12345"), 2), 12);
}

struct FloatCase {
    const char* text;
    double value;
};

TEST(InputFields, FloatFieldsReadTheLongestDecimalBeginning) {
    const FloatCase cases[] = {
        {"", 0.0},
        {"abc", 0.0},
        {".", 0.0},
        {"-.", 0.0},
        {"e5", 0.0},
        {"3", 3.0},
        {"  2.5kg", 2.5},
        {"-.5e-1", -0.05},
        {"+4.", 4.0},
        {"1.5e3x", 1500.0},
        {"1E+2", 100.0},
        {"7e", 7.0},
        {"7e+", 7.0},
        {"7e-x", 7.0},
        {"1.2.3", 1.2},
        // Only decimal notation counts: no hexadecimal floats, no words.
        {"0x10", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"1e400", HUGE_VAL},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(input_field_float(bytes(c.text), static_cast<int>(std::strlen(c.text))), c.value)
            << "text: " << c.text;
}

TEST(InputFields, FloatReaderStopsAtTheFieldLength) {
    EXPECT_EQ(input_field_float(bytes("1.5,25"), 3), 1.5);
    EXPECT_EQ(input_field_float(bytes("2e10"), 2), 2.0);
}

}  // namespace
