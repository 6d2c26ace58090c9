// split_arguments on tokenised argument texts: entries alternate argument
// and delimiter, brackets and quotes are never split, and the byte after
// Then or Else is a command code that must not be taken for a token.
#include <string>
#include <vector>

#include "expr_fixture.h"

namespace {

class SplitTest : public ExprTest {
protected:
    // The entries, or the error message as the only element prefixed "!".
    std::vector<std::string> split(uint8_t* text, const std::string& delimiters, int max_entries = 100) {
        std::vector<std::string> result;
        uint8_t* before = text;
        std::string message = error_of([&] {
            int count = -1;
            split_arguments(&text, max_entries, buffer_, entries_, &count, delimiters.c_str());
            for (int k = 0; k < count; ++k) result.emplace_back(reinterpret_cast<char*>(entries_[k]));
        });
        EXPECT_EQ(text, before) << "the text pointer is read, not advanced";
        if (!message.empty()) return {"!" + message};
        return result;
    }
    std::vector<std::string> split(const char* source, const std::string& delimiters, int max_entries = 100) {
        return split(tokens(source), delimiters, max_entries);
    }

    uint8_t buffer_[1024];
    uint8_t* entries_[100];
};

using Entries = std::vector<std::string>;

struct Case {
    const char* text;
    const char* delimiters;
    int max_entries;
    Entries expected;
};

const Case cases[] = {
    {"", ",", 100, {}},
    {"   x   ", ",", 100, {"x"}},
    {"a,b", ",", 100, {"a", ",", "b"}},
    {"a,b", ";", 100, {"a,b"}},
    {"a, b ;c", ",;", 100, {"a", ",", "b", ";", "c"}},
    {"f(1,2),3", ",", 100, {"f(1,2)", ",", "3"}},
    {"Left$(a$,2), 3", ",", 100, {"\x93" "a$,2)", ",", "3"}},  // 0x93: the Left$( token
    {"\"x,y\",z", ",", 100, {"\"x,y\"", ",", "z"}},
    {"a ' note, more", ",", 100, {"a"}},
    {"a, ,b", ",", 100, {"a", ",", "", ",", "b"}},
    {"a,,b", ",", 100, {"a", ",", "", ",", "b"}},
    {",b", ",", 100, {",", "b"}},
    {"a,", ",", 100, {"a", ","}},
    {"x y  ,  z", ",", 100, {"x y", ",", "z"}},   // inner spaces stay, outer ones go
    {"(1, 2)", "(,", 100, {"1", ",", "2"}},
    {"(1, 2) tail", "(,", 100, {"1", ",", "2"}},
    {"((1,2), 3)", "(,", 100, {"(1,2)", ",", "3"}},
    {"1, 2", "(,", 100, {"!Syntax"}},
    {"(1, 2", "(,", 100, {"!Syntax"}},
    {"a,b,c", ",", 3, {"!Syntax"}},
    {"a,b,c", ",", 5, {"a", ",", "b", ",", "c"}},
    {"a,,b", ",", 2, {"!Syntax"}},                 // the left-out argument counts too
    {"f(1, 2", ",", 100, {"!Expected closing bracket"}},
};

TEST_F(SplitTest, Cases) {
    for (const auto& c : cases) EXPECT_EQ(split(c.text, c.delimiters, c.max_entries), c.expected) << c.text;
}

TEST_F(SplitTest, UnclosedQuoteIsASyntaxError) {
    // The tokeniser always closes a string, so this text is built by hand.
    uint8_t text[] = "a, \"open";
    EXPECT_EQ(split(text, ","), Entries{"!Syntax"});
}

TEST_F(SplitTest, KeywordDelimiters) {
    std::string to_step = {static_cast<char>(codes.to), static_cast<char>(codes.step)};
    Entries got = split("1 To 10 Step 2", to_step);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], "1");
    EXPECT_EQ(got[1], std::string(1, static_cast<char>(codes.to)));
    EXPECT_EQ(got[2], "10");
    EXPECT_EQ(got[3], std::string(1, static_cast<char>(codes.step)));
    EXPECT_EQ(got[4], "2");
}

TEST_F(SplitTest, CommandAfterThenOrElseIsNotAToken) {
    // Print's command code has the value of a function token with an
    // argument list; read as that, it would swallow the rest of the line.
    const std::string print(1, static_cast<char>(codes.cmd_print));
    const std::string then_(1, static_cast<char>(codes.then_)), else_(1, static_cast<char>(codes.else_));
    ASSERT_TRUE(token_row(codes.cmd_print)->type & KIND_FUNCTION);

    uint8_t* text = statement_arguments_of("IF X THEN PRINT 1, 2 ELSE PRINT 3");
    EXPECT_EQ(split(text, "," + then_ + else_),
              (Entries{"X", then_, print + "1", ",", "2", else_, print + "3"}));
    // Then copied as part of an argument protects the command after it too.
    text = statement_arguments_of("IF X THEN PRINT 1");
    EXPECT_EQ(split(text, ","), (Entries{"X " + then_ + " " + print + "1"}));
}

}  // namespace
