// The program store: lines of source text in, the same lines listed out, and
// a replacement that fails part way leaving the old program whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"

namespace {

// Feeds lines of source through a callback into the program store, then checks what the store
// gives back by listing, walking and numbering. Lines is the context that next_line reaches
// through a void pointer, and its cursor moves on by one with each line delivered. The fixture
// empties the store before and after each test, because replacing, appending and listing all work
// on that one shared program.
struct Lines {
    std::vector<std::string> text;
    size_t next = 0;
    // Counts from zero, like next; the default -1 matches no line, so the source runs to its end.
    int fail_at = -1;  // the source itself raises an error at this line
};

bool next_line(void* context, uint8_t* buffer) {
    auto* lines = static_cast<Lines*>(context);
    if (lines->next == lines->text.size()) return false;
    // Raised before the copy and before next moves, so the failing line is never delivered.
    if (static_cast<int>(lines->next) == lines->fail_at) signal_error("Source failed");
    std::strcpy(reinterpret_cast<char*>(buffer), lines->text[lines->next++].c_str());
    return true;
}

class ProgramStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepare_keyword_tables();
        reset_run_state();
        running.line = nullptr;
        set_error_trapping(-1);  // an error unwinds quietly to the caller
        empty_program();
    }
    void TearDown() override {
        empty_program();
        reset_run_state();
    }

    // Lines is taken by value, so the copy whose address is passed lives until replace_program
    // returns.
    static void replace(Lines lines) { replace_program(ProgramLineSource{next_line, &lines}); }

    static std::vector<std::string> listed() {
        std::vector<std::string> out;
        char text[LISTING_TEXT_SIZE];
        // Numbers start at 1 and the first refused number ends the list: three lines stop it at n
        // = 4.
        for (int n = 1; program_line_text(n, text); ++n) out.emplace_back(text);
        return out;
    }
};

TEST_F(ProgramStoreTest, ReplacedLinesListAsTheyWereGiven) {
    replace({{"10 PRINT \"a\"", "Start: X = 1 : GOTO Start", "' note"}});
    EXPECT_EQ(program_line_count(), 3);
    EXPECT_EQ(listed(), (std::vector<std::string>{"10 Print \"a\"", "Start: X = 1 : GoTo Start", "' note"}));
    // Filled with junk so the check below proves that a refused number clears the buffer.
    char text[LISTING_TEXT_SIZE] = "junk";
    EXPECT_FALSE(program_line_text(4, text));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(program_line_text(0, text));
}

TEST_F(ProgramStoreTest, WalkingAndNumberingFindTheSameLines) {
    replace({{"A = 1", "B = 2", "C = 3"}});
    int n = 0;
    for (uint8_t* line = first_program_line(); line; line = next_program_line(line)) {
        ++n;
        // Compares addresses, not text: both routes must reach the same stored byte.
        EXPECT_EQ(line, program_line(n));
        EXPECT_EQ(*line, MARK_LINE_START);
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(program_line(4), nullptr);
    EXPECT_EQ(next_program_line(program_line(3)), nullptr);
}

TEST_F(ProgramStoreTest, AnAppendedLineComesAfterTheLast) {
    replace({{"A = 1"}});
    append_program_line("PRINT A");
    EXPECT_EQ(listed(), (std::vector<std::string>{"A = 1", "Print A"}));
    empty_program();
    EXPECT_EQ(first_program_line(), nullptr);
    append_program_line("END");
    EXPECT_EQ(listed(), (std::vector<std::string>{"End"}));
}

TEST_F(ProgramStoreTest, AReplacementThatFailsKeepsTheOldProgram) {
    replace({{"A = 1", "B = 2"}});
    const unsigned generation = program_generation;
    // With fail_at 2, X and Y are delivered and the third call raises, part way through the
    // replacement.
    Lines failing{{"X = 1", "Y = 2", "Z = 3"}, 0, 2};
    EXPECT_THROW(replace_program(ProgramLineSource{next_line, &failing}), StatementUnwind);
    EXPECT_EQ(listed(), (std::vector<std::string>{"A = 1", "B = 2"}));
    EXPECT_EQ(program_generation, generation) << "nothing changed, so nothing remembered is out of date";
}

TEST_F(ProgramStoreTest, TheTokenBufferOfTheAskingLineSurvives) {
    // Seven bytes are the \x01, the five letters and the closing zero.
    std::memcpy(TokenBuffer, "\x01typed", 7);
    replace({{"PRINT 1"}});
    append_program_line("PRINT 2");
    EXPECT_EQ(std::memcmp(TokenBuffer, "\x01typed", 7), 0);
}

}  // namespace
