// split_spans on tokenised argument texts: entries alternate argument and
// delimiter, each a piece of the text where it stands, brackets and quotes
// are never split, and the byte after Then or Else is a command code that
// must not be taken for a token.  evaluate_span reads an argument up to its
// end as if the end were a terminator.
#include <string>
#include <vector>

#include "expr_fixture.h"

namespace {

class SplitTest : public ExprTest {
protected:
    // The entries' bytes, or the error message as the only element prefixed
    // "!".  Every entry lies inside the text; an argument left out is an
    // empty span at the delimiter after it.
    std::vector<std::string> split(uint8_t* text, const std::string& delimiters, int max_entries = 100) {
        std::vector<std::string> result;
        const size_t length = std::strlen(reinterpret_cast<char*>(text));
        std::string message = error_of([&] {
            SpanList list;
            list.count = -1;
            split_spans(list, text, max_entries, delimiters.c_str());
            for (int k = 0; k < list.count; ++k) {
                const Span& s = list.entry[k];
                EXPECT_TRUE(s.start >= text && s.end >= s.start && s.end <= text + length) << "entry " << k;
                if (s.empty()) {
                    EXPECT_NE(delimiters.find(static_cast<char>(*s.start)), std::string::npos) << "entry " << k;
                }
                result.emplace_back(reinterpret_cast<char*>(s.start), s.end - s.start);
            }
        });
        if (!message.empty()) return {"!" + message};
        return result;
    }
    std::vector<std::string> split(const char* source, const std::string& delimiters, int max_entries = 100) {
        return split(tokens(source), delimiters, max_entries);
    }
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

TEST_F(SplitTest, SpanHelpers) {
    uint8_t* text = tokens("ab , , c");
    SpanList list;
    split_spans(list, text, 100, ",");
    ASSERT_EQ(list.count, 5);
    EXPECT_EQ(list.entry[0].first(), 'a');
    EXPECT_EQ(list.entry[0].length(), 2);
    EXPECT_TRUE(list.entry[1].is(','));
    EXPECT_FALSE(list.entry[0].is('a'));
    EXPECT_TRUE(list.entry[2].empty());
    EXPECT_EQ(list.entry[2].first(), 0);
    uint8_t out[2];
    copy_span(list.entry[0], out, sizeof out);  // cut to the room there is
    EXPECT_STREQ(reinterpret_cast<char*>(out), "a");
}

// An argument evaluated where it stands stops at its end, whatever follows
// there: an operator, a word, another argument.  The messages are those of
// the same argument copied out and terminated.
struct SpanCase {
    const char* statement;  // tokenised as typed
    int entry;              // the entry evaluated, of a split at = To Step
    const char* expected;   // its value, or "!" and the message
};

const SpanCase span_cases[] = {
    {"FOR 1 + 1 = 3 TO 10", 0, "2"},          // the = after it is not read
    {"FOR I = 1 + 2 TO 10", 2, "3"},
    {"FOR I = 2 TO 3 * 4 STEP 5", 4, "12"},
    {"FOR I = 2 TO 3 STEP 5 - 1", 6, "4"},
    {"FOR I = 1 = 1 TO 2", 2, "1"},          // the second = is the expression's own
    {"FOR I = (1 + 2) * 2 TO 2", 2, "6"},
    {"FOR I = \"a=b\" TO 2", 2, "a=b"},
    {"FOR I = 1 , 2 TO 2", 2, "1"},          // a comma ends it as it ended a copy
    {"FOR I = 1 2 TO 2", 2, "!Expression syntax"},
    {"FOR I = 1 + TO 2", 2, "!Syntax"},
    {"FOR I = TO 2", 2, "!Syntax"},          // an argument left out
    {"FOR I = 1 TO 2 ' note", 4, "2"},
    {"FOR I = Abs(-3) TO 2", 2, "3"},
};

TEST_F(SplitTest, SpansEvaluateUpToTheirEnd) {
    const char delimiters[] = {static_cast<char>(codes.equals), static_cast<char>(codes.to),
                               static_cast<char>(codes.step), 0};
    for (const auto& c : span_cases) {
        uint8_t* text = statement_arguments_of(c.statement);
        SpanList list;
        split_spans(list, text, 9, delimiters);
        ASSERT_LT(c.entry, list.count) << c.statement;
        std::string got;
        std::string message = error_of([&] {
            Value v{0, 0, nullptr, 0};
            uint8_t* end = evaluate_span(list.entry[c.entry], v, false);
            if (end != list.entry[c.entry].end && *end != ',') got = "stopped early: ";
            if (v.type == TYPE_STRING) got += text_of(v.s);
            else if (v.type == TYPE_INTEGER) got += std::to_string(v.i);
            else got += std::to_string(v.f);
        });
        if (!message.empty()) got = "!" + message;
        EXPECT_EQ(got, c.expected) << c.statement;
    }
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
