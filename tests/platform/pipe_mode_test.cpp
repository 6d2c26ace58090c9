// The layer as the tests and transcripts meet it, with standard input and
// output not a terminal: bytes pass unchanged through the buffer, keys come
// from a pipe through the same decoder, host commands report their status.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "support/console_capture.h"

namespace {


TEST(PipeModeTest, OutputWaitsInTheBufferAndArrivesUnchanged) {
    ASSERT_FALSE(platform_is_terminal());
    std::string sent;
    for (int i = 0; i < 256; ++i) sent += static_cast<char>(i);
    std::string printed = stdout_of([&] {
        out_bytes(sent.data(), sent.size());
        EXPECT_TRUE(out_pending());
        out_byte(0xB0);
    });
    EXPECT_FALSE(out_pending());
    EXPECT_EQ(printed, sent + "\xb0");
}

// More than the buffer holds: it flushes when full and keeps the order.
TEST(PipeModeTest, LongOutputKeepsItsOrder) {
    std::string sent;
    for (int i = 0; i < 200000; ++i) sent += static_cast<char>('a' + i % 26);
    std::string printed = stdout_of([&] {
        for (char c : sent) out_byte(static_cast<uint8_t>(c));
    });
    EXPECT_EQ(printed.size(), sent.size());
    EXPECT_TRUE(printed == sent);
}

TEST(PipeModeTest, ScreenControlWritesNothing) {
    std::string printed = stdout_of([] {
        platform_set_colour(14, 1);
        platform_move_cursor(3, 4);
        platform_clear_screen();
        platform_set_title("Zorvan - x.bas");
        EXPECT_EQ(platform_run_command(" cls "), 0);
    });
    EXPECT_EQ(printed, "");
    int columns = 0, rows = 0;
    platform_window_size(&columns, &rows);
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(rows, 25);
}

TEST(PipeModeTest, HostCommandsReportTheirStatus) {
    std::string printed = stdout_of([] {
        out_bytes("before ", 7);  // flushed ahead of the command's own output
        EXPECT_EQ(platform_run_command("echo hello"), 0);
        EXPECT_EQ(platform_run_command("exit 3"), 3);
        EXPECT_EQ(platform_run_command("no-such-command-here 2>/dev/null"), 127);
        const char* exits_five[] = {"sh", "-c", "exit 5", nullptr};
        EXPECT_EQ(platform_run_program(exits_five), 5);
        const char* missing[] = {"/no/such/program", nullptr};
        EXPECT_EQ(platform_run_program(missing), -1);
    });
    EXPECT_EQ(printed, "before hello\n");
}

// Standard input is replaced by a pipe for the length of one test.
class PipedInputTest : public ::testing::Test {
protected:
    int write_end = -1;
    int saved_stdin = -1;
    void SetUp() override {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        saved_stdin = dup(0);
        dup2(p[0], 0);
        close(p[0]);
        write_end = p[1];
    }
    void TearDown() override {
        close(write_end);
        dup2(saved_stdin, 0);
        close(saved_stdin);
    }
    void type(const std::string& s) { ASSERT_EQ(write(write_end, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
};

TEST_F(PipedInputTest, KeysAreDecodedByteByByte) {
    type("a\x7f\x1b[A\x1bOQ\x1b[3~z");
    struct Expected {
        int ch, scan;
    } expected[] = {{'a', 0}, {8, 0}, {0, 0x48}, {0, 0x3C}, {0, 0x53}};
    for (const Expected& e : expected) {
        KeyEvent k = platform_read_key(true);
        EXPECT_EQ(k.ch, e.ch);
        EXPECT_EQ(k.scan, e.scan);
    }
    // Byte by byte: the last key is still in the pipe for whoever reads next.
    char rest = 0;
    ASSERT_EQ(read(0, &rest, 1), 1);
    EXPECT_EQ(rest, 'z');
}

// Piped input is the typed session, not a keyboard: a poll (INKEY$) finds no
// key even with bytes waiting, and takes none of them from the next line.
TEST_F(PipedInputTest, PollingFindsNoKeyAndTakesNothing) {
    EXPECT_EQ(platform_poll_key().ch, KEY_NONE);
    type("q");
    EXPECT_EQ(platform_poll_key().ch, KEY_NONE);
    EXPECT_EQ(platform_poll_key().ch, KEY_NONE);
    // Still in the pipe (looked at without waiting, so a failure cannot hang).
    pollfd waiting{0, POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 0), 1);
    EXPECT_EQ(platform_read_key(true).ch, 'q');
}

TEST(ClockTest, SleepTakesAboutAsLongAsAsked) {
    int64_t start = platform_milliseconds();
    platform_sleep_ms(30);
    int64_t took = platform_milliseconds() - start;
    EXPECT_GE(took, 30);
    EXPECT_LT(took, 1000);
}

}  // namespace
