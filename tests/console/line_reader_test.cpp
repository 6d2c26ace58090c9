// The line reader: what a typed key script leaves in the buffer and echoes,
// and the same rules for lines read from a file.
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "console/console_test_support.h"
#include "io/files.h"

namespace console_test {
namespace {

using LineReaderTest = ConsoleTest;

const KeyEvent F2 = scan(0x3C), F3 = scan(0x3D), F4 = scan(0x3E), F5 = scan(0x3F), F6 = scan(0x40);

std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(LineReaderTest, TypedLines) {
    struct Case {
        const char* what;
        std::vector<KeyEvent> keys;
        std::string line;
        std::string echo;
    } cases[] = {
        {"backspace", typed("ABC\b\bD\r"), "AD", "ABC\b \b\b \bD\r\n"},
        {"backspace on an empty line", typed("\b\bX\r"), "X", "X\r\n"},
        {"F2 at an empty prompt", {F2}, "RUN", "RUN\r\n"},
        {"F2 after X", typed("X") + std::vector<KeyEvent>{F2}, "XRUN", "XRUN\r\n"},
        {"F3", {F3}, "LIST", "LIST\r\n"},
        {"F4", {F4}, "EDIT", "EDIT\r\n"},
        {"F5", {F5}, "WEDIT", "WEDIT\r\n"},
        {"F6 is no shortcut", std::vector<KeyEvent>{F6} + typed("\r"), "\x96", "\r\n"},
        {"TAB in the first column", typed("\tX\r"), "    X", "    X\r\n"},
        {"TAB after three", typed("abc\t|\r"), "abc |", "abc |\r\n"},
        {"TAB after four", typed("abcd\t|\r"), "abcd    |", "abcd    |\r\n"},
        {"a lone LF is Enter", typed("hi\n"), "hi", "hi\r\n"},
        {"keypad Enter", typed("ok") + std::vector<KeyEvent>{scan(0x1C)}, "ok", "ok\r\n"},
        {"keys without echo", std::vector<KeyEvent>{scan(0x48), ch(1), scan(0x53)} + typed("\r"), "\x80\x01\x7f", "\r\n"},
        {"an empty line", typed("\r"), "", "\r\n"},
    };
    for (const Case& c : cases) {
        keys(c.keys);
        uint8_t buffer[INPUT_BUFFER_SIZE];
        std::memset(buffer, 'Z', sizeof buffer);
        std::string echo = stdout_of([&] { read_line(0, buffer); });
        EXPECT_EQ(reinterpret_cast<char*>(buffer), c.line) << c.what;
        EXPECT_EQ(echo, c.echo) << c.what;
        EXPECT_EQ(script_at, c.keys.size()) << c.what << ": read past the line end";
    }
}

TEST_F(LineReaderTest, TabFollowsTheTabWidth) {
    struct Case {
        uint8_t width;
        const char* typed;
        const char* line;
    } cases[] = {
        {2, "\tx\r", "  x"}, {2, "a\tx\r", "a x"}, {2, "ab\tx\r", "ab  x"},
        {8, "\tx\r", "        x"}, {8, "abcde\tx\r", "abcde   x"},
    };
    for (const Case& c : cases) {
        tab_width = c.width;
        keys(typed(c.typed));
        uint8_t buffer[INPUT_BUFFER_SIZE];
        stdout_of([&] { read_line(0, buffer); });
        EXPECT_EQ(reinterpret_cast<char*>(buffer), std::string(c.line)) << int(c.width) << " " << c.typed;
    }
}

TEST_F(LineReaderTest, TooLongLines) {
    struct Case {
        const char* what;
        std::vector<KeyEvent> keys;
        size_t length;  // 0: the line fails
    } cases[] = {
        {"255 characters fit", typed(std::string(255, 'a') + "\r"), 255},
        {"the 256th fails", typed(std::string(256, 'a') + "\r"), 0},
        {"backspace makes room", typed(std::string(255, 'a') + "\bb\r"), 255},
        {"a TAB past the end", typed(std::string(253, 'a') + "\t\r"), 0},
        {"a TAB up to its stop", typed(std::string(249, 'a') + "\t\r"), 252},
        {"a TAB beyond the last stop", typed(std::string(252, 'a') + "\t\r"), 0},
        // The shortcut word must fit as well: it is never written past the buffer.
        {"F5 past the end", typed(std::string(252, 'a')) + std::vector<KeyEvent>{F5}, 0},
        {"F2 up to the end", typed(std::string(252, 'a')) + std::vector<KeyEvent>{F2}, 255},
    };
    for (const Case& c : cases) {
        keys(c.keys);
        error_message[0] = 0;
        uint8_t buffer[INPUT_BUFFER_SIZE + 16];
        std::memset(buffer, 'Z', sizeof buffer);
        bool failed = false;
        stdout_of([&] {
            try {
                read_line(0, buffer);
            } catch (StatementUnwind&) {
                failed = true;
            }
        });
        EXPECT_EQ(failed, c.length == 0) << c.what;
        if (failed) {
            EXPECT_STREQ(error_message, "Line is too long") << c.what;
        } else {
            EXPECT_EQ(std::strlen(reinterpret_cast<char*>(buffer)), c.length) << c.what;
        }
        for (size_t i = INPUT_BUFFER_SIZE; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 'Z') << c.what;
    }
}

TEST_F(LineReaderTest, CtrlCAbandonsTheLine) {
    keys(typed("PRI\x03" "X\r"));
    uint8_t buffer[INPUT_BUFFER_SIZE];
    EXPECT_THROW(stdout_of([&] { read_line(0, buffer); }), PromptUnwind);
    EXPECT_EQ(quit_requested, 0);
    stdout_of([&] { read_line(0, buffer); });
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "X");
}

TEST_F(LineReaderTest, BreakIsHonouredBeforeTheNextCharacter) {
    keys(typed("AB\r"));
    break_requested = 1;
    uint8_t buffer[INPUT_BUFFER_SIZE];
    EXPECT_THROW(stdout_of([&] { read_line(0, buffer); }), PromptUnwind);
    EXPECT_EQ(script_at, 0u);
}

// Lines from a file: either line end, a lone CR dropped, backspace and TAB
// applied, the shortcut keys' codes taken as plain bytes, and no echo.
TEST_F(LineReaderTest, FileLines) {
    std::string path = testing::TempDir() + "line_reader_test_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream f(path, std::ios::binary);
        f << "one\r\ntwo\nthr\ree\r\nab\bc\n\tx\n\x92\n\nlast";
    }
    const char* expected[] = {"one", "two", "three", "ac", "    x", "\x92", "", "last"};
    file_open(path.c_str(), "rb", 1);
    std::string echo = stdout_of([&] {
        for (const char* line : expected) {
            uint8_t buffer[INPUT_BUFFER_SIZE];
            ASSERT_FALSE(file_at_eof(1)) << line;
            read_line(1, buffer);
            EXPECT_EQ(reinterpret_cast<char*>(buffer), std::string(line));
        }
    });
    EXPECT_TRUE(file_at_eof(1));
    file_close(1);
    std::remove(path.c_str());
    EXPECT_EQ(echo, "");
    EXPECT_EQ(script_at, 0u) << "the keyboard was not touched";
}

}  // namespace
}  // namespace console_test
