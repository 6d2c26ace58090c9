// The prompt's history (Up and Down, the file it is kept in), Ctrl-D at the
// prompt, and a line that is too long being dropped whole.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console_test_support.h"
#include "console/line_editor.h"
#include "io/files.h"

namespace console_test {
namespace {

// Plays scripted keys into the line editor and checks the lines it returns, the history it holds
// and the message an error leaves. The history outlives a single read, so the fixture empties it
// before and after each test. prompt_lines runs a whole script through read_command_line, while
// tests that expect an unwind, or that read through read_line, call the reader themselves.
const KeyEvent UP = scan(0x48), DOWN = scan(0x50);

// Joins two scripts, so that a case can mix arrow keys with typed text. A bare braced list cannot
// be an operand of +, which is why the cases spell out std::vector<KeyEvent>{UP}.
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LineHistoryTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        history_reset();
    }
    void TearDown() override {
        history_reset();
        ConsoleTest::TearDown();
    }
    // Reads prompt lines until the script ends; returns them.
    std::vector<std::string> prompt_lines(std::vector<KeyEvent> k) {
        keys(std::move(k));
        std::vector<std::string> lines;
        stdout_of([&] {
            // Counts by events left, not by lines, so a script has to end with a line end: after
            // an unfinished line the editor would read past the script and get KEY_END_OF_INPUT.
            while (script_at < script.size()) {
                uint8_t buffer[INPUT_BUFFER_SIZE];
                read_command_line(buffer);
                lines.emplace_back(reinterpret_cast<char*>(buffer));
            }
        });
        return lines;
    }
    std::string temp_path(const char* what) {
        // The process id keeps test runs that share a temporary directory off each other's files.
        return testing::TempDir() + "zorvan_" + what + "_" + std::to_string(getpid());
    }
};

TEST_F(LineHistoryTest, UpAndDownWalkTheLinesTypedBefore) {
    struct Case {
        const char* what;
        std::vector<KeyEvent> keys;
        const char* last;
    } cases[] = {
        {"Up recalls the last line", std::vector<KeyEvent>{UP} + typed("\r"), "two"},
        {"Up twice the one before", std::vector<KeyEvent>{UP, UP} + typed("\r"), "one"},
        {"Up stops at the oldest", std::vector<KeyEvent>{UP, UP, UP, UP} + typed("\r"), "one"},
        {"Down comes back to the new line", typed("dr") + std::vector<KeyEvent>{UP, UP, DOWN, DOWN} + typed("aft\r"),
         "draft"},
        {"a recalled line can be edited", std::vector<KeyEvent>{UP} + typed("\b\bX\r"), "tX"},
        {"Down at the new line does nothing", typed("x") + std::vector<KeyEvent>{DOWN} + typed("\r"), "x"},
    };
    for (const Case& c : cases) {
        history_reset();
        // A repeat of the line before is not kept, an empty line never is.
        auto lines = prompt_lines(typed("one\rtwo\rtwo\r\r") + c.keys);
        // The fixed part gives four lines (one, two, two and an empty one) and the case gives the
        // fifth. The history then holds just one and two, so UP twice reaches "one". In the draft
        // case two UPs and two DOWNs return to the "dr" already typed, and "aft" completes it.
        ASSERT_EQ(lines.size(), 5u) << c.what;
        EXPECT_EQ(lines.back(), c.last) << c.what;
    }
    history_reset();
    prompt_lines(typed("one\rtwo\rtwo\r\rone\r"));
    // Only a repeat of the line directly before is dropped: the last "one" follows "two" and is
    // kept, so five typed lines leave three entries, with the oldest at index 0.
    ASSERT_EQ(history_count(), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(history_line(0)), "one");
    EXPECT_STREQ(reinterpret_cast<const char*>(history_line(1)), "two");
    EXPECT_STREQ(reinterpret_cast<const char*>(history_line(2)), "one");
}

TEST_F(LineHistoryTest, InputLinesHaveNoHistory) {
    prompt_lines(typed("one\r"));
    // There is a line to recall here, so an UP that worked would give "onex" instead of "x".
    keys(std::vector<KeyEvent>{UP} + typed("x\r"));
    uint8_t buffer[INPUT_BUFFER_SIZE];
    stdout_of([&] { read_line(0, buffer); });
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "x");
    EXPECT_EQ(history_count(), 1) << "an INPUT line is not kept";
}

TEST_F(LineHistoryTest, CtrlDOnAnEmptyPromptLineQuits) {
    keys(typed("\x04"));
    uint8_t buffer[INPUT_BUFFER_SIZE];
    std::string echo;
    EXPECT_THROW(echo = stdout_of([&] { read_command_line(buffer); }), PromptUnwind);
    // Ctrl-C unwinds with the same type but leaves quit_requested at 0; the flag is what tells the
    // two apart.
    EXPECT_EQ(quit_requested, 1);
}

// The file keeps the last 1000 lines, is private to its owner, and is read
// back by the next session.
TEST_F(LineHistoryTest, TheFileKeepsTheLastThousandLines) {
    std::string path = temp_path("history");
    // A file left by an earlier run would be read in as history and upset the counts.
    std::remove(path.c_str());
    history_use_file(path.c_str());
    for (int i = 0; i < HISTORY_LINES + 5; ++i) history_add(reinterpret_cast<const uint8_t*>(("line " + std::to_string(i)).c_str()));
    // The history is still in use here, so the lines must have reached the file as they were
    // added, not at some later close.
    std::ifstream f(path);
    std::string line;
    int count = 0;
    std::string first;
    while (std::getline(f, line)) {
        if (count++ == 0) first = line;
    }
    EXPECT_EQ(count, HISTORY_LINES);
    EXPECT_EQ(first, "line 5");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Emptying the history first means that the lines found afterwards can only have come from the
    // file.
    history_reset();
    history_use_file(path.c_str());
    ASSERT_EQ(history_count(), HISTORY_LINES);
    EXPECT_STREQ(reinterpret_cast<const char*>(history_line(0)), "line 5");
    EXPECT_STREQ(reinterpret_cast<const char*>(history_line(HISTORY_LINES - 1)), "line 1004");
    std::remove(path.c_str());
    EXPECT_NE(access((path + ".new").c_str(), F_OK), 0) << "no temporary file left";
}

// A line that is too long is dropped up to its end, so that nothing of it
// is read as the next line: typed (piped) and from a file alike.
TEST_F(LineHistoryTest, ATooLongLineIsDroppedWhole) {
    // If only the part that overflowed were dropped, "PRINT 1" would come back as the next line;
    // the second read must give "next".
    keys(typed(std::string(256, 'a') + "PRINT 1\rnext\r"));
    uint8_t buffer[INPUT_BUFFER_SIZE];
    bool failed = false;
    stdout_of([&] {
        try {
            read_command_line(buffer);
        } catch (StatementUnwind&) {
            failed = true;
        }
    });
    EXPECT_TRUE(failed);
    EXPECT_STREQ(error_state.message, "Line is too long");
    stdout_of([&] { read_command_line(buffer); });
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "next");

    std::string path = temp_path("long_line");
    {
        std::ofstream f(path, std::ios::binary);
        // The overlong lines end in two ways: the 300 x's with CR LF, the 256 y's with the end of
        // the file and no line end at all.
        f << "first\n" << std::string(300, 'x') << "\r\nafter\n" << std::string(256, 'y');
    }
    file_open(path.c_str(), "rb", 1);
    // A null entry stands for a line that must be refused.
    const char* expected[] = {"first", nullptr, "after", nullptr};
    for (const char* want : expected) {
        // Cleared on each round so that the message of an earlier failure cannot satisfy the check
        // below.
        error_state.message[0] = 0;
        bool too_long = false;
        try {
            read_line(1, buffer);
        } catch (StatementUnwind&) {
            too_long = true;
        }
        if (want) {
            EXPECT_FALSE(too_long);
            EXPECT_STREQ(reinterpret_cast<char*>(buffer), want);
        } else {
            EXPECT_TRUE(too_long);
            EXPECT_STREQ(error_state.message, "Line is too long");
        }
    }
    // Dropping the unterminated last line has to stop at the end of the file and leave it there.
    EXPECT_TRUE(file_at_eof(1));
    file_close(1);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace console_test
