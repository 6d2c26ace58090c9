// Program files: what LOAD reads and SAVE writes, against files on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "io/files.h"
#include "io/filesystem.h"
#include "memory/memory.h"
#include "platform/platform.h"

namespace {

class ProgramFiles : public testing::Test {
protected:
    char dir[64] = "/tmp/zorvan-programs-XXXXXX";

    void SetUp() override {
        ASSERT_NE(mkdtemp(dir), nullptr);
        prepare_keyword_tables();
        full_reset();
        empty_program();
        error_state.trap_count = 0;
    }
    void TearDown() override {
        std::string command = std::string("rm -rf ") + dir;
        ASSERT_EQ(std::system(command.c_str()), 0);
        empty_program();
    }
    std::string path(const char* name) { return std::string(dir) + "/" + name; }
    void write(const char* name, const std::string& text) { std::ofstream(path(name), std::ios::binary) << text; }
    std::string read(const char* name) {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The message of the error a call raises, or "" when it raises none.
    template <typename F>
    std::string error_of(F call) {
        try {
            call();
        } catch (const PromptUnwind&) {
            out_flush();
            return error_state.message;
        }
        return "";
    }
};

TEST_F(ProgramFiles, SaveWritesBackWhatWasLoadedInListedForm) {
    const std::string listed =
        "10 Print \"Hello\"; A$\r\n"
        "start: For I = 1 To 10 Step 2\r\n"
        "  If I > 3 Then Print I Else Print -I\r\n"
        "\r\n"
        "Next I ' a comment\r\n"
        "Rem all: of this\r\n"
        "65001 X = &HFF + Len(\"a:b\")\r\n";
    write("listed.bas", listed);
    load_program(path("listed.bas").c_str());
    write_program_file(path("saved.bas").c_str(), true);
    EXPECT_EQ(read("saved.bas"), listed);
    write_program_file(path("editor.bas").c_str(), false);
    EXPECT_EQ(read("editor.bas"), listed.substr(0, listed.size() - 2)) << "the editor leaves the last line open";
}

TEST_F(ProgramFiles, LineEndsAndBlankLinesLoadAlike) {
    write("lf.bas", "A = 1\n\nB = 2");
    write("crlf.bas", "A = 1\r\n\r\nB = 2\r\n");
    load_program(path("lf.bas").c_str());
    write_program_file(path("lf_saved.bas").c_str(), true);
    load_program(path("crlf.bas").c_str());
    write_program_file(path("crlf_saved.bas").c_str(), true);
    EXPECT_EQ(read("lf_saved.bas"), "A = 1\r\n\r\nB = 2\r\n");
    EXPECT_EQ(read("crlf_saved.bas"), read("lf_saved.bas"));
}

// A load that fails part way (memory full, a line too long) leaves the
// program that was in memory, and its name, as a missing file does.
TEST_F(ProgramFiles, ALoadThatFailsPartWayLeavesTheOldProgram) {
    std::string big;
    while (big.size() < 2 * PROGRAM_MEMORY_SIZE) big += "PRINT \"a line that fills program memory quickly\"\n";
    write("big.bas", big);
    // Longer than any listing of a stored line, and short enough but
    // tokenising to more than a stored line holds.
    write("long.bas", "PRINT 1\nPRINT 2\n" + std::string(MAX_PROGRAM_FILE_LINE + 1, 'x') + "\nPRINT 4\n");
    write("wide.bas", "PRINT 1\nPRINT 2" + std::string(600, ':') + "\nPRINT 4\n");
    write("old.bas", "PRINT \"old\"\n");
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {{"big.bas", "Not enough memory"}, {"long.bas", "Line is too long"}, {"wide.bas", "Line is too long"}};
    for (const Case& c : cases) {
        load_program(path("old.bas").c_str());
        EXPECT_EQ(error_of([&] { load_program(path(c.file).c_str()); }), c.error) << c.file;
        EXPECT_EQ(std::string(ProgramFileName), path("old.bas")) << c.file;
        write_program_file(path("check.bas").c_str(), true);
        EXPECT_EQ(read("check.bas"), "Print \"old\"\r\n") << c.file;
        EXPECT_EQ(find_free_file_number(), 1) << c.file << ": the file was left open";
    }
}

// A stored line lists longer than it was typed ("?1" is "Print 1"), and SAVE
// writes the listing; LOAD must take it back, and the next SAVE write the
// same file again.  A NUL byte in a program file is a space, not the end of
// its line.
TEST_F(ProgramFiles, ALongListingLineSavesLoadsAndSavesTheSame) {
    std::string typed = "10 ?1";
    while (typed.size() + 3 <= MAX_LINE_LENGTH) typed += ":?1";
    write("typed.bas", typed + "\nPRINT \"a\"" + std::string(1, '\0') + "; \"b\"\n");
    load_program(path("typed.bas").c_str());
    write_program_file(path("first.bas").c_str(), true);
    const std::string first = read("first.bas");
    const size_t line_end = first.find("\r\n");
    EXPECT_GT(line_end, 600u) << "the listing of the long line";
    EXPECT_EQ(first.substr(line_end + 2), "Print \"a\" ; \"b\"\r\n");

    full_reset();
    ProgramMemory[0] = ProgramMemory[1] = 0;
    load_program(path("first.bas").c_str());
    write_program_file(path("second.bas").c_str(), true);
    EXPECT_EQ(read("second.bas"), first);
}

TEST_F(ProgramFiles, AMissingFileLeavesTheOldProgram) {
    write("old.bas", "PRINT 1\n");
    load_program(path("old.bas").c_str());
    EXPECT_EQ(error_of([&] { load_program(path("absent").c_str()); }), "No such file or directory");
    EXPECT_EQ(error_state.number, 2);
    write_program_file(path("check.bas").c_str(), true);
    EXPECT_EQ(read("check.bas"), "Print 1\r\n");
}

TEST_F(ProgramFiles, TheDefaultExtension) {
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {{"prog", "prog.bas"}, {"prog.txt", "prog.txt"}, {"../dir.d/prog", "../dir.d/prog"}, {"", ".bas"}};
    for (const Case& c : cases) {
        char name[64];
        std::snprintf(name, sizeof name, "%s", c.given);
        add_default_extension(name, sizeof name);
        EXPECT_STREQ(name, c.expected) << c.given;
    }
}

}  // namespace
