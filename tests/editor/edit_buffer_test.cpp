// The editor's text and the stored program: listing into the buffer with the
// return position, tokenising back, and the limits on both ways.
#include "editor/editor_test_support.h"

namespace editor_test {
namespace {

using EditBufferTest = EditorTest;

TEST_F(EditBufferTest, ProgramBecomesListedLinesSeparatedByLineFeeds) {
    program("10 print  a$;b$\n\nif x then ?1 else ?2\n   label: x=1");
    ASSERT_TRUE(program_to_text());
    EXPECT_EQ(text(), "10 Print  a$;b$\n\nIf x Then Print 1 Else Print 2\n   label: x=1");
    EXPECT_EQ(ed.line_count, 4);
    EXPECT_EQ(ed.cursor, 0);
}

TEST_F(EditBufferTest, EmptyProgramIsOneEmptyLine) {
    ASSERT_TRUE(program_to_text());
    EXPECT_EQ(text(), "");
    EXPECT_EQ(ed.line_count, 1);
}

TEST_F(EditBufferTest, CursorOpensAtTheReturnPosition) {
    program("a=1\nb=2\n  c=3");
    struct Case {
        int line, column, cursor;
    } cases[] = {
        {1, 0, 4},   // the line of an error, column 0
        {2, 3, 11},  // a saved line and column
        {2, 99, 13}, // a column past the line's end stops at its end
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        edit_return_line = program_line(c.line + 1);
        edit_return_column = c.column;
        ASSERT_TRUE(program_to_text());
        EXPECT_EQ(ed.cursor, c.cursor) << c.line << "," << c.column;
    }
    edit_return_line = nullptr;
    ASSERT_TRUE(program_to_text());
    EXPECT_EQ(ed.cursor, 0);
}

TEST_F(EditBufferTest, TextBecomesTheProgramLineForLine) {
    set_text("10 PRINT \"a\"\n\nFOR i=1 TO 3:NEXT\nlbl:");
    ASSERT_TRUE(text_to_program().ok);
    EXPECT_EQ(listing(), "10 Print \"a\"\n\nFor i=1 To 3:Next\nlbl:");
    EXPECT_EQ(line_ordinal(program_end()), 4);
}

// A listing that would not fit the buffer is refused before the buffer or
// the program changes.
TEST_F(EditBufferTest, ListingTooLongForTheBufferIsRefused) {
    std::string line(255, '?');
    for (int i = 1; i < 255; i += 2) line[i] = ':';
    std::string all;
    for (int i = 0; i < 700; ++i) {
        if (i) all += '\n';
        all += line;
    }
    program(all);
    EXPECT_FALSE(program_to_text());
    EXPECT_EQ(line_ordinal(program_end()), 700);
    EXPECT_EQ(edit("\x1b"), "Not enough memory");
    EXPECT_FALSE(test_screen::screen.editor_screen);
    EXPECT_EQ(test_screen::screen.editor_screen_entries, 0);
    EXPECT_EQ(line_ordinal(program_end()), 700);
}

TEST_F(EditBufferTest, StoringRefusesWhatProgramMemoryCannotHold) {
    program("x=1");
    // An empty line is one character of text and two bytes of program.
    std::string lines(300000, '\n');
    set_text(lines.c_str());
    StoreResult r = text_to_program();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.too_long);
    EXPECT_GT(r.line, 200000);
    EXPECT_EQ(listing(), "x=1");
}

TEST_F(EditBufferTest, StoringRefusesALineLongerThanAProgramFileLine) {
    std::string text = "a=1\n" + std::string(MAX_PROGRAM_FILE_LINE + 1, 'x') + "\nb=2";
    set_text(text.c_str());
    StoreResult r = text_to_program();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.too_long);
    EXPECT_EQ(r.line, 1);
}

TEST_F(EditBufferTest, LineSearchesAgreeAcrossTheCache) {
    std::string all;
    for (int i = 0; i < 50; ++i) {
        if (i) all += '\n';
        all += std::string(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26));
    }
    set_text(all.c_str());
    // Forward, back a little, back far, and past the end.
    int order[] = {10, 40, 38, 3, 49, 0, 25, 60};
    for (int n : order) {
        int expected = 0;
        for (int i = 0; i < (n < 50 ? n : 49); ++i) expected += i % 7 + 1;
        EXPECT_EQ(line_start_of(n), expected) << n;
        EXPECT_EQ(line_index_of(expected), n < 50 ? n : 49);
    }
}

}  // namespace
}  // namespace editor_test
