// The tokeniser, byte for byte: line numbers, labels, commands and the space
// after them, functions and operators, implied LET, strings, comments, colons
// and the size of the worst line.
#include <cctype>
#include <string>

#include "core/keywords.h"
#include "core/tokens.h"
#include "token_test_support.h"

namespace {

// The mode decides the header. Program mode writes 01 first and keeps a line number as 02 and two
// bytes, high byte first; immediate mode reads past the number and stores no header, so "10 PRINT"
// gives just 20 A6 and the closing zeros there.
constexpr EncodeMode P = EncodeMode::program;
constexpr EncodeMode I = EncodeMode::immediate;

// The expected string lists the whole output, closing zeros included, because tokenise returns
// everything up to the last byte that is not UNWRITTEN. Mind the backticks: 10 is the single byte
// 0x10, while `10` is the two characters 31 30.
struct EncodeCase {
    EncodeMode mode;
    std::string source;
    std::string expected;  // see bytes_of
};

// Rows do not depend on each other, since tokenise refills both buffers first. A mismatch is
// reported with its mode and source and the remaining rows still run; comparing hex text makes
// both byte runs readable in the report.
void expect_encodings(const std::vector<EncodeCase>& cases) {
    for (const EncodeCase& c : cases) {
        Bytes got = tokenise(c.source, c.mode);
        EXPECT_EQ(hex_of(got), hex_of(bytes_of(c.expected)))
            << (c.mode == P ? "program" : "immediate") << " mode: [" << c.source << "]";
    }
}

using Tokeniser = TokenTest;

TEST_F(Tokeniser, LeadingLineNumber) {
    expect_encodings({
        {P, "10 PRINT A", "01 02 00 0A 20 A6 41 00 00 00"},
        {P, "   10 X", "01 02 00 0A 20 58 00 00 00"},           // spaces before it go
        {P, "10PRINT", "01 02 00 0A A6 00 00 00"},
        {P, "10 ", "01 02 00 0A 00 00 00"},
        {P, "32", "01 02 00 20 00 00 00"},                      // 0x20 in the header is no trailing space
        {P, "256 X", "01 02 01 00 20 58 00 00 00"},
        {P, "257", "01 02 01 01 00 00 00"},
        {P, "65001 X", "01 02 FD E9 20 58 00 00 00"},
        {P, "65002 X", "01 20 58 00 00 00"},                    // consumed, not stored
        {P, "0 PRINT 1", "01 20 A6 31 00 00 00"},
        {P, "1234567 X", "01 20 58 00 00 00"},
        {P, "12345678", "01 `12345678` 00 00 00"},              // eight digits are text
        {P, "1ABCDEF0 X", "01 31 `ABCDEF0` 20 58 00 00 00"},    // so are eight hex digits
        {P, "1ABC", "01 02 00 01 `ABC` 00 00 00"},
        {P, "12a4567", "01 02 00 0C `a4567` 00 00 00"},
        {P, "", "01 00 00 00"},
        {P, "   ", "01 00 00 00"},
        {I, "10 PRINT", "20 A6 00 00 00"},                      // consumed in immediate mode too
        {I, "  PRINT", "20 20 A6 00 00 00"},                    // no number: indentation stays
        {I, "", "00 00 00"},
    });
}

// A label is stored as 03, its length and its name, and its colon disappears: "x:" gives 03 01 78.
// It must come first in the line and touch its colon; otherwise the name stays text and the colon
// becomes a 00 separator. In "a:b:" only a is a label, so b is followed by the 00 of its colon and
// then the three closing zeros.
TEST_F(Tokeniser, Labels) {
    // Twenty-six letters and six digits make 32 characters, the longest label accepted, with
    // length byte 20. Adding one more digit gives 33 and turns the same text into an ordinary
    // name.
    const std::string name32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    expect_encodings({
        {I, "x: PRINT", "03 01 78 20 A6 00 00 00"},
        {I, "lbl:PRINT 1", "03 03 `lbl` A6 31 00 00 00"},
        {I, "My_Label.2:", "03 0A `My_Label.2` 00 00 00"},
        {P, "10 again: x=1", "01 02 00 0A 20 03 05 `again` 20 9F 78 C7 31 00 00 00"},
        {I, "loop: x=1", "A2 00 20 9F 78 C7 31 00 00 00"},       // a command word is no label
        {I, name32 + ":", "03 20 `" + name32 + "` 00 00 00"},
        {I, name32 + "6:", "`" + name32 + "6` 00 00 00 00"},     // too long: a name and a colon
        {I, "Lbl : PRINT", "`Lbl` 20 00 20 A6 00 00 00"},        // a space before the colon
        {I, "A=1: lbl: PRINT", "9F 41 C7 31 00 20 `lbl` 00 20 A6 00 00 00"},  // first statement only
        {I, "end:", "90 00 00 00 00"},                           // a command is no label
        {I, "PRINT:lbl:X", "A6 00 `lbl` 00 58 00 00 00"},        // nor is anything after one
        {I, "?:lbl:X", "A6 00 `lbl` 00 58 00 00 00"},
        {I, "x$:", "78 24 00 00 00 00"},
        {I, "a:b:", "03 01 `ab` 00 00 00 00"},                   // one label a line
    });
}

// A command becomes one byte and takes one following space with it, so "PRINT  A" keeps a single
// 20. Two-word commands match across a run of spaces, but END IF (8F) and ENDIF (8E) keep separate
// codes. Codes are read by position: BA is TIMER where a statement begins and MOD inside an
// expression, so the two tables must not be mixed up.
TEST_F(Tokeniser, CommandsAtStatementStart) {
    expect_encodings({
        {I, "? 1", "A6 31 00 00 00"},
        {I, "?", "A6 00 00 00"},
        {I, "?A", "A6 41 00 00 00"},
        {I, "?  A", "A6 20 41 00 00 00"},
        {I, "A?", "41 3F 00 00 00"},
        {I, "PRINT  A", "A6 20 41 00 00 00"},                   // only one space is dropped
        {I, "PRINT:PRINT", "A6 00 A6 00 00 00"},
        {I, "pRiNt a", "A6 61 00 00 00"},
        {I, "END IF", "8F 00 00 00"},
        {I, "end   if", "8F 00 00 00"},
        {I, "ENDIF", "8E 00 00 00"},
        {I, "END", "90 00 00 00"},
        {I, "ELSE IF X", "86 58 00 00 00"},
        {I, "ELSEIF X", "85 58 00 00 00"},
        {I, "ELSE X", "88 58 00 00 00"},
        {I, "CASE ELSE", "87 00 00 00"},
        {I, "CASE 1", "8B 31 00 00 00"},
        {I, "EXIT FOR", "91 00 00 00"},
        {I, "EXIT  DO", "94 00 00 00"},
        {I, "EXIT", "95 00 00 00"},
        {I, "LINE INPUT A$", "9D 41 24 00 00 00"},
        {I, "INPUT A$", "9E 41 24 00 00 00"},
        {I, "TIMER = 0", "BA C7 20 30 00 00 00"},
        {I, "PRINTER = 1", "9F `PRINTER` 20 C7 20 31 00 00 00"},  // not split
        {I, "PRINT1", "`PRINT1` 00 00 00"},
        {I, "FOR I=1 TO 10 STEP 2", "98 49 C7 31 20 B3 20 `10` 20 B1 20 32 00 00 00"},
        {I, "ON X GOTO 10", "A5 58 20 B0 20 `10` 00 00 00"},
        {I, "LET A=1", "9F 41 C7 31 00 00 00"},
    });
}

// After A9 and its one dropped space the text is copied as it stands: colons do not split it, ? is
// not turned into PRINT and an open quote is not closed. Trailing spaces still go. REM must be a
// whole word, so REMARK is a variable and gets an implied LET.
TEST_F(Tokeniser, RemKeepsTheRestOfTheLine) {
    expect_encodings({
        {I, "REM a:b", "A9 `a:b` 00 00 00"},
        {I, "rem hi  ", "A9 `hi` 00 00 00"},
        {I, "REM", "A9 00 00 00"},
        {I, "REM  x", "A9 20 78 00 00 00"},
        {I, "REM 'x\"y", "A9 `'x\"y` 00 00 00"},                 // no quote supplied
        {I, "REM PRINT ? A=1", "A9 `PRINT ? A=1` 00 00 00"},
        {I, "REMARK = 1", "9F `REMARK` 20 C7 20 31 00 00 00"},
        {I, "A=1:REM x:y", "9F 41 C7 31 00 A9 `x:y` 00 00 00"},
    });
}

// A colon is stored as 00, and stored_form ends a line at the first pair of zeros. A space is
// therefore put between neighbouring colons: "1::" becomes 31 00 20 00, and the statement after it
// is not cut off. A final colon needs no such space, so its zero simply stands before the three
// closing ones.
TEST_F(Tokeniser, ColonsAndEmptyStatements) {
    expect_encodings({
        {I, "PRINT 1::PRINT 2", "A6 31 00 20 00 A6 32 00 00 00"},
        {I, "PRINT 1:", "A6 31 00 00 00 00"},
        {I, "PRINT 1: ", "A6 31 00 00 00 00"},
        {I, ":::", "00 20 00 20 00 00 00 00"},
        {I, "A=1 : B=2", "9F 41 C7 31 20 00 20 9F 42 C7 32 00 00 00"},
        {I, "PRINT 1   ", "A6 31 00 00 00"},
        {I, "PRINT 1  : PRINT 2", "A6 31 20 20 00 20 A6 32 00 00 00"},
    });
}

// Inside quotes a colon, an apostrophe or a keyword is plain text, and a string left open gets its
// closing quote in the output. Trailing spaces are trimmed from a comment but not from within a
// string. Functions are still recognised after a string, as ABS( becomes 81, though a command word
// there stays text.
TEST_F(Tokeniser, StringsAndComments) {
    expect_encodings({
        {I, "PRINT \"abc", "A6 `\"abc\"` 00 00 00"},
        {I, "PRINT \"abc   ", "A6 `\"abc   \"` 00 00 00"},       // the supplied quote keeps the spaces
        {I, "PRINT \"a:b\"", "A6 `\"a:b\"` 00 00 00"},
        {I, "PRINT \"PRINT\" ; \"'\"", "A6 `\"PRINT\" ; \"'\"` 00 00 00"},
        {I, "PRINT 1 ' a:b  ", "A6 31 20 `' a:b` 00 00 00"},
        {I, "'PRINT", "`'PRINT` 00 00 00"},
        {I, "A=\"it's\" ' x", "9F 41 C7 `\"it's\" ' x` 00 00 00"},
        // A keyword after a string is never a command: here it would list as Tab(.
        {I, "\"x\" PRINT", "`\"x\" PRINT` 00 00 00"},
        {I, "\"x\" ABS(1)", "`\"x\"` 20 81 31 29 00 00 00"},
    });
}

// Two-character operators must be tried before single ones, or <= would come out as C5 C7 instead
// of C3. Both spellings keep their own code: <= is C3 and =< is C4. A function's code includes its
// bracket, so "ABS (Y)" is 81 59 29 with the space gone, and RND has 9E alone but 9D with a
// bracket. Keywords match whole words only, which leaves TOTAL and ORDER intact. Spaces after
// operators are kept, unlike the one after a command.
TEST_F(Tokeniser, FunctionsAndOperators) {
    expect_encodings({
        {I, "A=B+C", "9F 41 C7 42 BB 43 00 00 00"},
        {I, "PRINT X<>Y", "A6 58 C0 59 00 00 00"},
        {I, "PRINT A<=B;A=<B;A>=B;A=>B;A<B;A>B;A<<B;A>>B",
         "A6 41 C3 42 3B 41 C4 42 3B 41 C1 42 3B 41 C2 42 3B 41 C5 42 3B 41 C6 42 3B 41 BE 42 3B 41 BF 42 00 00 00"},
        {I, "PRINT A/B\\C*D^E-F", "A6 41 B8 42 B9 43 B7 44 B6 45 BC 46 00 00 00"},
        {I, "PRINT 7 MOD 2", "A6 37 20 BA 20 32 00 00 00"},
        {I, "X = NOT A AND B", "9F 58 20 C7 20 BD 20 41 20 C8 20 42 00 00 00"},
        {I, "X = TOTAL", "9F 58 20 C7 20 `TOTAL` 00 00 00"},
        {I, "PRINT ORDER OR A", "A6 `ORDER` 20 C9 20 41 00 00 00"},
        {I, "X = ABS (Y)", "9F 58 20 C7 20 81 59 29 00 00 00"},
        {I, "X = mid$ (A$, 1)", "9F 58 20 C7 20 96 41 24 2C 20 31 29 00 00 00"},
        {I, "X = RND", "9F 58 20 C7 20 9E 00 00 00"},
        {I, "X = RND (1)", "9F 58 20 C7 20 9D 31 29 00 00 00"},
        {I, "X=RNDX", "9F 58 C7 `RNDX` 00 00 00"},
        {I, "PRINT INKEY$X", "A6 `INKEY$X` 00 00 00"},
        {I, "PRINT zv.errno", "A6 8A 00 00 00"},
        {I, "PRINT ZV.ERRNOS", "A6 `ZV.ERRNOS` 00 00 00"},
        {I, "PRINT TIMER", "A6 CE 00 00 00"},
        {I, "OPEN F$ FOR INPUT AS #1", "C8 46 24 20 AD 20 `INPUT` 20 CB 20 23 31 00 00 00"},
        {I, "DIM X AS INTEGER", "83 58 20 CB 20 `INTEGER` 00 00 00"},
    });
}

// THEN (B2) and ELSE (AE) reopen the search for commands and implied LET, so PRINT after them is
// A6 and B=1 gets 9F. A number there remains digit characters, not a line number header. ELSE
// inside a line is AE, whereas ELSE at the start of a statement is 88.
TEST_F(Tokeniser, ThenAndElseStartAStatement) {
    expect_encodings({
        {I, "IF A THEN PRINT 1 ELSE PRINT 2", "9C 41 20 B2 20 A6 31 20 AE 20 A6 32 00 00 00"},
        {I, "IF A THEN B=1 ELSE C=2", "9C 41 20 B2 20 9F 42 C7 31 20 AE 20 9F 43 C7 32 00 00 00"},
        {I, "IF A THEN 100 ELSE 200", "9C 41 20 B2 20 `100` 20 AE 20 `200` 00 00 00"},
        {I, "IF X THEN ?1", "9C 58 20 B2 20 A6 31 00 00 00"},
        {I, "IF A THENX", "9C 41 20 `THENX` 00 00 00"},
    });
}

// 9F is put in front when a name, with or without an index list, is followed by =. Finding the end
// of the list means skipping quoted text, since the bracket in "x)" does not close it. A list that
// is never closed, or a name with no = after it, gets no LET.
TEST_F(Tokeniser, ImpliedLet) {
    // With 31 letters the bracket is the 32nd character and the LET is supplied; with 32 letters
    // it is the 33rd and the LET is not. A $ counts as a character too, so 30 letters and $ is the
    // longest such name that works.
    const std::string n30(30, 'N'), n31(31, 'N'), n32(32, 'N');
    expect_encodings({
        {I, "A=5", "9F 41 C7 35 00 00 00"},
        {I, "A(1, 2) = 3", "9F 41 28 31 2C 20 32 29 20 C7 20 33 00 00 00"},
        {I, "A$(\"x)\") = 1", "9F 41 24 28 `\"x)\"` 29 20 C7 20 31 00 00 00"},
        {I, "X (1) = 2", "9F 58 28 31 29 20 C7 20 32 00 00 00"},
        {I, "a.b_c% = 1", "9F `a.b_c%` 20 C7 20 31 00 00 00"},
        {I, "A (1", "41 28 31 00 00 00"},
        {I, "MySub 1, 2", "`MySub` 20 31 2C 20 32 00 00 00"},
        {I, "X == 1", "9F 58 20 C7 C7 20 31 00 00 00"},
        // The index list is looked past only when it opens within 32 characters
        // of the line as stored, where spaces before the bracket are gone.
        {I, n31 + "(1)=2", "9F `" + n31 + "` 28 31 29 C7 32 00 00 00"},
        {I, n32 + "(1)=2", "`" + n32 + "` 28 31 29 C7 32 00 00 00"},
        {I, n30 + "$(1)=2", "9F `" + n30 + "$` 28 31 29 C7 32 00 00 00"},
        {I, n31 + "$(1)=2", "`" + n31 + "$` 28 31 29 C7 32 00 00 00"},
        {I, n30 + " (1)=2", "9F `" + n30 + "` 28 31 29 C7 32 00 00 00"},
        {I, n31 + " (1)=2", "9F `" + n31 + "` 28 31 29 C7 32 00 00 00"},
        {I, n32 + " (1)=2", "`" + n32 + "` 28 31 29 C7 32 00 00 00"},
        {I, n32 + " = 2", "9F `" + n32 + "` 20 C7 20 32 00 00 00"},
    });
}

// Spaces go when the bracket follows a name, a type sign or a digit, and stay after a closing
// bracket, a string or a keyword. Line number 65 ends its header with 41, the code of the letter
// A, so looking back for a name must stop at the header or the space in "65 (1)" would be lost.
TEST_F(Tokeniser, NoSpaceBeforeAReferenceBracket) {
    expect_encodings({
        {I, "DIM A (10)", "83 41 28 31 30 29 00 00 00"},
        {I, "PRINT A$ (1)", "A6 41 24 28 31 29 00 00 00"},
        {I, "PRINT A%   (1)", "A6 41 25 28 31 29 00 00 00"},
        {I, "PRINT 5 (1)", "A6 35 28 31 29 00 00 00"},
        {I, "PRINT A) (1)", "A6 41 29 20 28 31 29 00 00 00"},
        {I, "PRINT \"x\" (1)", "A6 `\"x\"` 20 28 31 29 00 00 00"},
        {I, "PRINT  (1)", "A6 20 28 31 29 00 00 00"},           // spaces after a keyword stay
        {I, "X = A AND (B)", "9F 58 20 C7 20 41 20 C8 20 28 42 29 00 00 00"},
        {P, "65 (1)", "01 02 00 41 20 28 31 29 00 00 00"},      // 0x41 here is a line number
    });
}

// A sign straight after the exponent letter belongs to the number, so 1E+5 stays text while the
// minus in 1-2 becomes BC. In 2.5e-3+1 only the first sign is part of the number. The E in 2+E has
// no digits before it and is a name, which makes its plus an operator.
TEST_F(Tokeniser, Numbers) {
    expect_encodings({
        {I, "X=1E+5", "9F 58 C7 `1E+5` 00 00 00"},
        {I, "X=2.5e-3+1", "9F 58 C7 `2.5e-3` BB 31 00 00 00"},
        {I, "X=.5", "9F 58 C7 `.5` 00 00 00"},
        {I, "X=1-2", "9F 58 C7 31 BC 32 00 00 00"},
        {I, "X=2+E", "9F 58 C7 32 BB 45 00 00 00"},
    });
}

// The top bit is cleared first: E9 becomes 69, the letter i, and 80 becomes 0. Control characters
// and 7F then turn into spaces. This happens before keywords are looked up, since D0 followed by
// RINT is found as PRINT. The literal is split after \x80 because the b would otherwise be read as
// another hex digit.
TEST_F(Tokeniser, InputIsNormalisedInPlace) {
    expect_encodings({
        {I, "PRINT \"\xE9\"", "A6 `\"i\"` 00 00 00"},
        {I, "PRINT\t1", "A6 31 00 00 00"},
        {I, "PRINT \"a\x80" "b\x7F\x1F\"", "A6 `\"a b  \"` 00 00 00"},  // 0x80 is no terminator
        {I, "\xD0RINT \xC1", "A6 41 00 00 00"},
        {I, "PRINT 1 '\x01\x02\x03x", "A6 31 20 `'   x` 00 00 00"},
    });
    // The cleaned line can be read back from InputBuffer itself: 80, the tab and 7F are spaces and
    // C1 is A. No closing quote has been added to it; that goes to the output only.
    tokenise("A\x80\t\"\xC1\x7F", I);
    EXPECT_STREQ(reinterpret_cast<const char*>(InputBuffer), "A  \"A ");
}

// Every keyword reaches its own code: commands where a statement begins,
// the rest inside an expression, in either letter case.
TEST_F(Tokeniser, EveryKeywordGetsItsOwnCode) {
    // The row number in the table is the keyword's offset from TOKEN_BASE, so moving a row changes
    // its code. Each command is tried both alone and with an argument.
    for (int row = 0; row < COMMAND_ROWS; ++row) {
        std::string name = CommandTable[row].name;
        for (std::string text : {name, std::string(name).append(" 1")}) {
            // Even rows are tested in upper case and odd rows in lower case.
            for (char& c : text) c = static_cast<char>(row % 2 ? std::tolower(c) : std::toupper(c));
            Bytes got = tokenise(text, I);
            // Immediate mode writes no header, so the command is the very first byte.
            EXPECT_EQ(got[0], TOKEN_BASE + row) << text;
        }
    }
    for (int row = 0; row < TOKEN_ROWS; ++row) {
        std::string name = TokenTable[row].name;
        // Names ending in a bracket already open their argument list, so they get "1)" and the
        // others " 1".
        std::string text = "PRINT X " + name + (name.back() == '(' ? "1)" : " 1");
        for (char& c : text) c = static_cast<char>(row % 2 ? std::tolower(c) : std::toupper(c));
        Bytes got = tokenise(text, I);
        // "PRINT X " takes three bytes, A6 58 20, which puts the keyword's code at index 3.
        EXPECT_EQ(got[3], TOKEN_BASE + row) << text;
    }
}

// Each colon after the first of a run costs two bytes, so long runs are the
// largest lines there are; they must fit TokenBuffer without overrunning it.
TEST_F(Tokeniser, LongestLinesFitTheBuffer) {
    // One byte for 01, one for the first colon, two for each of the other 254 and three closing
    // zeros: 1 + 1 + 508 + 3 = 513.
    Bytes colons = tokenise(std::string(255, ':'), P);
    ASSERT_EQ(colons.size(), 513u);
    Bytes expected{MARK_LINE_START, 0x00};
    for (int i = 0; i < 254; ++i) expected.insert(expected.end(), {0x20, 0x00});
    expected.insert(expected.end(), {0x00, 0x00, 0x00});
    EXPECT_EQ(hex_of(colons), hex_of(expected));

    // A one-digit line number costs three header bytes for one character.
    Bytes numbered = tokenise("1" + std::string(254, ':'), P);
    // The digit adds three bytes where a colon would have added two, hence one more than before: 4
    // + 1 + 253 * 2 + 3 = 514.
    EXPECT_EQ(numbered.size(), 514u);
    EXPECT_LE(numbered.size(), TOKEN_BUFFER_SIZE);
    // These are the four header bytes, the first colon as 00, and the next one as 20 00.
    EXPECT_EQ(hex_of(Bytes(numbered.begin(), numbered.begin() + 7)), "01 02 00 01 00 20 00");
}

}  // namespace
