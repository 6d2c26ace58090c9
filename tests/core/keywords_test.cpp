// Keyword look-up by name and the case folding behind every keyword, label
// and FOR-name comparison.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/keywords.h"

namespace {

// Checks that keyword names map to their codes, that comparison ignores case by way of a fold
// table, and that the cached codes agree with the expected numbers. The fixture prepares the
// keyword tables before every test. Look-ups go through code_of, which chooses the command or the
// token table, and a name missing from the chosen table unwinds as an internal fault. That path
// works through the global error_state, so the test that provokes it sets the state up and puts it
// back afterwards.
class Keywords : public ::testing::Test {
protected:
    void SetUp() override { prepare_keyword_tables(); }
};

// A name alone does not settle a code: "Else" is 0x88 as a command and 0xAE as a token, so each
// case names its table.
enum class Table { command, token };

struct LookupCase {
    Table table;
    const char* name;
    // Not compared in the unknown-name cases, where 0 merely fills the field.
    uint8_t code;
};

uint8_t code_of(Table table, const char* name) {
    return table == Table::command ? command_code_of(name) : token_code_of(name);
}

// Case is ignored but spaces and punctuation count: "Else If" is 0x86 and "ElseIf" 0x85, "Rnd" is
// 0x9E and "Rnd(" 0x9D. The two tables share numbers, as 0x80 is both the command Clear and the
// token ACos(.
TEST_F(Keywords, CodesByName) {
    const LookupCase cases[] = {
        {Table::command, "print", 0xA6},   {Table::command, "PRINT", 0xA6},
        {Table::command, "Print", 0xA6},   {Table::command, "pRINT", 0xA6},
        {Table::command, "Else If", 0x86}, {Table::command, "ElseIf", 0x85},
        {Table::command, "Else", 0x88},    {Table::token, "Else", 0xAE},
        {Table::command, "Timer", 0xBA},   {Table::token, "Timer", 0xCE},
        {Table::command, "For", 0x98},     {Table::token, "For", 0xAD},
        {Table::token, "Rnd", 0x9E},       {Table::token, "Rnd(", 0x9D},
        {Table::command, "Clear", 0x80},   {Table::command, "Edit", 0xCD},
        {Table::token, "ACos(", 0x80},     {Table::token, "Cwd$", 0xD7},
        {Table::token, "zv.errno", 0x8A},  {Table::token, "=", 0xC7},
        {Table::token, "=<", 0xC4},        {Table::command, "end if", 0x8F},
    };
    for (const LookupCase& c : cases)
        EXPECT_EQ(code_of(c.table, c.name), c.code) << c.name << (c.table == Table::command ? " (command)" : " (token)");
}

// Every row is found by its own name in any case: the search covers the whole
// table up to, and not including, the terminator.
TEST_F(Keywords, EveryRowIsFoundByItsName) {
    for (int row = 0; row < COMMAND_ROWS; ++row) {
        std::string upper = CommandTable[row].name;
        for (char& c : upper) c = static_cast<char>(std::toupper(c));
        // A code is the row number plus TOKEN_BASE, so moving a row changes its code. A name
        // occurring twice in one table, ignoring case, would fail here for one of its rows.
        EXPECT_EQ(command_code_of(upper.c_str()), TOKEN_BASE + row) << upper;
    }
    for (int row = 0; row < TOKEN_ROWS; ++row) {
        std::string lower = TokenTable[row].name;
        for (char& c : lower) c = static_cast<char>(std::tolower(c));
        EXPECT_EQ(token_code_of(lower.c_str()), TOKEN_BASE + row) << lower;
    }
}

// The names are near misses: one letter short or long, a trailing space, a missing "$", or a name
// that exists only in the other table, such as "Then" looked up as a command.
TEST_F(Keywords, UnknownNamesAreAnInternalFault) {
    const LookupCase cases[] = {
        {Table::token, "", 0},        {Table::command, "", 0},       {Table::token, "Cwd", 0},
        {Table::command, "Prin", 0},  {Table::command, "Printx", 0}, {Table::command, "Then", 0},
        {Table::token, "Print", 0},   {Table::command, "ElseIf ", 0},
    };
    for (const LookupCase& c : cases) {
        error_state.trap_count = -1;  // unwind quietly, keeping the message
        // Emptied each time so that the message checked below must come from this look-up.
        error_state.message[0] = 0;
        EXPECT_THROW(code_of(c.table, c.name), StatementUnwind) << "[" << c.name << "]";
        EXPECT_STREQ(error_state.message, "Internal fault (sorry)") << "[" << c.name << "]";
    }
    // error_state is global and outlives this test, so the quiet mode and the message must not
    // leak into later ones. The EXPECT checks above do not return on failure, so this reset is
    // still reached.
    error_state.trap_count = 0;
    error_state.number = 0;
    error_state.message[0] = 0;
}

// The unequal single characters guard the edges of folding. '@' and '`' are 0x20 apart, just like
// 'A' and 'a', so folding by setting that bit everywhere would wrongly make them equal; the same
// holds for 0xC0 and 0xE0.
TEST_F(Keywords, EqualityIgnoresCaseAndNeedsTheSameLength) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"print", "PRINT", true},   {"Select Case", "SELECT CASE", true},
        {"Print", "Prin", false},   {"Prin", "Print", false},
        {"", "", true},             {"", "A", false},
        {"Else If", "ElseIf", false}, {"A1_.$", "a1_.$", true},
        {"@", "`", false},          {"[", "{", false},
        {"\xC1\xDA", "\xE1\xFA", true}, {"\xC0", "\xE0", false},
        {"\xC5", "\xE5", false},    {"\xDB", "\xFB", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyword_equal(c.a, c.b), c.equal) << "[" << c.a << "] [" << c.b << "]";
        // The swapped call catches a comparison that watches for the end of only one string, as
        // with "Print" and "Prin".
        EXPECT_EQ(keyword_equal(c.b, c.a), c.equal) << "[" << c.b << "] [" << c.a << "]";
    }
}

// The edges of each folded range.
TEST_F(Keywords, FoldTable) {
    struct Case {
        // An int, so that values such as 0xC1 index the table directly; a signed char would make
        // them negative. Folding adds 0x20, taking 0xC4 to 0xE4 and 0xC6 to 0xE6, while 0xC5
        // between them stays as it is.
        int byte;
        int folded;
    } cases[] = {
        {0x00, 0x00}, {'@', '@'}, {'A', 'a'}, {'M', 'm'}, {'Z', 'z'}, {'[', '['}, {'`', '`'},
        {'a', 'a'},   {'z', 'z'}, {'{', '{'}, {0x7F, 0x7F}, {0x80, 0x80}, {0xBF, 0xBF},
        {0xC0, 0xC0}, {0xC1, 0xE1}, {0xC4, 0xE4}, {0xC5, 0xC5}, {0xC6, 0xE6}, {0xDA, 0xFA},
        {0xDB, 0xDB}, {0xE1, 0xE1}, {0xFA, 0xFA}, {0xFF, 0xFF},
    };
    for (const Case& c : cases) EXPECT_EQ(FOLD_TABLE[c.byte], c.folded) << "byte " << std::hex << c.byte;
}

// The cmd_ fields hold command codes and the others token codes, so "Else" appears twice with
// different numbers. The fields are copied as the array is built, which happens after SetUp has
// run.
TEST_F(Keywords, CachedCodes) {
    struct Case {
        // Used only in the failure message; nothing is looked up by it here.
        const char* name;
        uint8_t cached;
        uint8_t code;
    } cases[] = {
        {"Then", codes.then_, 0xB2},   {"Else", codes.else_, 0xAE},    {"GoTo", codes.goto_, 0xB0},
        {"GoSub", codes.gosub, 0xAF},  {"=", codes.equals, 0xC7},      {"To", codes.to, 0xB3},
        {"Step", codes.step, 0xB1},    {"While", codes.while_, 0xB5},  {"Until", codes.until, 0xB4},
        {"As", codes.as, 0xCB},        {"For", codes.for_, 0xAD},      {"If", codes.cmd_if, 0x9C},
        {"ElseIf", codes.cmd_elseif, 0x85}, {"Else If", codes.cmd_else_if, 0x86},
        {"Else", codes.cmd_else, 0x88}, {"EndIf", codes.cmd_endif, 0x8E}, {"End If", codes.cmd_end_if, 0x8F},
        {"Select Case", codes.cmd_select_case, 0x89}, {"Case", codes.cmd_case, 0x8B},
        {"Case Else", codes.cmd_case_else, 0x87}, {"End Select", codes.cmd_end_select, 0x8A},
        {"Sub", codes.cmd_sub, 0xAE},  {"Function", codes.cmd_function, 0x99},
        {"Print", codes.cmd_print, 0xA6}, {"Rem", codes.cmd_rem, 0xA9}, {"Let", codes.cmd_let, 0x9F},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cached, c.code) << c.name;
    // Both sizes are literals, so adding or removing a keyword means updating them, along with the
    // expected codes of any rows that shift.
    EXPECT_EQ(command_table_size, 79);
    EXPECT_EQ(token_table_size, 89);
}

}  // namespace
