// Leaving the editor: the file-name question and its declined answer, saving
// to the program's file, the limits that keep the text and the program
// intact, the recovery file, and the speed of a long program.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "editor/editor_test_support.h"
#include "io/filesystem.h"

namespace editor_test {
namespace {

using EditSessionTest = EditorTest;

constexpr int ESC = 27, ENTER = 13, BS = 8;
constexpr int F1 = KEY_F1;
constexpr int STATUS = 23;
const std::string NAME_QUESTION = "Filename to save to (ENTER = no file):";

TEST_F(EditSessionTest, F1WritesTheProgramsFileWithCrLfBetweenLines) {
    program("a=1\nb=2");
    std::strcpy(ProgramFileName, path("p.bas").c_str());
    EXPECT_EQ(edit(Keys(KEY_DOWN) + KEY_END + "0" + F1), "");
    EXPECT_EQ(read_file(path("p.bas")), "a=1\r\nb=20");
    EXPECT_EQ(listing(), "a=1\nb=20");
}

TEST_F(EditSessionTest, F1AfterAChangeOfDirectoryWritesTheLoadedFile) {
    program("a=1");
    std::ofstream(path("p.bas")) << "a=1";
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    remember_program_file("p.bas");
    ASSERT_EQ(mkdir("elsewhere", 0700), 0);
    ASSERT_EQ(chdir("elsewhere"), 0);
    std::string result = edit(Keys("b=2:") + F1);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(result, "");
    EXPECT_EQ(read_file(path("p.bas")), "b=2:a=1");
    EXPECT_EQ(read_file(path("elsewhere/p.bas")), "");
}

TEST_F(EditSessionTest, F1WithoutChangesWritesNothing) {
    program("a=1");
    std::strcpy(ProgramFileName, path("p.bas").c_str());
    EXPECT_EQ(edit(Keys(KEY_DOWN) + F1), "");
    EXPECT_EQ(read_file(path("p.bas")), "");
}

TEST_F(EditSessionTest, AnUnnamedProgramAsksForANameAndAddsTheExtension) {
    std::string base = path("new");
    EXPECT_EQ(edit(Keys("x=1") + F1 + SNAP + base.c_str() + ENTER), "");
    EXPECT_EQ(snap(0).row(STATUS).substr(0, NAME_QUESTION.size()), NAME_QUESTION);
    EXPECT_EQ(std::string(ProgramFileName), base + ".bas");
    EXPECT_EQ(read_file(base + ".bas"), "x=1");
}

TEST_F(EditSessionTest, AnEmptyReplyDeclinesUntilNew) {
    EXPECT_EQ(edit(Keys("x=1") + F1 + ENTER), "");
    EXPECT_EQ(listing(), "x=1");
    EXPECT_TRUE(program_file_name_declined);
    // Not asked again: the script has no reply in it.
    EXPECT_EQ(edit(Keys("y") + F1), "");
    EXPECT_EQ(listing(), "x=1y");  // typed where the save left the cursor
    empty_program();
    EXPECT_FALSE(program_file_name_declined);
    EXPECT_EQ(edit(Keys("z") + F1 + SNAP + ENTER), "");
    EXPECT_EQ(snap(0).row(STATUS).substr(0, NAME_QUESTION.size()), NAME_QUESTION);
}

TEST_F(EditSessionTest, EscAtTheNameQuestionGoesBackToEditing) {
    program("a=1");
    EXPECT_EQ(edit(Keys("x") + F1 + "abc" + ESC + SNAP + "y" + ESC + "y" + ENTER), "");
    EXPECT_EQ(snap(0).row(0), "xa=1");
    EXPECT_EQ(snap(0).row(STATUS).substr(0, 5), "ESC:E");
    EXPECT_EQ(listing(), "a=1");
    EXPECT_EQ(ProgramFileName[0], 0);
    EXPECT_FALSE(program_file_name_declined);
}

TEST_F(EditSessionTest, RepliesStopAt255Characters) {
    std::string reply(300, 'n');
    Keys keys = Keys("x") + F1 + (path("") + reply).c_str() + SNAP + BS + ENTER;
    std::string dir_part = path("");
    edit(keys);
    // The reply took 255 characters, the rest were ignored, Backspace took
    // one back: the name is the directory and 254 - its length letters.
    std::string expected = (dir_part + reply).substr(0, 254);
    EXPECT_EQ(std::string(ProgramFileName).substr(0, 254), expected);
}

// A text that cannot be stored is refused before the stored program is
// touched; the editing goes on with the text as it was.  (Empty lines cost
// one character of text and two bytes of program.)
TEST_F(EditSessionTest, TextTooBigForProgramMemoryKeepsBoth) {
    program("a=1");
    std::strcpy(ProgramFileName, path("p.bas").c_str());
    std::string lines(300000, '\n');
    EXPECT_EQ(edit(Keys(SNAP) + ESC), "");
    reset_editor_state();
    ed.text_width = 79;
    ed.text_height = 22;
    ed.changed = true;
    set_text(lines.c_str());
    EXPECT_FALSE(confirm_leaving(F1));
    EXPECT_EQ(test_screen::screen.row_text(STATUS).substr(0, 15), " OUT OF MEMORY ");
    EXPECT_EQ(text(), lines);
    EXPECT_EQ(listing(), "a=1");
    EXPECT_EQ(read_file(path("p.bas")), "");
}

// A stored line lists longer than a line may be typed; it is stored again as
// it was.  One whose tokenised form cannot be a line is shown, not saved.
TEST_F(EditSessionTest, LongListedLinesSurviveALineTooLongToStoreIsShown) {
    std::string marks;
    for (int i = 0; i < 100; ++i) marks += i ? ":?" : "?";
    program("a=1\n" + marks);
    std::string listed = listing();
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys("x") + F1), "");
    EXPECT_EQ(listing(), "x" + listed);
    // 700 one-letter statements tokenise to more than a line can hold.
    std::string many;
    for (int i = 0; i < 700; ++i) many += i ? ":A" : "A";
    set_text(("b=2\n" + many).c_str());
    reset_editor_state();
    ed.text_width = 79;
    ed.text_height = 22;
    StoreResult r = text_to_program();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.too_long);
    EXPECT_EQ(r.line, 1);
    EXPECT_EQ(listing(), "x" + listed);
}

// At EDIT_TEXT_LIMIT characters typing and Enter are refused with the
// message; Delete still works.
TEST_F(EditSessionTest, AFullTextRefusesMoreCharacters) {
    EXPECT_EQ(edit(Keys(ESC)), "");  // the screen laid out once
    std::string full(static_cast<size_t>(EDIT_TEXT_LIMIT), 'a');
    for (size_t i = 60; i < full.size(); i += 61) full[i] = '\n';
    reset_editor_state();
    ed.text_width = 79;
    ed.text_height = 22;
    set_text(full.c_str());
    ed.line_count = static_cast<int>(std::count(full.begin(), full.end(), '\n')) + 1;
    for (int key : {int{'b'}, ENTER}) {
        handle_key(key);
        EXPECT_EQ(test_screen::screen.row_text(STATUS).substr(0, 15), " OUT OF MEMORY ");
        EXPECT_EQ(edit_length, EDIT_TEXT_LIMIT);
    }
    handle_key(KEY_DELETE);
    EXPECT_EQ(edit_length, EDIT_TEXT_LIMIT - 1);
    handle_key('b');
    EXPECT_EQ(edit_length, EDIT_TEXT_LIMIT);
    EXPECT_EQ(EditBuffer[0], 'b');
}

TEST_F(EditSessionTest, RecoveryFileHoldsTheTextWithCrLf) {
    std::strcpy(ProgramFileName, path("p.bas").c_str());
    arm_rescue();
    set_text("a=1\nb=2");
    EXPECT_TRUE(write_rescue_file());
    EXPECT_EQ(read_file(path("p.bas.rescue")), "a=1\r\nb=2");
    // Without a program file the text goes to ZVRESCUE.bas in the working
    // directory.
    ProgramFileName[0] = 0;
    arm_rescue();
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    bool written = write_rescue_file();
    ASSERT_EQ(chdir(here), 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(read_file(path("ZVRESCUE.bas")), "a=1\r\nb=2");
    disarm_rescue();
}

// Under the sanitizers everything runs several times slower.
#ifdef __SANITIZE_ADDRESS__
constexpr double QUICKLY = 5.0;
#else
constexpr double QUICKLY = 0.5;
#endif

TEST_F(EditSessionTest, TenThousandLinesOpenPageToTheEndAndLeaveQuickly) {
    std::string all;
    for (int i = 0; i < 10000; ++i) {
        if (i) all += '\n';
        all += "PRINT \"line " + std::to_string(i) + "\"; X + 1 ' a comment";
    }
    program(all);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(edit(Keys(KEY_END) + KEY_END + SNAP + F1), "");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(snap(0).row(21), "Print \"line 9999\"; X + 1 ' a comment");
    EXPECT_LT(seconds, QUICKLY);
    // With a change the whole text is stored again, still quickly.
    program_file_name_declined = true;
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(edit(Keys(KEY_END) + KEY_END + "!" + F1), "");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, QUICKLY);
    EXPECT_EQ(line_ordinal(program_end()), 10000);
}

}  // namespace
}  // namespace editor_test
