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

// Feeds scripted keys and file lines to read_line and checks what it leaves in the buffer, what it
// echoes and how it gives up. A test loads its script with keys(), then calls read_line with file
// number 0 inside stdout_of, which hands back the echo as a string. script_at tells how far the
// script was consumed, so a test can see that the reader stopped at the right key. The tests also
// set shared globals such as tab_width, break_requested and error_state before the call. The last
// test reads through file number 1 instead and expects the keyboard script to stay untouched.
const KeyEvent F2 = scan(0x3C), F3 = scan(0x3D), F4 = scan(0x3E), F5 = scan(0x3F), F6 = scan(0x40);
const KeyEvent UP = scan(0x48), DOWN = scan(0x50), LEFT = scan(0x4B), RIGHT = scan(0x4D);
const KeyEvent HOME = scan(0x47), END = scan(0x4F), DEL = scan(0x53);

// Lets a script be chained from typed text and scan-code keys, as in typed("X") + {F2}. The left
// operand is taken by value, so the append changes a private copy and neither source script is
// altered.
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each row pairs a script with the final line and the exact echo. The F2 to F5 rows have no Enter
// in the script: the shortcut supplies its word and ends the line itself.
TEST_F(LineReaderTest, TypedLines) {
    struct Case {
        const char* what;
        // Literals such as "\x01" "a" are split because a hex escape takes every hex digit after
        // it, and the letter a would otherwise join the code.
        std::vector<KeyEvent> keys;
        std::string line;
        // Holds the raw bytes sent, cursor moves included. For a, b, Left, c, Enter they are "ab",
        // then "\b" for Left, then "cb\b" as c is inserted and the tail redrawn, then "b\r\n" as
        // Enter steps over the tail first.
        std::string echo;
    } cases[] = {
        {"backspace", typed("ABC\b\bD\r"), "AD", "ABC\b \b\b \bD\r\n"},
        {"backspace on an empty line", typed("\b\bX\r"), "X", "X\r\n"},
        {"F2 at an empty prompt", {F2}, "RUN", "RUN\r\n"},
        {"F2 after X", typed("X") + std::vector<KeyEvent>{F2}, "XRUN", "XRUN\r\n"},
        {"F3", {F3}, "LIST", "LIST\r\n"},
        {"F4", {F4}, "EDIT", "EDIT\r\n"},
        {"F5", {F5}, "WEDIT", "WEDIT\r\n"},
        {"F6 is no shortcut", std::vector<KeyEvent>{F6} + typed("\r"), "", "\r\n"},
        {"TAB in the first column", typed("\tX\r"), "    X", "    X\r\n"},
        {"TAB after three", typed("abc\t|\r"), "abc |", "abc |\r\n"},
        {"TAB after four", typed("abcd\t|\r"), "abcd    |", "abcd    |\r\n"},
        {"a lone LF is Enter", typed("hi\n"), "hi", "hi\r\n"},
        {"keypad Enter", typed("ok") + std::vector<KeyEvent>{scan(0x1C)}, "ok", "ok\r\n"},
        // Keys without a character never enter the line.
        {"keys that are not characters",
         typed("a") + std::vector<KeyEvent>{scan(0x48), scan(0x50), scan(0x49), scan(0x51), scan(0x52), scan(0x3B),
                                            F6, ch(27), ch(7), ch(0x7F), ch(0x1F)} + typed("b\r"),
         "ab", "ab\r\n"},
        // Bytes of 0x80 and above are characters, never keys: 0x92 is not F2.
        {"bytes above 0x7F", typed("\x92\x93\x82\r"), "\x92\x93\x82", "\x92\x93\x82\r\n"},
        {"Left, then typing inserts", typed("ab") + std::vector<KeyEvent>{LEFT} + typed("c\r"), "acb",
         "ab\bcb\bb\r\n"},
        {"Right moves over a character", typed("abc") + std::vector<KeyEvent>{HOME, RIGHT} + typed("X\r"), "aXbc",
         "abc\b\b\baXbc\b\bbc\r\n"},
        {"Home and End", typed("bc") + std::vector<KeyEvent>{HOME} + typed("a") + std::vector<KeyEvent>{END} +
                             typed("d\r"),
         "abcd", "bc\b\babc\b\bbcd\r\n"},
        {"Ctrl-A and Ctrl-E", typed("bc\x01" "a\x05" "d\r"), "abcd", "bc\b\babc\b\bbcd\r\n"},
        {"Ctrl-B and Ctrl-F", typed("ac\x02\x02\x06" "b\r"), "abc", "ac\b\bab" "c\b" "c\r\n"},
        {"Delete under the cursor", typed("abc") + std::vector<KeyEvent>{HOME, DEL} + typed("\r"), "bc",
         "abc\b\b\bbc \b\b\bbc\r\n"},
        {"Delete at the end does nothing", typed("ab") + std::vector<KeyEvent>{DEL} + typed("\r"), "ab", "ab\r\n"},
        {"Backspace inside the line", typed("abc") + std::vector<KeyEvent>{LEFT} + typed("\b\r"), "ac",
         "abc\b\bc \b\bc\r\n"},
        {"Ctrl-D inside a line deletes", typed("abc\x01\x04\r"), "bc", "abc\b\b\bbc \b\b\bbc\r\n"},
        {"Ctrl-D on an empty INPUT line does nothing", typed("\x04" "x\r"), "x", "x\r\n"},
        {"TAB inside the line", typed("ab") + std::vector<KeyEvent>{HOME} + typed("\t\r"), "    ab",
         "ab\b\b    ab\b\bab\r\n"},
        {"F2 with the cursor inside the line", typed("X") + std::vector<KeyEvent>{HOME, F2}, "XRUN", "X\bXRUN\r\n"},
        {"Enter with the cursor inside the line", typed("abc") + std::vector<KeyEvent>{HOME} + typed("\r"), "abc",
         "abc\b\b\babc\r\n"},
        {"an empty line", typed("\r"), "", "\r\n"},
    };
    for (const Case& c : cases) {
        keys(c.keys);
        uint8_t buffer[INPUT_BUFFER_SIZE];
        // The filler leaves no zero byte in the buffer, so the comparison below succeeds only if
        // read_line writes the terminator itself.
        std::memset(buffer, 'Z', sizeof buffer);
        std::string echo = stdout_of([&] { read_line(0, buffer); });
        EXPECT_EQ(reinterpret_cast<char*>(buffer), c.line) << c.what;
        EXPECT_EQ(echo, c.echo) << c.what;
        // Equality works both ways: a reader that stops early leaves keys unread and fails here
        // too.
        EXPECT_EQ(script_at, c.keys.size()) << c.what << ": read past the line end";
    }
}

// A TAB fills with spaces up to the next multiple of the width. With width 8, "abcde" is five long
// and gets three spaces; with width 2, "ab" already sits on a stop and gets two more.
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
        // The std::string makes this a comparison of text, since two char pointers would be
        // compared by address. The width is cast to int because a uint8_t would print as a
        // character.
        EXPECT_EQ(reinterpret_cast<char*>(buffer), std::string(c.line)) << int(c.width) << " " << c.typed;
    }
}

// The limit is 255 characters before the terminator. At the default stops of four, a TAB after 249
// ends at 252 and fits, but after 252 or 253 it would end at 256 and fails. After 252 characters
// RUN makes exactly 255, while WEDIT would make 257.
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
        // Cleared for each case so that the text of an earlier failure cannot satisfy the message
        // check.
        error_state.message[0] = 0;
        // The 16 extra bytes are a guard zone behind the space read_line may use; the loop at the
        // end of the case checks that they still hold 'Z'.
        uint8_t buffer[INPUT_BUFFER_SIZE + 16];
        std::memset(buffer, 'Z', sizeof buffer);
        bool failed = false;
        stdout_of([&] {
            // Caught inside the lambda so that stdout_of returns normally and the checks below
            // still run; the flag carries the result out.
            try {
                read_line(0, buffer);
            } catch (StatementUnwind&) {
                failed = true;
            }
        });
        EXPECT_EQ(failed, c.length == 0) << c.what;
        if (failed) {
            EXPECT_STREQ(error_state.message, "Line is too long") << c.what;
        } else {
            EXPECT_EQ(std::strlen(reinterpret_cast<char*>(buffer)), c.length) << c.what;
        }
        for (size_t i = INPUT_BUFFER_SIZE; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 'Z') << c.what;
    }
}

// Ctrl-C drops "PRI" but not the keys behind it: the second read_line carries on in the same
// script and returns just "X". quit_requested must stay 0, as only the line is abandoned.
TEST_F(LineReaderTest, CtrlCAbandonsTheLine) {
    keys(typed("PRI\x03" "X\r"));
    uint8_t buffer[INPUT_BUFFER_SIZE];
    EXPECT_THROW(stdout_of([&] { read_line(0, buffer); }), PromptUnwind);
    EXPECT_EQ(quit_requested, 0);
    stdout_of([&] { read_line(0, buffer); });
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "X");
}

// The request is already pending when the reader starts, so it must unwind with script_at still 0,
// leaving even the first key unread.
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
    // The process id keeps test runs going on at the same time from writing to each other's file.
    std::string path = testing::TempDir() + "line_reader_test_" + std::to_string(getpid()) + ".txt";
    {
        // Binary mode keeps the CR and LF bytes exactly as written, and the enclosing block closes
        // the stream, so the data is flushed before file_open reads it.
        std::ofstream f(path, std::ios::binary);
        f << "one\r\ntwo\nthr\ree\r\nab\bc\n\tx\n\x92\n\nlast";
    }
    const char* expected[] = {"one", "two", "three", "ac", "    x", "\x92", "", "last"};
    file_open(path.c_str(), "rb", 1);
    std::string echo = stdout_of([&] {
        for (const char* line : expected) {
            uint8_t buffer[INPUT_BUFFER_SIZE];
            // End of file must not be reported while a line remains, including "last", which has
            // no line end. A failed ASSERT leaves only the lambda, so the file is still closed and
            // removed below.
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
