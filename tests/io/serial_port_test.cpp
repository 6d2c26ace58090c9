// Serial ports through the file table, with pseudo-terminal pairs standing
// in for the devices: ZVCOM1 and ZVCOM2 name the slave ends, and the test
// plays the other end on the masters.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/engine.h"
#include "core/errors.h"
#include "io/files.h"
#include "platform/platform.h"
#include "statements/statements_fixture.h"
#include "support/console_capture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts whole milliseconds on a steady clock, so a change of the system time cannot upset the
// limits checked below.
int64_t milliseconds_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// One pseudo-terminal pair; the test keeps a descriptor of the slave end,
// as a device stays there when the port is closed, and to ask the slave's
// own flags.
struct FakePort {
    // A descriptor of -1 means not open, and release() passes over it. A test that closes one of
    // these itself must set it back to -1, or release() would close the same number twice.
    int master = -1;
    int slave = -1;
    std::string path;

    void make() {
        // The slave end can be opened only after grantpt and unlockpt. O_NOCTTY keeps either end
        // from becoming the controlling terminal of the test process. A failed ASSERT leaves only
        // this function, so SetUp goes on after it.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        path = ptsname(master);
        slave = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(slave, 0);
        // With O_NONBLOCK a read that finds nothing, or a write into a full buffer, returns at
        // once instead of hanging the test.
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    void release() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }

    // What the device sends.
    void send(const std::string& bytes) const {
        // The bytes must all go in one write, as a short count fails the test; this suits the few
        // bytes the tests send, not long streams.
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Everything the device receives within the time.
    std::string received(size_t wanted, int within_ms = 2000) const {
        // Gathers chunks until enough bytes are in or the time is up. On a timeout the result is
        // simply shorter, which the caller's comparison shows; it can also be longer than wanted,
        // since a chunk is taken whole.
        std::string bytes;
        auto start = Clock::now();
        while (bytes.size() < wanted && milliseconds_since(start) < within_ms) {
            pollfd p{master, POLLIN, 0};
            // A timeout of 20 ms or a poll broken off by a signal goes round again, so the time
            // limit is looked at even when nothing arrives.
            if (poll(&p, 1, 20) <= 0) continue;
            char chunk[4096];
            ssize_t n = read(master, chunk, sizeof chunk);
            if (n > 0) bytes.append(chunk, static_cast<size_t>(n));
        }
        return bytes;
    }
    // Waits until the bytes sent have reached the slave's input queue.
    void wait_until_waiting(int count) const {
        // Bytes written to the master reach the slave a little later, so a statement run straight
        // after send() might find none. Use it after OPEN has made the port raw: in line mode the
        // driver counts only finished lines.
        auto start = Clock::now();
        int waiting = -1;
        while (milliseconds_since(start) < 2000) {
            ioctl(slave, TIOCINQ, &waiting);
            if (waiting >= count) return;
            usleep(1000);
        }
        FAIL() << "only " << waiting << " of " << count << " bytes arrived";
    }
    // On Linux the master answers tcgetattr with the slave's settings, so this shows what OPEN
    // applied.
    termios settings() const {
        termios t{};
        tcgetattr(master, &t);
        return t;
    }
    bool exclusive() const {
        int flag = 0;
        // The exclusive mark belongs to the terminal and not to one descriptor, so the test's own
        // slave descriptor sees it when the port was opened through another.
        ioctl(slave, TIOCGEXCL, &flag);
        return flag != 0;
    }
};

void on_break() { break_requested = 1; }

class SerialPortTest : public StatementTest {
protected:
    void SetUp() override {
        StatementTest::SetUp();
        one_.make();
        two_.make();
        // OPEN looks the variable up each time, so a test can point COM1 at another device later
        // on. The fixture must have made the terminals before their paths are put here.
        setenv("ZVCOM1", one_.path.c_str(), 1);
        setenv("ZVCOM2", two_.path.c_str(), 1);
        break_requested = 0;
    }
    void TearDown() override {
        // The interpreter's ports are closed first, while their other ends still exist; only then
        // are the pairs released.
        close_all_files();
        StatementTest::TearDown();
        one_.release();
        two_.release();
        unsetenv("ZVCOM1");
        unsetenv("ZVCOM2");
        break_requested = 0;
    }

    // The message a statement's error report prints, "" when it prints none.
    std::string message(const char* line) {
        // With trap_count at 0 an error is printed and unwinds to the prompt, which is caught here
        // so that the printed text can be returned.
        error_state.trap_count = 0;
        std::string printed = stdout_of([&] {
            try {
                run(line);
            } catch (const PromptUnwind&) {
            }
        });
        error_state.trap_count = -1;
        const std::string prefix = "Error: ";
        if (printed.compare(0, prefix.size(), prefix) != 0) return printed;
        // Cuts "Error: " from the front and the two characters that follow the message. Output
        // without that prefix was returned whole above, so an unexpected text shows up in the
        // failed comparison.
        return printed.substr(prefix.size(), printed.size() - prefix.size() - 2);
    }

    // Goes through a real assignment, so the expression is evaluated as in a program. An error is
    // recorded as a failure, but the test goes on with whatever R% holds.
    int64_t value(const char* expression) {
        std::string line = std::string("R% = ") + expression;
        EXPECT_EQ(run(line.c_str()), "") << expression;
        return integer("R%");
    }
    std::string text(const char* expression) {
        std::string line = std::string("T$ = ") + expression;
        EXPECT_EQ(run(line.c_str()), "") << expression;
        return string("T$");
    }

    FakePort one_, two_;
};

TEST_F(SerialPortTest, PrintWritesEveryByteExactly) {
    set("OPEN \"COM1\" AS #1");
    set("PRINT #1, \"AT\"");
    // Two letters and the CR LF that PRINT adds make the 4 bytes.
    EXPECT_EQ(one_.received(4), "AT\r\n");
    // No translation of line ends, no flow-control or signal characters
    // taken out, all eight bits.
    set("A$ = CHR$(0) + CHR$(3) + CHR$(10) + CHR$(13) + CHR$(17) + CHR$(19) + CHR$(26) + CHR$(127) + CHR$(255)");
    set("PRINT #1, A$; A$;");
    // A$ has nine characters and is printed twice, with no line end after the last semicolon: 18
    // bytes. The length is given because the text holds NUL bytes; the escapes are octal, so \21
    // is 17 and \32 is 26.
    EXPECT_EQ(one_.received(18), std::string("\0\3\n\r\21\23\32\177\377\0\3\n\r\21\23\32\177\377", 18));
    set("PRINT #1, 12, -3.5");
    // The positive number has a space where a sign would stand and the comma writes a tab: 3 + 1 +
    // 4 + 2 = 10 bytes.
    EXPECT_EQ(one_.received(10), " 12\t-3.5\r\n");
}

TEST_F(SerialPortTest, EofLocAndInputTellWhatHasArrivedWithoutWaitingForMore) {
    set("OPEN \"COM1:9600,N,8,1\" AS #1");
    EXPECT_EQ(value("EOF(1)"), 1);
    EXPECT_EQ(value("LOC(1)"), 0);
    EXPECT_EQ(value("LOF(1)"), 0);
    auto start = Clock::now();
    // INPUT$ takes what is there, up to its count, and with nothing waiting gives an empty string
    // at once.
    EXPECT_EQ(text("INPUT$(10, #1)"), "");
    EXPECT_LT(milliseconds_since(start), 200);

    one_.send("abc");
    one_.wait_until_waiting(3);
    EXPECT_EQ(value("LOC(#1)"), 3);
    EXPECT_EQ(value("EOF(#1)"), 0);
    // The byte EOF took ahead is no longer waiting in the driver, and it is
    // the next one read.
    EXPECT_EQ(value("LOC(1)"), 2);
    // A second EOF must not take another byte: "a" is still the next one read below.
    EXPECT_EQ(value("EOF(1)"), 0);
    EXPECT_EQ(text("INPUT$(1, #1)"), "a");
    EXPECT_EQ(text("INPUT$(10, #1)"), "bc");
    EXPECT_EQ(value("EOF(1)"), 1);
    // SEEK does not accept a port's number, although EOF, LOC and LOF do.
    EXPECT_EQ(run("SEEK #1, 1"), "File number is not open");
    EXPECT_EQ(run("PRINT LOF(1)"), "");
}

TEST_F(SerialPortTest, LineInputEndsItsLineWhenNoByteIsWaiting) {
    set("OPEN \"COM1\" AS #1");
    one_.send("one\r\ntwo\npartial");
    // 5 + 4 + 7 = 16 bytes. All must be there first, because LINE INPUT ends its line when no byte
    // is waiting and could otherwise cut one short.
    one_.wait_until_waiting(16);
    set("LINE INPUT #1, L$");
    EXPECT_EQ(string("L$"), "one");
    set("LINE INPUT #1, L$");
    // The LF after "one" went with its CR; left behind, it would make this line empty. Here a lone
    // LF ends the line.
    EXPECT_EQ(string("L$"), "two");
    set("LINE INPUT #1, L$");
    EXPECT_EQ(string("L$"), "partial");
    set("LINE INPUT #1, L$");
    EXPECT_EQ(string("L$"), "");

    one_.send("12,xyz\n34");
    one_.wait_until_waiting(9);
    set("INPUT #1, A, B$");
    EXPECT_EQ(number("A"), 12);
    EXPECT_EQ(string("B$"), "xyz");
    set("INPUT #1, A");
    // No line end follows 34; the end of the waiting bytes finishes the number.
    EXPECT_EQ(number("A"), 34);
}

TEST_F(SerialPortTest, AReadWaitsForItsByteAndEndsOnCtrlC) {
    platform_install_break_handler(on_break);
    set("OPEN \"COM1\" AS #1");
    std::thread device([&] {
        usleep(100 * 1000);
        one_.send("Z");
    });
    auto start = Clock::now();
    EXPECT_EQ(file_read_char(1), 'Z');
    // The byte comes after 100 ms. The limit is 80 because the clock starts only after the thread
    // does.
    EXPECT_GE(milliseconds_since(start), 80);
    device.join();

    // Ctrl-C wakes the wait at once, not at its next look at the flag
    // (every quarter of a second).
    std::thread user([] {
        // The delay lets the read begin its wait first. A wait that noticed the break only at its
        // next look could take about 250 ms, which the 200 ms limit below would catch.
        usleep(20 * 1000);
        kill(getpid(), SIGINT);
    });
    start = Clock::now();
    EXPECT_THROW(file_read_char(1), PromptUnwind);
    EXPECT_LT(milliseconds_since(start), 200);
    user.join();
    break_requested = 0;
    // The port is still open and works.
    one_.send("Y");
    one_.wait_until_waiting(1);
    EXPECT_EQ(text("INPUT$(5, #1)"), "Y");
}

TEST_F(SerialPortTest, AWriteThePortCannotTakeAtOnceWaitsAndIsNeverDropped) {
    platform_install_break_handler(on_break);
    set("OPEN \"COM1\" AS #1");
    set("OPEN \"COM2\" AS #2");
    // Far more than the pseudo-terminals buffer: the writes must wait for
    // the other ends, which begin to read only later.
    set("S$ = STRING$(250, \"x\") + \"12345\"");
    std::string one, two;
    std::thread devices([&] {
        usleep(200 * 1000);
        // Both ports must be read at the same time. The loop writes to them in turn, so if one
        // were read to its end first, the writer would be stuck on the other and neither would
        // finish.
        std::thread other([&] { two = two_.received(255 * 400, 10000); });
        one = one_.received(255 * 400, 10000);
        other.join();
    });
    set("FOR I = 1 TO 400: PRINT #1, S$;: PRINT #2, S$;: NEXT");
    devices.join();
    std::string expected;
    for (int i = 0; i < 400; ++i) expected += std::string(250, 'x') + "12345";
    // Each port carries 400 * 255 = 102000 bytes. Comparing inside EXPECT_TRUE keeps a failure
    // from printing them all; the count is enough to show a loss.
    EXPECT_TRUE(one == expected) << one.size() << " bytes arrived on COM1";
    EXPECT_TRUE(two == expected) << two.size() << " bytes arrived on COM2";

    // Nobody reads now: the wait ends on Ctrl-C.
    std::thread user([] {
        usleep(200 * 1000);
        kill(getpid(), SIGINT);
    });
    auto start = Clock::now();
    EXPECT_THROW(run("FOR I = 1 TO 10000: PRINT #1, S$;: NEXT"), PromptUnwind);
    // The break comes after 200 ms, so a loop that ended much sooner did not wait for room.
    EXPECT_GE(milliseconds_since(start), 150);
    user.join();
    break_requested = 0;
}

TEST_F(SerialPortTest, AByteReadAheadBelongsToItsOwnPortAndCloseDropsIt) {
    set("OPEN \"COM1\" AS #1");
    set("OPEN \"COM2\" AS #2");
    one_.send("A");
    two_.send("B");
    one_.wait_until_waiting(1);
    two_.wait_until_waiting(1);
    EXPECT_EQ(value("EOF(1)"), 0);
    // The A that EOF took from port 1 must not turn up here.
    EXPECT_EQ(text("INPUT$(5, #2)"), "B");
    EXPECT_EQ(text("INPUT$(5, #1)"), "A");

    one_.send("CD");
    one_.wait_until_waiting(2);
    EXPECT_EQ(value("EOF(1)"), 0);  // takes C ahead
    set("CLOSE #1");
    set("OPEN \"COM1\" AS #1");
    // C was held by the interpreter and went with the close. D was still in the driver's queue,
    // which outlives the close because the test's own slave descriptor keeps the terminal open.
    EXPECT_EQ(text("INPUT$(5, #1)"), "D");
}

TEST_F(SerialPortTest, BothSettingsFormsReachTheDevice) {
    struct Case {
        const char* name;
        speed_t speed;
        bool two_stop_bits, xon_xoff, rts_cts;
    };
    // The names also vary in case, in a space after the colon and in a space instead of it. Flow
    // field p, octs=on and rts=hs all show as CRTSCTS, the one termios flag for hardware flow
    // control.
    const Case cases[] = {
        {"COM1:19200,e,7,2,x", B19200, true, true, false},
        {"com1: 9600,N,8,1", B9600, false, false, false},
        {"COM1:115200,n,8,1,p", B115200, false, false, true},
        {"COM1:96", B9600, false, false, false},
        {"COM1:baud=2400 parity=o data=7 stop=2 xon=on", B2400, true, true, false},
        {"COM1:baud=57600 stop=1 octs=on", B57600, false, false, true},
        {"COM1 baud=300 rts=hs", B300, false, false, true},
    };
    for (const Case& c : cases) {
        std::string open = std::string("OPEN \"") + c.name + "\" AS #1";
        set(open.c_str());
        termios t = one_.settings();
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.name;
        EXPECT_EQ(cfgetispeed(&t), c.speed) << c.name;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop_bits) << c.name;
        EXPECT_EQ((t.c_iflag & IXON) != 0 && (t.c_iflag & IXOFF) != 0, c.xon_xoff) << c.name;
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rts_cts) << c.name;
        set("CLOSE #1");
    }
}

TEST_F(SerialPortTest, APortIsRawAndWithoutSettingsKeepsItsSpeed) {
    // Speed and stop bits are set from outside before OPEN, which has no settings text here and
    // must leave both as they are.
    termios t = one_.settings();
    cfsetspeed(&t, B4800);
    t.c_cflag |= CSTOPB;
    tcsetattr(one_.master, TCSANOW, &t);
    set("OPEN \"COM1\" AS #1");
    t = one_.settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B4800));
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    // Echo would send the device its own bytes back, line mode would hold bytes until a line end,
    // and ISIG would turn byte 3 into a signal.
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP), 0u);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
}

TEST_F(SerialPortTest, SettingsThatCannotBeReadOrAppliedLeaveThePortOpenUntilClose) {
    // Some of these cannot be read at all, such as "fast". Others, such as 1.5 stop bits and
    // dtr=hs, are valid settings text but are refused when applied to the port.
    const char* const refused[] = {"COM1:fast", "COM1:9600,N,8,1,z", "COM1:baud=9600 parity=q",
                                   "COM1:9600,N,8,1.5", "COM1:12345", "COM1:odsr=on", "COM1:dtr=hs"};
    for (const char* name : refused) {
        std::string open = std::string("OPEN \"") + name + "\" AS #1";
        EXPECT_EQ(message(open.c_str()), "Cannot configure port: Invalid argument") << name;
        // Although OPEN reported an error, the number stays taken and the port answers EOF, until
        // CLOSE frees it.
        EXPECT_EQ(run("OPEN \"COM1\" AS #1"), "File number is already open") << name;
        EXPECT_EQ(value("EOF(1)"), 1) << name;
        set("CLOSE #1");
        EXPECT_EQ(run("CLOSE #1"), "File number is not open") << name;
    }
}

TEST_F(SerialPortTest, NumbersNamesAndDevicesThatCannotBeOpened) {
    // The evaluator's range message, not "Invalid file number".
    EXPECT_EQ(message("OPEN \"COM1\" AS #11"), "11 is invalid (valid is 1 to 10)");
    EXPECT_EQ(message("OPEN \"COM1\" AS 0"), "0 is invalid (valid is 1 to 10)");
    open_for_writing(3);
    EXPECT_EQ(run("OPEN \"COM1\" AS #3"), "File number is already open");
    EXPECT_EQ(message("OPEN \"COMX\" AS #1"), "Cannot open port: No such file or directory");
    EXPECT_EQ(message("OPEN \"COM0\" AS #1"), "Cannot open port: No such file or directory");
    EXPECT_EQ(message("OPEN \"COM1234567890123456:9600\" AS #1"), "Cannot open port: File name too long");
    setenv("ZVCOM1", "/nonexistent/tty", 1);
    EXPECT_EQ(message("OPEN \"COM1\" AS #1"), "Cannot open port: No such file or directory");
    // This one does open, but it is not a terminal, so the failure comes from the first terminal
    // call.
    setenv("ZVCOM1", "/dev/null", 1);
    EXPECT_EQ(message("OPEN \"COM1\" AS #1"), "Cannot open port: Inappropriate ioctl for device");
    // Any name the environment gives a device for.
    setenv("ZVCOMX", one_.path.c_str(), 1);
    EXPECT_EQ(run("OPEN \"comx:9600\" AS #1"), "");
    unsetenv("ZVCOMX");
    // No failed OPEN may leave its slot taken. Number 1 holds the port just opened, and 3 is left
    // out because the file opened above holds it.
    for (int n = 1; n <= MAX_FILES; ++n) {
        if (n == 3) continue;
        EXPECT_EQ(slot_in_use(FileTable[n - 1]), n == 1) << n;
    }
}

TEST_F(SerialPortTest, APortIsHeldExclusivelyUntilClosedOrReset) {
    set("OPEN \"COM1\" AS #1");
    EXPECT_TRUE(one_.exclusive());
    // Held by this interpreter already, whoever it runs as.
    EXPECT_EQ(message("OPEN \"COM1:9600\" AS #2"), "Cannot open port: Device or resource busy");
    // A second name for the same device: the refusal must not depend on the name used in OPEN.
    setenv("ZVCOM3", one_.path.c_str(), 1);
    EXPECT_EQ(message("OPEN \"COM3\" AS #2"), "Cannot open port: Device or resource busy");
    unsetenv("ZVCOM3");
    // Anyone else who is not root is refused by the device itself.
    chmod(one_.path.c_str(), 0666);
    pid_t child = fork();
    if (child == 0) {
        // Root may open an exclusive terminal all the same, so the child gives up root first; exit
        // code 2 tells that this failed. It leaves by _exit, so none of the parent's test clean-up
        // runs twice.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        int fd = open(one_.path.c_str(), O_RDWR | O_NOCTTY);
        _exit(fd < 0 && errno == EBUSY ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    set("CLOSE #1");
    EXPECT_FALSE(one_.exclusive());
    set("OPEN \"COM1\" AS #1");
    set("OPEN \"COM2\" AS #2");
    EXPECT_TRUE(one_.exclusive() && two_.exclusive());
    close_all_files();  // what RUN, NEW and loading do
    EXPECT_FALSE(one_.exclusive() || two_.exclusive());
    set("OPEN \"COM1\" AS #1");
}

TEST_F(SerialPortTest, ADeviceThatHasGoneIsReportedNotWaitedFor) {
    set("OPEN \"COM1\" AS #1");
    // Losing the master hangs up the slave, much as when a device is unplugged. The -1 keeps
    // TearDown from closing the number again.
    close(one_.master);
    one_.master = -1;
    auto start = Clock::now();
    EXPECT_EQ(message("PRINT EOF(1)"), "Reading port: Input/output error");
    EXPECT_EQ(message("A$ = INPUT$(5, #1)"), "Reading port: Input/output error");
    EXPECT_EQ(message("LINE INPUT #1, A$"), "Reading port: Input/output error");
    EXPECT_EQ(message("PRINT #1, \"lost\""), "Writing to port: Input/output error");
    // The read that would wait for a byte.
    EXPECT_THROW(file_read_char(1), StatementUnwind);
    EXPECT_STREQ(error_state.message, "Reading port: $");
    EXPECT_LT(milliseconds_since(start), 1000);
    set("CLOSE #1");
}

}  // namespace
