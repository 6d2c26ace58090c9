// The output column the interpreter keeps, and the cursor rules.
#include "console/console_test_support.h"
#include "io/files.h"

namespace console_test {
namespace {

using OutputTest = ConsoleTest;

TEST_F(OutputTest, ColumnFollowsPrintableCharactersAndLineEnds) {
    struct Case {
        const char* text;
        int column;  // starting from 1
    } cases[] = {
        {"AB", 3},
        {"AB\r", 1},
        {"AB\n", 1},
        {"AB\r\nC", 2},
        {"AB\t", 3},
        {"AB\x08", 3},
        {"AB\x7f\x80\xff", 3},
        {" ~", 3},
        {"\x1f\x07", 1},
    };
    for (const Case& c : cases) {
        console_column = 1;
        std::string printed = stdout_of([&] { console_put_string(c.text); });
        EXPECT_EQ(console_column, c.column) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(printed, c.text);
    }
}

TEST_F(OutputTest, ColumnStartsAtZeroBeforeAnythingIsPrinted) {
    // Any CR then counts from 1, whatever came before.
    console_column = 0;
    stdout_of([] { console_put_char('\r'); });
    EXPECT_EQ(console_column, 1);
}

TEST_F(OutputTest, ColumnStopsAtItsLimitOnAnEndlessLine) {
    // Printing 2^31 characters on one line would take minutes; start near the end.
    console_column = CONSOLE_COLUMN_LIMIT - 1;
    stdout_of([] { console_put_string("abc"); });
    EXPECT_EQ(console_column, CONSOLE_COLUMN_LIMIT);
    EXPECT_GT(console_column, 1);  // so the prompt and error reports still start a fresh line
    stdout_of([] { console_put_char('\r'); });
    EXPECT_EQ(console_column, 1);
}

TEST_F(OutputTest, CountedStringsGoThroughTheFileTableToTheConsole) {
    const uint8_t text[] = {5, 'h', 'i', 0, '!', 'x'};
    std::string printed = stdout_of([&] { put_counted_string(text, 0); });
    EXPECT_EQ(printed, std::string("hi\0!x", 5));
    EXPECT_EQ(console_column, 5);  // the NUL does not move it
    const uint8_t empty[] = {0};
    EXPECT_EQ(stdout_of([&] { put_counted_string(empty, 0); }), "");
}

// Without a terminal the window is 80 by 25; the cursor moves only inside it.
TEST_F(OutputTest, CursorStaysInsideTheWindow) {
    struct Case {
        int x, y;
        int column;  // afterwards, from 7
    } cases[] = {
        {0, 0, 1}, {79, 24, 80}, {10, 3, 11}, {80, 0, 7}, {0, 25, 7}, {-1, 0, 7}, {0, -1, 7}, {100, 100, 7},
    };
    for (const Case& c : cases) {
        console_column = 7;
        console_last_column = 0;
        console_set_cursor(c.x, c.y);
        EXPECT_EQ(console_column, c.column) << c.x << "," << c.y;
        if (c.x >= 0 && c.y >= 0) {
            EXPECT_EQ(console_last_column, 79) << "refreshed first";
        }
    }
    console_refresh_size();
    EXPECT_EQ(console_last_column, 79);
    EXPECT_EQ(console_last_row, 24);
}

}  // namespace
}  // namespace console_test
