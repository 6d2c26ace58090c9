// The string functions on values that make their searches and cuts awkward.
#include <cstdint>
#include <string>
#include <vector>

#include "../expr/expr_fixture.h"

namespace {

class StringFunctionTest : public ExprTest {
protected:
    int64_t integer_of(const char* expression) {
        Value v{0, 0, nullptr, TYPE_INTEGER};
        evaluate_expression(tokens(expression), v, false);
        release_temp();
        return v.i;
    }
};

// Instr looks only where the needle's first byte occurs: over every needle of
// one to three bytes from a small alphabet (with a byte above 127), in texts
// full of near misses, and from every start, it must find what a plain
// search from the start finds.
TEST_F(StringFunctionTest, InstrFindsWhatAPlainSearchFinds) {
    const std::string alphabet = "ab\xE9";
    std::vector<std::string> all_needles;
    for (char a : alphabet) {
        all_needles.push_back(std::string(1, a));
        for (char b : alphabet) {
            all_needles.push_back(std::string{a, b});
            for (char c : alphabet) all_needles.push_back(std::string{a, b, c});
        }
    }
    const std::string hays[] = {"", "a", "aab", "abab\xE9", "aaab", "\xE9\xE9" "a\xE9" "b", "babbaabab", std::string(250, 'a') + "b"};
    for (const std::string& hay : hays) {
        set_string_variable("H$", hay.c_str());
        for (const std::string& needle : all_needles) {
            set_string_variable("N$", needle.c_str());
            for (int start = 1; start <= static_cast<int>(hay.size()) + 2; ++start) {
                size_t found = hay.find(needle, static_cast<size_t>(start - 1));
                int64_t expected = found == std::string::npos ? 0 : static_cast<int64_t>(found) + 1;
                set_integer_variable("S%", start);
                EXPECT_EQ(integer_of("Instr(S%, H$, N$)"), expected)
                    << "start " << start << " in \"" << hay << "\" for \"" << needle << "\"";
            }
        }
    }
}

}  // namespace
