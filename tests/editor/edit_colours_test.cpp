// Syntax colours: the rules of the colour state machine, drawn on the test
// screen, and ZVCOLOURS.
#include "editor/editor_test_support.h"

namespace editor_test {
namespace {

using EditColoursTest = EditorTest;

constexpr int T = 15, C = 14, K = 11, S = 10, N = 15;

// The colour of every character of one line as drawn (the default number
// colour equals the text colour, so numbers get their own here).
class ColourRules : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        editor_colours.number = 13;
    }
    std::string colours_of(const char* line) {
        program(line);
        edit(Keys(SNAP) + 27);
        const Screen& s = snap(0);
        std::string shown;
        for (size_t i = 0; i < std::strlen(line); ++i) shown += code(s.at(static_cast<int>(i), 0).foreground);
        return shown;
    }
    static char code(int colour) {
        switch (colour) {
            case 15: return 't';
            case 14: return 'c';
            case 11: return 'k';
            case 10: return 's';
            case 13: return 'n';
            default: return '?';
        }
    }
};

TEST_F(ColourRules, EachElementGetsItsColour) {
    struct Case {
        const char* line;
        const char* colours;
    } cases[] = {
        // An apostrophe in a string is no comment; one after it is.
        {"A$ = \"it's\" ' note", "tttttsssssstcccccc"},
        {"REM all of it", "ccccccccccccc"},
        // &HFF is one number; 12AB continues the number.
        {"X = &HFF", "ttttnnnn"},
        {"X = 12AB", "ttttnnnn"},
        {"X = -5 + .5", "ttttnntttnn"},
        // OPTION EXPLICIT: the word after OPTION only.
        {"OPTION EXPLICIT", "kkkkkktkkkkkkkk"},
        {"X = EXPLICIT", "tttttttttttt"},
        // A keyword must end where a name could not go on; it keeps its
        // colour through "$" and "." after it; a space ends it, also inside
        // a keyword of two words.
        {"PRINTER = 1", "ttttttttttn"},
        {"PRINT LEFT$(A$, 1)", "kkkkktkkkkktttttnt"},
        {"ABS = ABS(1)", "ttttttkkktnt"},
        {"K$ = Inkey$.a", "tttttkkkkkkkk"},
        {"X = Timer.5", "ttttttttttt"},
        {"END IF", "kkktkk"},
        {"a AND b MOD 2", "ttkkktttkkktn"},
        {"SELECT CASE x", "kkkkkktkkkktt"},
        {"OPEN f$ FOR OUTPUT AS #1", "kkkkttttkkktkkkkkktkkttn"},
        {"DEADBEEF 1", "nnnnnnnntn"},
        {"x1 = 2", "tttttn"},
    };
    for (const Case& c : cases) EXPECT_EQ(colours_of(c.line), c.colours) << c.line;
}

TEST_F(EditColoursTest, ZvcoloursNeedsExactlySevenValues) {
    struct Case {
        const char* setting;
        EditorColours expected;
    } cases[] = {
        {"1,2,3,4,5,6,7", {1, 2, 3, 4, 5, 6, 7}},
        {" 9, 8x,,4 ,3,2,1", {9, 8, 0, 4, 3, 2, 1}},
        {"1,2,3,4,5,6", {15, 0, 14, 11, 10, 15, 5}},
        {"1,2,3,4,5,6,7,8", {15, 0, 14, 11, 10, 15, 5}},
        {"", {15, 0, 14, 11, 10, 15, 5}},
    };
    for (const Case& c : cases) {
        editor_colours = EditorColours{15, 0, 14, 11, 10, 15, 5};
        setenv("ZVCOLOURS", c.setting, 1);
        read_zvcolours();
        const EditorColours& e = c.expected;
        const EditorColours& got = editor_colours;
        EXPECT_TRUE(got.text == e.text && got.background == e.background && got.comment == e.comment &&
                    got.keyword == e.keyword && got.string == e.string && got.number == e.number &&
                    got.status == e.status)
            << c.setting;
    }
}

TEST_F(EditColoursTest, ZvcoloursIsReadAtEveryEditAndKept) {
    program("PRINT \"x\" ' c");
    setenv("ZVCOLOURS", "7,1,2,3,4,6,9", 1);
    EXPECT_EQ(edit(Keys(SNAP) + 27), "");
    const Screen& s = snap(0);
    EXPECT_EQ(s.at(0, 0).foreground, 3);
    EXPECT_EQ(s.at(0, 0).background, 1);
    EXPECT_EQ(s.at(6, 0).foreground, 4);
    EXPECT_EQ(s.at(10, 0).foreground, 2);
    EXPECT_EQ(s.at(5, 0).foreground, 7);
    EXPECT_EQ(s.at(0, 22).foreground, 9);
    // A malformed value later keeps the colours in force.
    setenv("ZVCOLOURS", "1,2", 1);
    EXPECT_EQ(edit(Keys(SNAP) + 27), "");
    EXPECT_EQ(snap(0).at(0, 0).foreground, 3);
    unsetenv("ZVCOLOURS");
    EXPECT_EQ(edit(Keys(SNAP) + 27), "");
    EXPECT_EQ(snap(0).at(0, 0).foreground, 3);
}

TEST_F(EditColoursTest, KeywordMatching) {
    struct Case {
        const char* text;
        const char* keyword;
        bool match;
    } cases[] = {
        {"print x", "Print", true},   {"PRINTER", "Print", false}, {"Print.x", "Print", false},
        {"left$(a$)", "Left$(", true}, {"left (", "Left$(", false}, {"End If", "End If", true},
        {"End  If", "End If", false}, {"Inkey$x", "Inkey$", true},  {"pri", "Print", false},
    };
    for (const Case& c : cases) EXPECT_EQ(keyword_matches(c.text, c.keyword), c.match) << c.text;
}

}  // namespace
}  // namespace editor_test
