// PRINT, LET, INPUT and LINE INPUT run as typed lines against real files:
// file numbers as destination and source, declared string lengths,
// constants, array elements and the rule that an error keeps what was
// already assigned.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "io/files.h"
#include "memory/memory.h"
#include "statements_fixture.h"
#include "vars/vars.h"

namespace {

// The first comma or semicolon after the file number only separates it from the items; a second
// comma already writes a tab. Numbers that are not negative get a leading space, and a separator
// at the end of the statement holds back the CR LF.
TEST_F(StatementTest, PrintWritesItemsToAFileNumber) {
    struct Case {
        const char* statement;
        const char* bytes;
    };
    const Case cases[] = {
        {"PRINT #2", "\r\n"},
        {"PRINT #2, \"x\"", "x\r\n"},
        {"PRINT #2; \"x\"", "x\r\n"},
        {"PRINT #2,, \"x\"", "\tx\r\n"},
        {"PRINT #2, 1; -2;", " 1-2"},
        {"PRINT #2, 1, 2,", " 1\t 2\t"},
        {"PRINT #2, 2.5 \"a\" 3", " 2.5a 3\r\n"},
        {"? #2, 1/4", " 0.25\r\n"},
        {"PRINT #1 + 1, \"sum\"", "sum\r\n"},
        // Only the low 32 bits of the number count: 2^32 + 2 is file 2.
        {"PRINT #4294967298, \"wrapped\"", "wrapped\r\n"},
    };
    for (const Case& c : cases) {
        // Opening with "wb" empties the file, so each case reads back only what its own statement
        // wrote.
        open_for_writing(2);
        int column = console_column;
        EXPECT_EQ(run(c.statement), "") << c.statement;
        EXPECT_EQ(console_column, column) << "file output moved the console column: " << c.statement;
        EXPECT_EQ(close_and_read(2), c.bytes) << c.statement;
    }
}

// PRINT #-1 has no items, yet it fails too, because the line end it would write is already output.
// File 3 is never opened in this test.
TEST_F(StatementTest, FileNumbersAreCheckedWhenTheFirstCharacterMoves) {
    struct Case {
        const char* statement;
        const char* message;
    };
    const Case cases[] = {
        {"PRINT #11, 1", "Invalid file number"},
        {"PRINT #-1", "Invalid file number"},
        {"PRINT #3, \"x\"", "File number is not open"},
        {"INPUT #3, A", "File number is not open"},
        {"LINE INPUT #3, A$", "File number is not open"},
        {"INPUT #11, A", "Invalid file number"},
        {"PRINT #, 1", "Syntax"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.statement), c.message) << c.statement;
}

TEST_F(StatementTest, InputReadsFieldsFromAFile) {
    // The first line has three fields for four variables. Extra gets 0 and does not take a field
    // from the second line, which the next INPUT still finds whole.
    open_for_reading(1, "12abc, \"a, b\" dropped, 3.5\n  7 ,word\n");
    EXPECT_EQ(run("INPUT #1, N%, S$, F, Extra"), "");
    EXPECT_EQ(integer("N%"), 12);
    EXPECT_EQ(string("S$"), "a, b");
    EXPECT_EQ(number("F"), 3.5);
    EXPECT_EQ(number("Extra"), 0.0);
    // The semicolon separates variables just as the comma does.
    EXPECT_EQ(run("INPUT #1, A; W$"), "");
    EXPECT_EQ(number("A"), 7.0);
    EXPECT_EQ(string("W$"), "word");
    // At the end of the file the line is empty: no error, empty values.
    set("W$ = \"old\"");
    EXPECT_EQ(run("INPUT #1, W$, A"), "");
    EXPECT_EQ(string("W$"), "");
    EXPECT_EQ(number("A"), 0.0);
}

TEST_F(StatementTest, LineInputKeepsTheWholeLine) {
    // The two lines end differently, in LF and in CR LF, and neither ending may show up in the
    // string. The third read is at the end of the file and gives an empty string.
    open_for_reading(1, "  spaced, \"quoted\" ,  \nsecond\r\n");
    EXPECT_EQ(run("LINE INPUT #1, L$"), "");
    EXPECT_EQ(string("L$"), "  spaced, \"quoted\" ,  ");
    EXPECT_EQ(run("LINE INPUT #1, L$"), "");
    EXPECT_EQ(string("L$"), "second");
    EXPECT_EQ(run("LINE INPUT #1, L$"), "");
    EXPECT_EQ(string("L$"), "");
}

TEST_F(StatementTest, DeclaredLengthLimitsEveryAssignment) {
    declare("S$ LENGTH 3");
    // The cases below use up these lines in order, one for each reading statement, so their order
    // matters. A line that is too long is consumed as well: after "wxyz" is refused, the next
    // statement reads "ab, abcd".
    open_for_reading(1, "xyz\nwxyz\nab, abcd\n");
    struct Case {
        const char* statement;
        const char* message;
        const char* value;  // of S$ afterwards
    };
    const Case cases[] = {
        {"S$ = \"abc\"", "", "abc"},
        {"S$ = \"abcd\"", "String too long", "abc"},
        {"LET S$ = \"\"", "", ""},
        {"LINE INPUT #1, S$", "", "xyz"},
        {"LINE INPUT #1, S$", "String too long", "xyz"},
        {"INPUT #1, S$, S$", "String too long", "ab"},
    };
    // A refused value leaves the old one whole instead of cutting it to 3 characters. In the last
    // case "ab" is stored first and survives the failure of "abcd".
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.statement), c.message) << c.statement;
        EXPECT_EQ(string("S$"), c.value) << c.statement;
    }
}

TEST_F(StatementTest, InputKeepsTheAssignmentsBeforeAnError) {
    declare("T$ LENGTH 2");
    set("B = 99");
    open_for_reading(1, "5, toolong, 7\n");
    // Fields are assigned one by one from the left. The error at T$ ends the statement before B is
    // reached, so B keeps 99 and the 7 is dropped.
    EXPECT_EQ(run("INPUT #1, A, T$, B"), "String too long");
    EXPECT_EQ(number("A"), 5.0);
    EXPECT_EQ(number("B"), 99.0);
}

TEST_F(StatementTest, ConstantsRefuseEveryAssignment) {
    declare_constant("K", TYPE_FLOAT);
    declare_constant("C$", TYPE_STRING);
    open_for_reading(1, "first\n2\n");
    // LINE INPUT looks at its variable before it reads: the line stays.
    EXPECT_EQ(run("LINE INPUT #1, C$"), "Cannot change a constant");
    // Gets "first", which shows that the refused statement took nothing from the file.
    EXPECT_EQ(run("LINE INPUT #1, L$"), "");
    EXPECT_EQ(string("L$"), "first");
    for (const char* statement : {"K = 1", "LET K = 1", "INPUT #1, K", "C$ = \"x\""})
        EXPECT_EQ(run(statement), "Cannot change a constant") << statement;
    // Declaring the constants gave them 0 and the empty string, so any other value here means that
    // a refused assignment was stored after all.
    EXPECT_EQ(number("K"), 0.0);
    EXPECT_EQ(string("C$"), "");
}

TEST_F(StatementTest, LineInputRefusesANumberWithoutReading) {
    open_for_reading(1, "kept\n");
    EXPECT_EQ(run("LINE INPUT #1, N"), "Invalid variable");
    EXPECT_EQ(run("LINE INPUT #1, M%"), "Invalid variable");
    // Both refusals came before any reading, so the only line of the file is still there.
    EXPECT_EQ(run("LINE INPUT #1, L$"), "");
    EXPECT_EQ(string("L$"), "kept");
}

TEST_F(StatementTest, AssignmentsReachArrayElements) {
    declare("A(3)");
    declare("M%(2, 2)");
    declare("T$(2) LENGTH 2");
    EXPECT_EQ(run("A(2) = 7.5"), "");
    // 3.6 is rounded to the nearest integer, so the element checked below holds 4.
    EXPECT_EQ(run("LET M%(1, 2) = 3.6"), "");
    EXPECT_EQ(run("T$(1) = \"ab\""), "");
    EXPECT_EQ(run("T$(2) = \"abc\""), "String too long");
    EXPECT_EQ(run("A(4) = 1"), "Index out of bounds");
    // This pointer is used again after the INPUT below, so the test also relies on the array
    // staying where it is while elements are assigned.
    auto* a = static_cast<double*>(find("A()", LOOKUP_WHOLE_ARRAY));
    EXPECT_EQ(a[2], 7.5);
    EXPECT_EQ(a[1], 0.0);
    // The first subscript varies fastest: M%(1, 2) is element 1 + 3 * 2.
    auto* m = static_cast<int64_t*>(find("M%()", LOOKUP_WHOLE_ARRAY));
    EXPECT_EQ(m[7], 4);
    EXPECT_EQ(string("T$(1)"), "ab");
    EXPECT_EQ(string("T$(2)"), "");

    open_for_reading(1, "9, cd\n");
    EXPECT_EQ(run("INPUT #1, A(1), T$(2)"), "");
    EXPECT_EQ(a[1], 9.0);
    EXPECT_EQ(string("T$(2)"), "cd");
}

TEST_F(StatementTest, LetConvertsBetweenTheNumberTypes) {
    struct Case {
        const char* statement;
        const char* variable;
        double value;
    };
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. Integer results go into a
    // float variable unchanged; 2^62 is a power of two, so a double holds it exactly.
    const Case cases[] = {
        {"I% = 2.5", "I%", 3}, {"I% = -2.5", "I%", -3}, {"I% = 0.49", "I%", 0},
        {"F = 7 \\ 2", "F", 3}, {"F = 1 << 62", "F", 4611686018427387904.0}, {"F = 7 / 2", "F", 3.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.statement), "") << c.statement;
        // The type is told from the second character, so this table can only use names of one
        // letter.
        double stored = c.variable[1] == '%' ? static_cast<double>(integer(c.variable)) : number(c.variable);
        EXPECT_EQ(stored, c.value) << c.statement;
    }
    // 1E19 is above the largest 64-bit integer, about 9.22E18, and is refused rather than clamped,
    // unlike a number field read by INPUT.
    EXPECT_EQ(run("I% = 1E19"), "Number too large");
}

TEST_F(StatementTest, LetStoresBeforeRejectingTrailingText) {
    // The expression ends before the stray bracket and its value is stored; only then is the rest
    // of the statement looked at. In "LET A = 1 2" below, the expression itself is at fault, hence
    // the different message.
    EXPECT_EQ(run("LET A = 5)"), "Unexpected text: $");
    EXPECT_EQ(number("A"), 5.0);
    struct Case {
        const char* statement;
        const char* message;
    };
    const Case cases[] = {
        {"LET X", "Unknown command"},
        {"LET A B = 1", "Syntax"},
        {"LET A(1 = 2", "Expected closing bracket"},
        {"LET S$ = 1", "Expected a string"},
        {"LET A = \"s\"", "Expected a number"},
        {"LET A = 1 2", "Expression syntax"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.statement), c.message) << c.statement;
}

}  // namespace
