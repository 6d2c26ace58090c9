// The file table's primitives and the file commands and functions, run
// against real files in a scratch directory of their own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "io/files.h"
#include "memory/memory.h"
#include "platform/platform.h"
#include "support/console_capture.h"

using namespace std::string_view_literals;

namespace {

// The interpreter keeps its files, errors and buffers in globals, so each test starts by resetting
// them. Tests reach the code in three ways: by calling the primitives directly, by run() for a
// whole statement, and by expression() for a function such as LOC. Results are checked on disk
// through plain stdio, independently of the file table.
class FileTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepare_keyword_tables();
        heap_init();
        calls.depth = 0;
        running.line = nullptr;
        // The table is global and outlives a test, so numbers left open by an earlier one would
        // otherwise still be taken.
        close_all_files();
        // Trapping on: signal_error unwinds quietly and leaves its message.
        error_state.trap_count = -1;
        error_state.number = 0;
        error_state.message[0] = 0;
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zorvan-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // The files are closed before their directory is removed, and trapping is switched off again
    // because error_state is shared with whatever runs next.
    void TearDown() override {
        close_all_files();
        error_state.trap_count = 0;
        error_state.number = 0;
        release_temp();
        std::filesystem::remove_all(dir_);
    }

    std::string path(const char* name) const { return dir_ + "/" + name; }

    void write_file(const char* name, const std::string& bytes) const {
        std::FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // A missing file gives the text "(missing)", which keeps it apart from an empty file, whose
    // content is "".
    std::string file_bytes(const char* name) const {
        std::FILE* f = std::fopen(path(name).c_str(), "rb");
        if (!f) return "(missing)";
        std::string bytes;
        // c is an int so that EOF stays distinct from a data byte of 255.
        for (int c; (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
        std::fclose(f);
        return bytes;
    }

    // The message an action raised, or "(no error)".
    template <typename F>
    std::string error_of(F action) {
        // Cleared first, so that a message from an earlier error is not taken for this one. After
        // the action both fields are left as they are, and tests go on to check
        // error_state.number.
        error_state.number = 0;
        error_state.message[0] = 0;
        try {
            action();
        } catch (const StatementUnwind&) {
            return error_state.message;
        }
        return "(no error)";
    }

    // A statement typed at the prompt, dispatched to its command handler.
    // "@" in the text stands for the scratch directory.
    void run(const std::string& line) {
        std::string text;
        // Each "@" becomes the directory's whole path, so the text can grow well beyond the line;
        // the length is checked after this step.
        for (char c : line) text += c == '@' ? dir_ : std::string(1, c);
        // strcpy does not check for room. Strictly less leaves a byte for the terminating zero.
        ASSERT_LT(text.size(), static_cast<size_t>(INPUT_BUFFER_SIZE));
        std::strcpy(reinterpret_cast<char*>(InputBuffer), text.c_str());
        encode_line(EncodeMode::immediate);
        uint8_t* p = skip_spaces(TokenBuffer);
        // A first byte below TOKEN_BASE would index in front of CommandTable in the dispatch
        // below.
        ASSERT_GE(*p, TOKEN_BASE) << line;
        // The handler gets its arguments from this copy, so they stay put even if TokenBuffer is
        // filled again.
        std::memcpy(statement_, p, sizeof statement_);
        running.command = statement_[0];
        // The command token takes one byte; the arguments start at the first non-space after it.
        running.arguments = skip_spaces(statement_ + 1);
        CommandTable[statement_[0] - TOKEN_BASE].handler();
    }
    std::string error_running(const std::string& line) {
        return error_of([&] { run(line); });
    }

    // An expression evaluated as PRINT's argument would be.
    uint8_t* expression(const char* text) {
        // The "?" turns the bare expression into a statement that the encoder accepts; the copy
        // below steps over its token and leaves just the expression.
        std::string line = std::string("?") + text;
        std::strcpy(reinterpret_cast<char*>(InputBuffer), line.c_str());
        encode_line(EncodeMode::immediate);
        std::memcpy(statement_, TokenBuffer + 1, sizeof statement_ - 1);
        return statement_;
    }
    int64_t integer_of(const char* text) { return get_integer(expression(text)); }
    // The first byte holds the length and the text follows. Building the result with that length
    // keeps zero bytes inside the text.
    std::string string_of(const char* text) {
        CountedString* s = get_string(expression(text));
        return std::string(reinterpret_cast<char*>(s + 1), s[0]);
    }

    void open_as(const char* name, const char* mode, int n) { file_open(path(name).c_str(), mode, n); }

    // File number n is entry n - 1 of the table. An entry can hold a stream or a port, so it is
    // free when it has neither.
    static bool slot_is_free(int n) {
        return FileTable[n - 1].stream == nullptr && FileTable[n - 1].port == NO_PORT;
    }

    std::string dir_;

private:
    // Shared by run() and expression(), each of which overwrites it: a pointer from expression()
    // is good until the next call of either.
    uint8_t statement_[TOKEN_BUFFER_SIZE];
};


// ---- the primitives -------------------------------------------------------

TEST_F(FileTableTest, EveryByteValueIsWrittenAndReadBackExactly) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    all += "\r\n\n\r\x1a";  // line ends and Ctrl-Z are data like any other byte

    open_as("bytes", "wb", 4);
    // The cast goes through uint8_t because char may be signed; byte 200 would otherwise arrive as
    // -56.
    for (char c : all) file_write_char(4, static_cast<uint8_t>(c));
    file_close(4);
    EXPECT_EQ(file_bytes("bytes"), all);

    open_as("bytes", "rb", 7);
    // file_read_char answers 255 at the end as well as for a real byte 255, so the end has to be
    // asked for before each read.
    std::string back;
    while (!file_at_eof(7)) back += static_cast<char>(file_read_char(7));
    EXPECT_EQ(back, all);  // a real byte 255 does not end the reading
}

// The value form is -1 at the end and 0 before it, and the bool form must agree. With "a" the
// answers are 0, 0, then the byte, then -1. The file of two 0xFF bytes shows that such data is not
// mistaken for the end.
TEST_F(FileTableTest, EndOfFileIsToldByLookingAheadWithoutMovingThePosition) {
    const std::string contents[] = {"", "a", "xyz", std::string("\xff\xff", 2)};
    for (const std::string& content : contents) {
        SCOPED_TRACE("file of " + std::to_string(content.size()) + " bytes");
        write_file("data", content);
        open_as("data", "rb", 1);
        for (char expected : content) {
            EXPECT_EQ(file_eof_value(1), 0);
            EXPECT_EQ(file_eof_value(1), 0);  // asking twice consumes nothing
            EXPECT_EQ(file_read_char(1), static_cast<uint8_t>(expected));
        }
        EXPECT_EQ(file_eof_value(1), -1);
        EXPECT_TRUE(file_at_eof(1));
        // A read past the end raises no error, and the end is still reported afterwards.
        EXPECT_EQ(file_read_char(1), 255);  // reading on past the end
        EXPECT_EQ(file_eof_value(1), -1);
        file_close(1);
    }
}

// C stdio demands a repositioning between a read and a write on the same stream, so the primitives
// have to supply it when the direction changes. From "abcdef": c is read, X replaces d, e is read,
// Y replaces f, and Z becomes a seventh byte.
TEST_F(FileTableTest, ReadingAndWritingOneStreamInTurnKeepTheirPlaces) {
    write_file("mixed", "abcdef");
    open_as("mixed", FILE_MODE_RANDOM, 2);
    run("SEEK #2, 3");
    EXPECT_EQ(file_read_char(2), 'c');
    file_write_char(2, 'X');  // lands on byte 4, after the one read
    EXPECT_EQ(file_read_char(2), 'e');
    EXPECT_EQ(file_eof_value(2), 0);  // looks at 'f' and pushes it back
    file_write_char(2, 'Y');          // overwrites that 'f'
    EXPECT_EQ(file_eof_value(2), -1);
    file_write_char(2, 'Z');          // extends the file
    file_close(2);
    EXPECT_EQ(file_bytes("mixed"), "abcXeYZ");
}

// Number 0 has no entry in the table. It never reports an end here, and what is written to it goes
// to standard output and moves the console column, from 1 to 3 for two characters.
TEST_F(FileTableTest, NumberZeroIsTheConsole) {
    EXPECT_EQ(file_eof_value(0), 0);
    EXPECT_FALSE(file_at_eof(0));
    console_column = 1;
    std::string shown = stdout_of([] {
        file_write_char(0, 'O');
        file_write_char(0, 'K');
    });
    EXPECT_EQ(shown, "OK");
    EXPECT_EQ(console_column, 3);
}

// Valid table numbers run from 1 to 10. Opening and closing refuse 0, while reading and testing
// for the end accept it as the console, so -1 is their lower bad number.
TEST_F(FileTableTest, NumbersOutsideTheTableOrNotOpenAreRefused) {
    open_as("open", "wb", 5);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*call)();
        const char* message;
    };
    const Case cases[] = {
        {"open 0", [] { file_open("/dev/null", "rb", 0); }, "Invalid file number"},
        {"open 11", [] { file_open("/dev/null", "rb", 11); }, "Invalid file number"},
        {"open an open number", [] { file_open("/dev/null", "rb", 5); }, "File number is already open"},
        {"close 0", [] { file_close(0); }, "Invalid file number"},
        {"close 11", [] { file_close(11); }, "Invalid file number"},
        {"close a free number", [] { file_close(3); }, "File number is not open"},
        {"read -1", [] { file_read_char(-1); }, "Invalid file number"},
        {"read 11", [] { file_read_char(11); }, "Invalid file number"},
        {"read a free number", [] { file_read_char(10); }, "File number is not open"},
        {"write 11", [] { file_write_char(11, 'a'); }, "Invalid file number"},
        {"write a free number", [] { file_write_char(1, 'a'); }, "File number is not open"},
        {"eof -1", [] { file_at_eof(-1); }, "Invalid file number"},
        {"eof a free number", [] { file_at_eof(6); }, "File number is not open"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.call), c.message) << c.what;
    EXPECT_FALSE(slot_is_free(5)) << "a refused open closed the file already there";
}

TEST_F(FileTableTest, FreeNumbersAreHandedOutLowestFirstUntilNoneIsLeft) {
    for (int n = 1; n <= MAX_FILES; ++n) {
        EXPECT_EQ(find_free_file_number(), n);
        // Asking for a number does not reserve it: the second call gives the same n, and it is the
        // open that takes it.
        file_open("/dev/null", "rb", find_free_file_number());
    }
    EXPECT_EQ(error_of([] { find_free_file_number(); }), "Too many files open");
    // Makes a gap in the middle of a full table, which must be the next number handed out.
    file_close(4);
    EXPECT_EQ(find_free_file_number(), 4);
    close_all_files();
    for (int n = 1; n <= MAX_FILES; ++n) EXPECT_TRUE(slot_is_free(n)) << n;
    EXPECT_EQ(find_free_file_number(), 1);
}

// The C library's errno becomes the error number and its text the message. Each case then opens
// another file under the same number, which works only if the failed open left nothing behind.
TEST_F(FileTableTest, AFailedOpenReportsTheLibraryErrorAndLeavesTheNumberFree) {
    // Opening a directory for writing fails with EISDIR, a second cause of failure beside the
    // missing path.
    std::filesystem::create_directory(path("folder"));
    struct Case {
        const char* name;
        const char* mode;
        int error;
        const char* message;
    };
    const Case cases[] = {
        {"missing", "rb", ENOENT, "No such file or directory"},
        {"no/such/dir/file", "wb", ENOENT, "No such file or directory"},
        {"no/such/dir/file", FILE_MODE_RANDOM, ENOENT, "No such file or directory"},
        {"folder", "wb", EISDIR, "Is a directory"},
        {"folder", FILE_MODE_RANDOM, EISDIR, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.mode);
        EXPECT_EQ(error_of([&] { open_as(c.name, c.mode, 3); }), c.message);
        EXPECT_EQ(error_state.number, c.error);
        // errno is cleared once reported, or a later check would raise the same error again.
        EXPECT_EQ(errno, 0);
        EXPECT_TRUE(slot_is_free(3));
        EXPECT_EQ(error_of([&] { open_as("fine", "wb", 3); }), "(no error)");
        file_close(3);
    }
    // A failed open for reading must not have created the file.
    EXPECT_EQ(file_bytes("missing"), "(missing)");
}

// check_io_error has three outcomes: 0 when errno is 0, a raised error when the number has a
// library text, and the bare number returned when it has none. In the last two errno is back at 0
// afterwards.
TEST_F(FileTableTest, OnlyNumbersWithALibraryTextBecomeErrors) {
    errno = 0;
    EXPECT_EQ(check_io_error(), 0);

    errno = EACCES;
    EXPECT_EQ(error_of([] { check_io_error(); }), "Permission denied");
    EXPECT_EQ(error_state.number, EACCES);  // not the generic 16
    EXPECT_EQ(errno, 0);

    errno = 99999;
    // The inner check sees the returned number, the outer one that nothing was raised.
    std::string outcome = error_of([] { EXPECT_EQ(check_io_error(), 99999); });
    EXPECT_EQ(outcome, "(no error)");
    EXPECT_EQ(errno, 0);
}

TEST_F(FileTableTest, ClosingWritesTheDataOutAndFreesTheNumber) {
    open_as("out", "wb", 9);
    file_write_char(9, 'h');
    file_write_char(9, 'i');
    file_close(9);
    EXPECT_TRUE(slot_is_free(9));
    // Read through a separate stream, so the bytes show up only if closing has flushed them.
    EXPECT_EQ(file_bytes("out"), "hi");
    EXPECT_EQ(error_of([] { file_close(9); }), "File number is not open");
}

TEST_F(FileTableTest, TheRunStateResetClosesEveryFile) {
    open_as("one", "wb", 1);
    open_as("two", "wb", 10);
    file_write_char(10, 'z');
    reset_run_state();
    // Set again after the reset so that trapping is on for the rest of the test, as SetUp left it.
    error_state.trap_count = -1;
    for (int n = 1; n <= MAX_FILES; ++n) EXPECT_TRUE(slot_is_free(n)) << n;
    // The byte was still unclosed output when the reset came, so it must have been written out and
    // not dropped.
    EXPECT_EQ(file_bytes("two"), "z");
}

// ---- OPEN, CLOSE and SEEK -------------------------------------------------

TEST_F(FileTableTest, OpenModesPlaceTheFileAndKeepOrReplaceItsData) {
    struct Case {
        const char* mode;
        const char* before;  // null: the file does not exist yet
        int64_t loc_after_open;
        // A string_view with the sv suffix keeps the leading zero byte; a plain C string would end
        // there.
        std::string_view after;  // after writing "XY" at position 2
    };
    // Position 2 is offset 1. In an emptied file X and Y land at offsets 1 and 2 and offset 0 is
    // filled with zero, giving three bytes. RANDOM on ten bytes starts at position 11, and after
    // the SEEK it replaces "12". APPEND ignores the SEEK, so a new file gets "XY" without a gap.
    const Case cases[] = {
        {"OUTPUT", "0123456789", 1, "\0XY"sv},  // truncated; the gap reads as a zero byte
        {"output", nullptr, 1, "\0XY"sv},
        {"APPEND", "0123456789", 11, "0123456789XY"sv},  // writes go to the end whatever SEEK did
        {"Append", nullptr, 1, "XY"sv},
        {"RANDOM", "0123456789", 11, "0XY3456789"sv},  // starts at the end, keeps the data
        {"random", nullptr, 1, "\0XY"sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.before ? " existing" : " new"));
        // Removes the previous case's file, so that a null before really means a new one.
        std::filesystem::remove(path("f"));
        if (c.before) write_file("f", c.before);
        run(std::string("OPEN \"@/f\" FOR ") + c.mode + " AS #1");
        ASSERT_STREQ(error_state.message, "");
        EXPECT_EQ(integer_of("LOC(#1)"), c.loc_after_open);
        run("SEEK #1, 2");
        file_write_char(1, 'X');
        file_write_char(1, 'Y');
        run("CLOSE #1");
        EXPECT_EQ(file_bytes("f"), c.after);
    }
}

TEST_F(FileTableTest, OpenForInputReadsAndRefusesAMissingFile) {
    write_file("in", "abc");
    run("OPEN \"@/in\" FOR INPUT AS 2");
    EXPECT_EQ(file_read_char(2), 'a');
    // The stream is open for reading alone, so the C library refuses the write, and its EBADF is
    // raised at the write itself.
    EXPECT_EQ(error_of([] { file_write_char(2, 'x'); }), "Bad file descriptor");
    EXPECT_EQ(error_state.number, EBADF);

    EXPECT_EQ(error_running("OPEN \"@/none\" FOR INPUT AS #3"), "No such file or directory");
    EXPECT_EQ(error_state.number, ENOENT);
    EXPECT_TRUE(slot_is_free(3));
    EXPECT_EQ(file_bytes("none"), "(missing)");
}

// Number 1 stays open throughout, so the cases can tell an open number from a free and an
// impossible one. After all of them it must still be open: "CLOSE #1," in particular is refused
// for its trailing comma without closing anything.
TEST_F(FileTableTest, StatementsRejectWhatTheyCannotDo) {
    write_file("there", "data");
    run("OPEN \"@/there\" FOR INPUT AS #1");
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"OPEN \"@/there\" AS #2", "Invalid Syntax"},
        {"OPEN \"@/there\" FOR INPUT", "Invalid Syntax"},
        {"OPEN \"@/there\" FOR INPUT AS #2 AS 3", "Syntax"},
        {"OPEN \"@/there\" FOR UPDATE AS #2", "Invalid file access mode"},
        {"OPEN \"@/there\" FOR INPUT OUTPUT AS #2", "Invalid file access mode"},
        {"OPEN \"@/there\" FOR INPUT AS #11", "Invalid file number"},
        {"OPEN \"@/there\" FOR INPUT AS 0", "Invalid file number"},
        {"OPEN \"@/there\" FOR INPUT AS #1", "File number is already open"},
        {"OPEN \"COM7:9600,N,8,1\" AS #2", "Cannot open port: $"},
        {"OPEN \"com7\" AS #2", "Cannot open port: $"},
        {"CLOSE", "Invalid syntax"},
        {"CLOSE #1,", "Invalid syntax"},
        {"CLOSE #0", "Invalid file number"},
        {"CLOSE #3", "File number is not open"},
        {"SEEK #1", "Invalid syntax"},
        {"SEEK #1, 2, 3", "Invalid syntax"},
        {"SEEK #11, 1", "Invalid file number"},
        {"SEEK #2, 1", "File number is not open"},
        {"SEEK #1, 0", "Invalid seek position"},
        {"SEEK #1, -5", "Invalid seek position"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_running(c.line), c.message) << c.line;
    // No refused OPEN may keep its number, not even the one that fails on the surplus AS 3 after a
    // complete statement.
    for (int n = 2; n <= MAX_FILES; ++n) EXPECT_TRUE(slot_is_free(n)) << n;
    EXPECT_FALSE(slot_is_free(1));
}

// With n = 3, "#n + 1" means file 4: the # stands before the whole expression, not just before n.
// The name may be joined from parts, and the mode is matched without regard to case.
TEST_F(FileTableTest, ModeAndNumberMayBeAnyExpressionOrCase) {
    write_file("x", "1");
    run("n = 3");
    run("OPEN \"@/\" + \"x\" FOR iNpUt AS #n + 1");
    ASSERT_STREQ(error_state.message, "");
    EXPECT_FALSE(slot_is_free(4));
    run("CLOSE n+1");
    EXPECT_TRUE(slot_is_free(4));
}

TEST_F(FileTableTest, CloseTakesNumbersInTurnAndStopsAtTheFirstError) {
    // "rb+" does not create a file, so an empty one has to exist. The same file may be open under
    // several numbers at once.
    write_file("f", "");
    for (int n : {1, 2, 3}) open_as("f", "rb+", n);
    run("CLOSE #1, #2");
    EXPECT_TRUE(slot_is_free(1));
    EXPECT_TRUE(slot_is_free(2));

    // Number 3 is still open from the first loop; only 1 and 2 need opening again.
    for (int n : {1, 2}) open_as("f", "rb+", n);
    // 1 is closed before the error at #5 stops the statement, so 2 is not reached. Numbers already
    // closed are not reopened.
    EXPECT_EQ(error_running("CLOSE 1, #5, 2"), "File number is not open");
    EXPECT_TRUE(slot_is_free(1));
    EXPECT_FALSE(slot_is_free(2));
    EXPECT_FALSE(slot_is_free(3));
}

// Positions count from 1, so LOC is the number of bytes before the next one, plus 1: after ten
// reads it is 11. SEEK 30 reaches the last of the 30 bytes, and reading it leaves the file at its
// end.
TEST_F(FileTableTest, SeekLocAndLofFollowOneBasedPositions) {
    write_file("thirty", "abcdefghijklmnopqrstuvwxyz0123");
    run("OPEN \"@/thirty\" FOR INPUT AS #1");
    EXPECT_EQ(integer_of("LOC(#1)"), 1);
    EXPECT_EQ(integer_of("LOF(#1)"), 30);
    for (int i = 0; i < 10; ++i) file_read_char(1);
    EXPECT_EQ(integer_of("LOC( # 1)"), 11);
    EXPECT_EQ(integer_of("LOF(1)"), 30);
    EXPECT_EQ(integer_of("LOC(1)"), 11);  // LOF put the position back
    run("SEEK #1, 1");
    EXPECT_EQ(integer_of("LOC(#1)"), 1);
    EXPECT_EQ(file_read_char(1), 'a');
    run("SEEK 1, 30");
    EXPECT_EQ(file_read_char(1), '3');
    EXPECT_EQ(integer_of("EOF(#1)"), -1);
    run("SEEK 1, 29");
    EXPECT_EQ(integer_of("EOF(#1)"), 0);
    EXPECT_EQ(integer_of("LOC(#1)"), 29);  // EOF looked ahead without moving

    write_file("grow", "ab");
    run("OPEN \"@/grow\" FOR RANDOM AS #2");
    // RANDOM starts behind the last byte: two bytes are there, so LOC is 3.
    EXPECT_EQ(integer_of("LOC(#2)"), integer_of("LOF(#2)") + 1);
    run("SEEK #2, 5");  // past the end: accepted, the write extends the file
    file_write_char(2, 'e');
    // Asked while the file is still open, so the length must include the byte just written,
    // buffered or not. Positions 3 and 4 become zero bytes.
    EXPECT_EQ(integer_of("LOF(#2)"), 5);
    run("CLOSE 2");
    EXPECT_EQ(file_bytes("grow"), std::string("ab\0\0e", 5));
}

TEST_F(FileTableTest, FunctionsRejectWhatTheyCannotDo) {
    write_file("thirty", std::string(30, 'q'));
    run("OPEN \"@/thirty\" FOR INPUT AS #1");
    struct Case {
        const char* expression;
        const char* message;
    };
    // INPUT$ takes 1 to 255 characters, as many as a counted string can hold; 0 and 256 are the
    // nearest counts outside.
    const Case cases[] = {
        {"LOC(#0)", "Invalid file number"},
        {"LOF(11)", "Invalid file number"},
        {"LOC(#2)", "File number is not open"},
        {"LOF(#2)", "File number is not open"},
        {"EOF()", "Invalid syntax"},
        {"EOF(#11)", "Invalid file number"},
        {"EOF(#2)", "File number is not open"},
        {"EOF(1, 2)", "Syntax"},
        {"INPUT$(5)", "Invalid syntax"},
        {"INPUT$(5, 1, 2)", "Syntax"},
        {"INPUT$(0, #1)", "Number out of bounds"},
        {"INPUT$(256, #1)", "Number out of bounds"},
        {"INPUT$(3, #11)", "Invalid file number"},
        {"INPUT$(3, #2)", "File number is not open"},
    };
    for (const Case& c : cases) {
        // Receives the type of the result. evaluate_value is used because the table mixes
        // functions that give numbers with INPUT$, which gives a string.
        uint8_t type = 0;
        EXPECT_EQ(error_of([&] { evaluate_value(expression(c.expression), &type); }), c.message)
            << c.expression;
    }
    EXPECT_EQ(integer_of("LOC(1)"), 1) << "a refused call read from the file";
}

TEST_F(FileTableTest, InputTakesUpToTheCountAndStopsAtTheEnd) {
    write_file("thirty", "abcdefghijklmnopqrstuvwxyz0123");
    run("OPEN \"@/thirty\" FOR INPUT AS #1");
    EXPECT_EQ(string_of("INPUT$(3, #1)"), "abc");
    EXPECT_EQ(string_of("INPUT$(1, 1)"), "d");
    // Four of the thirty bytes are gone, so a request for 100 gives the remaining 26 and no error.
    // The next request, at the end, gives an empty string.
    EXPECT_EQ(string_of("INPUT$(100, #1)"), "efghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(string_of("INPUT$(5, #1)"), "");
    // EOF accepts the console's number 0, unlike LOC, which refuses it.
    EXPECT_EQ(integer_of("EOF(#0)"), 0);
}

}  // namespace
