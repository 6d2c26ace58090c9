// The listing: stored lines back to text, keyword spelling, the walk over
// program memory, and the round trip through the tokeniser.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/listing.h"
#include "core/program.h"
#include "token_test_support.h"

namespace {

class Listing : public TokenTest {
protected:
    void SetUp() override {
        TokenTest::SetUp();
        option.letter_case = CASE_AS_TABLE;
    }
    void TearDown() override { option.letter_case = CASE_AS_TABLE; }
};

// Tokenises in program mode and lists the stored form of the line.
std::string listed(const std::string& source) {
    Bytes stored = stored_form(tokenise(source, EncodeMode::program));
    stored.insert(stored.end(), {0, 0});  // the end-of-program mark after it
    char text[LISTING_TEXT_SIZE];
    line_to_text(stored.data(), text);
    return text;
}

struct ListCase {
    const char* source;
    const char* text;
};

void expect_listings(const std::vector<ListCase>& cases) {
    for (const ListCase& c : cases) EXPECT_EQ(listed(c.source), c.text) << "[" << c.source << "]";
}

TEST_F(Listing, LinesAsText) {
    expect_listings({
        {"10   print  a$;b$", "10   Print  a$;b$"},
        {"?1", "Print 1"},
        {"? 1", "Print 1"},
        {"LET A=1", "A=1"},
        {"A=1", "A=1"},
        {"IF X THEN PRINT 1 ELSE PRINT 2", "If X Then Print 1 Else Print 2"},
        {"if x then y=1 else ?", "If x Then y=1 Else Print"},
        {"PRINT 1::PRINT 2", "Print 1: :Print 2"},
        {"lbl: PRINT 1", "lbl: Print 1"},
        {"lbl:", "lbl:"},
        {"10 start: x = 1", "10 start: x = 1"},
        {"REM a:b", "Rem a:b"},
        {"select   case x", "Select Case x"},
        {"x = zv.errno + zv.ver", "x = ZV.Errno + ZV.Ver"},
        {"end   if", "End If"},
        {"10", "10"},
        {"65001 x", "65001 x"},
        {"256 ?", "256 Print"},
        {"32", "32"},
        {"  PRINT", "  Print"},
        {"PRINT \"abc", "Print \"abc\""},
        {"print abs (x)", "Print Abs(x)"},
        {"dim a (10)", "Dim a(10)"},
        {"PRINT 1 ' note: here", "Print 1 ' note: here"},
        {"PRINT:PRINT", "Print :Print"},
        {"X = A<>B AND NOT C", "X = A<>B And Not C"},
        {"FOR i = 1 TO n STEP -1", "For i = 1 To n Step -1"},
        {"", ""},
    });
}

TEST_F(Listing, KeywordSpellingFollowsOptionCase) {
    struct Case {
        int setting;
        const char* source;
        const char* text;
    } cases[] = {
        {CASE_LOWER, "SELECT CASE X", "select case X"},
        {CASE_LOWER, "PRINT ZV.ERRNO; Abc$", "print zv.errno; Abc$"},
        {CASE_UPPER, "if x then print \"Hi\" else y = mid$(a$, 1)", "IF x THEN PRINT \"Hi\" ELSE y = MID$(a$, 1)"},
        {CASE_UPPER, "lbl: line input #1, l$ ' Comment", "lbl: LINE INPUT #1, l$ ' Comment"},
        {CASE_AS_TABLE, "END SUB", "End Sub"},
    };
    for (const Case& c : cases) {
        option.letter_case = c.setting;
        EXPECT_EQ(listed(c.source), c.text) << "case " << c.setting << ": [" << c.source << "]";
    }
}

// The longest listing of a 255-character line: PRINT shorthands and colons.
TEST_F(Listing, LongestListingFitsItsBuffer) {
    std::string source;
    while (source.size() + 2 <= 255) source += "?:";
    source += "?";
    std::string text = listed(source);
    std::string expected;
    for (int i = 0; i < 127; ++i) expected += "Print :";
    expected += "Print";
    EXPECT_EQ(text, expected);
    EXPECT_LT(text.size(), LISTING_TEXT_SIZE);
}

// As many implied LETs as a line can hold are all left out.
TEST_F(Listing, EveryImpliedLetOfALongLineIsLeftOut) {
    std::string source = "A=";
    while (source.size() + 3 <= 255) source += ":A=";
    EXPECT_EQ(listed(source), source);
}

// A small program stored as the loader stores it.  Line numbers 257, 513, 1
// and 256 put 0x00, 0x01 and 0x02 bytes inside the header and the one-letter
// label has a length byte of 0x01, so only a walk that steps over these
// fields finds the lines.
class StoredProgram : public Listing {
protected:
    std::vector<uint8_t*> lines;
    uint8_t* end = nullptr;

    void SetUp() override {
        Listing::SetUp();
        std::memset(ProgramMemory, 0, 4096);
        uint8_t* p = ProgramMemory;
        for (const char* source : {"257 PRINT 1: PRINT 2", "", "513 x: y=1", "1 a:", "256", "10 REM :::"}) {
            Bytes stored = stored_form(tokenise(source, EncodeMode::program));
            lines.push_back(p);
            std::memcpy(p, stored.data(), stored.size());
            p += stored.size();
        }
        end = p;  // the two zeros of the end mark follow
    }
    void TearDown() override {
        std::memset(ProgramMemory, 0, 4096);
        Listing::TearDown();
    }
};

TEST_F(StoredProgram, EachLineListsAndLeadsToTheNext) {
    const char* texts[] = {"257 Print 1: Print 2", "", "513 x: y=1", "1 a:", "256", "10 Rem :::"};
    char text[LISTING_TEXT_SIZE];
    for (size_t i = 0; i < lines.size(); ++i) {
        uint8_t* next = line_to_text(lines[i], text);
        EXPECT_STREQ(text, texts[i]) << "line " << i;
        EXPECT_EQ(next, i + 1 < lines.size() ? lines[i + 1] : end) << "line " << i;
    }
}

TEST_F(StoredProgram, ListingFromAStatementInsideALine) {
    char text[LISTING_TEXT_SIZE];
    uint8_t* second_statement = lines[0] + 8;  // header, space, Print, "1", terminator
    ASSERT_EQ(second_statement[-1], 0);
    uint8_t* next = line_to_text(second_statement, text);
    EXPECT_STREQ(text, " Print 2");
    EXPECT_EQ(next, lines[1]);
}

TEST_F(StoredProgram, EveryPositionFindsItsLine) {
    for (size_t i = 0; i < lines.size(); ++i) {
        uint8_t* last = i + 1 < lines.size() ? lines[i + 1] : end;
        for (uint8_t* p = lines[i]; p < last; ++p)
            ASSERT_EQ(start_of_line_containing(p), lines[i]) << "line " << i << " offset " << (p - lines[i]);
    }
    EXPECT_EQ(start_of_line_containing(end), lines.back());  // the end mark belongs to no line
}

// A source line goes through tokeniser, listing and tokeniser again; the two
// tokenisations must be the same bytes.  The corpus is every statement after a
// rotating prefix (line number, label, indentation), in three letter cases,
// and pairs of statements joined by colons.
const char* const PREFIXES[] = {
    "", "10 ", "  ", "20    ", "start: ", "100 loop1: ", "\t", "65001 ", "Lbl_2.x: ", "300   ",
};

const char* const STATEMENTS[] = {
    "PRINT A",
    "print a$;b$",
    "?",
    "? \"hello\"",
    "?x,y",
    "PRINT  \"spaced\"   ;   x",
    "LET A = 1",
    "let b$=\"x\"",
    "A=B+C*2",
    "a.b = a.b - 1",
    "X(1, 2) = 3",
    "x$ (2) = \"q\"",
    "n% = n% \\ 2",
    "a = (b + c) * (d - e)",
    "IF A THEN PRINT 1 ELSE PRINT 2",
    "if a>b then c=1 else c=2",
    "IF X=1 THEN GOTO 100",
    "IF X THEN 100 ELSE 200",
    "If a Then ? \"y\" Else ? \"n\"",
    "IF A AND B THEN x(1) = 2 ELSE y$ = \"a:b\"",
    "ELSEIF A THEN",
    "ELSE  IF B THEN",
    "ELSE",
    "END IF",
    "ENDIF",
    "FOR I = 1 TO 10 STEP 2",
    "for j=10 to 1 step -1",
    "NEXT I",
    "DO WHILE X < 10",
    "LOOP UNTIL X >= 5",
    "WHILE A<>B",
    "WEND",
    "CONTINUE FOR",
    "EXIT FOR",
    "EXIT   SUB",
    "SELECT CASE K",
    "CASE 1 TO 3",
    "CASE IS > 3",
    "CASE ELSE",
    "END SELECT",
    "SUB MySub (a, b AS INTEGER)",
    "END SUB",
    "FUNCTION F(x)",
    "F = x * 2",
    "END FUNCTION",
    "DIM A (10), B$(5)",
    "DIM x AS INTEGER = 5",
    "LOCAL i%",
    "STATIC s",
    "CONST PI2 = PI * 2",
    "PRINT ABS (X) + SQR(Y)",
    "PRINT MID$ (a$, 2, 1); LEFT$(a$,1)",
    "PRINT RND; RND(1)",
    "PRINT TIMER",
    "TIMER = 0",
    "PRINT TOTAL + ORDER",
    "PRINTER = 1",
    "REM this: is: a remark",
    "rem",
    "' a comment",
    "PRINT 1 ' trailing comment: with colon",
    "PRINT \"abc",
    "PRINT \"a:b\" ; \"'\"",
    "ON X GOTO 10, 20",
    "ON ERROR SKIP 3",
    "OPEN \"f.txt\" FOR INPUT AS #1",
    "LINE INPUT #1, L$",
    "INPUT \"Name\"; N$",
    "CLOSE #1",
    "X = 1E+5 + .5 - 2.5e-3",
    "Y = &HFF AND &B101 OR NOT 3",
    "Z = A << 2 >> 1",
    "PRINT A<>B, A<=B, A=<B, A>=B, A=>B",
    "PRINT 7 MOD 3, 7\\3, 2^8",
    "GOSUB 100",
    "RETURN",
    "MySub 1, 2",
    "CALLME",
    "x = ZV.Errno",
    "PRINT zv.errmsg$",
    "PRINT inkey$",
    "COLOUR 1, 2",
    "PRINT DATE$; TIME$",
    "PRINT Cwd$",
    "DATA 1, 2, \"x:y\"",
    "READ a, b",
    "RESTORE",
    "PRINT A$ (1)",
    "PRINT LEN (\"x\")",
    "PRINT x;: PRINT y",
    "A=1 : B=2 :C=3",
    "PRINT 1::PRINT 2",
    "END",
    "CLS",
    "ERROR \"boom\"",
    "x = fnx (1) + arr (2, 3)",
    "    PRINT \"indented\"",
    "\"not a statement\" PRINT ABS(1)",
};

std::string in_case(std::string text, int mode) {
    for (char& c : text)
        c = static_cast<char>(mode == 1 ? std::tolower(static_cast<unsigned char>(c))
                                        : mode == 2 ? std::toupper(static_cast<unsigned char>(c)) : c);
    return text;
}

std::vector<std::string> round_trip_corpus() {
    std::vector<std::string> corpus;
    const size_t prefixes = std::size(PREFIXES), statements = std::size(STATEMENTS);
    for (size_t i = 0; i < statements; ++i) {
        std::string prefix = PREFIXES[i % prefixes];
        for (int mode = 0; mode < 3; ++mode) corpus.push_back(in_case(prefix + STATEMENTS[i], mode));
        const char* next = STATEMENTS[(i * 7 + 3) % statements];
        // A bare name directly before a colon would be a label, listed with a space after it.
        const bool bare_name = std::string(STATEMENTS[i]).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
        corpus.push_back(prefix + STATEMENTS[i] + (bare_name ? ": " : ":") + next);
        corpus.push_back(PREFIXES[(i + 3) % prefixes] + std::string(STATEMENTS[i]) + " : " + next);
    }
    return corpus;
}

// Lists the tokenised line in TokenBuffer and tokenises the text again.
Bytes relisted(const Bytes& tokenised, std::string* text) {
    char buffer[LISTING_TEXT_SIZE];
    line_to_text(tokenised.data(), buffer);
    *text = buffer;
    return tokenise(*text, EncodeMode::program);
}

TEST_F(Listing, ListingAndTokenisingAgainGivesTheSameBytes) {
    std::vector<std::string> corpus = round_trip_corpus();
    ASSERT_GT(corpus.size(), 300u);
    for (int setting : {CASE_AS_TABLE, CASE_LOWER, CASE_UPPER}) {
        option.letter_case = setting;
        for (const std::string& source : corpus) {
            Bytes first = tokenise(source, EncodeMode::program);
            std::string text;
            Bytes second = relisted(first, &text);
            ASSERT_EQ(hex_of(second), hex_of(first)) << "case " << setting << ": [" << source << "] listed as [" << text << "]";
        }
    }
}

// Lines whose stored form once listed as a different program: the listing
// now gives text that tokenises back to the very same bytes.
TEST_F(Listing, ListingKeepsWhatALineMeans) {
    static const std::string spaced_index = "A" + std::string(31, ' ') + "(1) = 5";
    const ListCase cases[] = {
        // LET is listed where the tokeniser would not put it back.
        {"LET REM = 1: PRINT \"first\"", "Let REM = 1: Print \"first\""},
        {"LET Done: PRINT \"third\"", "Let Done: Print \"third\""},
        {"LET TIMER = 5000", "Let Timer = 5000"},
        {"LET Pi = 1", "Let Pi = 1"},
        {"LET To = 1", "Let To = 1"},
        {"LET Step = 1", "Let Step = 1"},
        {"LET ZV.Ver = 1", "Let ZV.Ver = 1"},
        {"LET Or = 1", "Let Or = 1"},
        {"LET X", "Let X"},
        {"LET", "Let"},
        {"LET: PRINT", "Let : Print"},
        {"LET ? = 1", "Let ? = 1"},
        {"LET  REM=1", "Let  REM=1"},
        {"let print = 2", "Let print = 2"},
        {"IF A THEN LET REM = 2 ELSE LET A = 3", "If A Then Let REM = 2 Else A = 3"},
        {"lbl: LET REM=1", "lbl: Let REM=1"},
        {"LET A TO = 1", "Let A To = 1"},
        // and left out where it would.
        {"LET A = 1: LET B$ = \"x\"", "A = 1: B$ = \"x\""},
        {"LET PRINTER = 1", "PRINTER = 1"},
        {"LET REMARK(2) = 1", "REMARK(2) = 1"},
        {"LET A(1:2)=3", "A(1:2)=3"},
        // Digits left at the start of a line whose number was dropped.
        {"0 5 PRINT \"x\"", "0 5 PRINT \"x\""},
        {"70000 5 PRINT \"x\"", "0 5 PRINT \"x\""},
        {"0   12 x", "0   12 x"},
        {"0 12345678 x", " 12345678 x"},  // eight hex digits are no line number
        {"0 .5", " .5"},
        {"10 5 PRINT", "10 5 PRINT"},
        // An index list after 31 spaces still gets its implied LET.
        {spaced_index.c_str(), "A(1) = 5"},
    };
    for (const ListCase& c : cases) {
        Bytes first = tokenise(c.source, EncodeMode::program);
        std::string text;
        Bytes second = relisted(first, &text);
        EXPECT_EQ(text, c.text) << "[" << c.source << "]";
        EXPECT_EQ(hex_of(stored_form(second)), hex_of(stored_form(first))) << "[" << c.source << "] listed as [" << text << "]";
    }
}

// Lines the listing rewrites: the text it gives tokenises differently from the
// first time, but listing that settles the line for good.
TEST_F(Listing, NormalisingListingsSettleAfterOnePass) {
    const ListCase cases[] = {
        {"10PRINT", "10 Print"},                 // a space is put after a line number
        {"lbl:PRINT 1", "lbl: Print 1"},         // and after a label
        {"PRINT 1 :", "Print 1"},                // a final empty statement is not listed
        {"10 :", "10"},
        {"LET  A=1", " A=1"},                   // the space after LET moves before the implied LET
        // Keywords that would run into the next word are kept apart.
        {"IF 1 THEN?\"yes\" ELSE?\"no\"", "If 1 Then Print \"yes\" Else Print \"no\""},
        // Empty statements at the end are not listed, so one pass settles them.
        {"PRINT 1::", "Print 1"},
        {"PRINT 1: : :", "Print 1"},
        {"::", ""},
        {"lbl:::", "lbl:"},
    };
    for (const ListCase& c : cases) {
        Bytes first = tokenise(c.source, EncodeMode::program);
        std::string text;
        Bytes second = relisted(first, &text);
        EXPECT_EQ(text, c.text) << "[" << c.source << "]";
        EXPECT_NE(hex_of(stored_form(second)), hex_of(stored_form(first))) << "[" << c.source << "]";
        std::string again;
        Bytes third = relisted(second, &again);
        EXPECT_EQ(again, text) << "[" << c.source << "]";
    }
}

}  // namespace
