// Keyword look-up by name, the case-folding table and the cached codes.
#include "core/keywords.h"

#include "core/errors.h"

// Finds keyword codes by name, ignoring case, and keeps the often-used ones in `codes`. A code is
// TOKEN_BASE plus the row at which the name is first found, in either the command or the token
// table. prepare_keyword_tables has to run before any look-up, since the searches take their
// length from the two sizes it sets.
int command_table_size;
int token_table_size;
CachedCodes codes;

// Adds 0x20 to a capital, so 'A' (0x41) becomes 'a' (0x61) and 0xC1 becomes 0xE1; other bytes come
// back unchanged.
static constexpr uint8_t fold(int c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 0x20);
    // Upper-case letters of the console's code page fold too (not 0xC0, 0xC5).
    if ((c >= 0xC1 && c <= 0xC4) || (c >= 0xC6 && c <= 0xDA)) return static_cast<uint8_t>(c + 0x20);
    return static_cast<uint8_t>(c);
}

// Each ROW folds eight consecutive byte values, so the 32 rows cover every index a uint8_t can
// hold. All entries are constant expressions, so the table is ready before any code runs.
const uint8_t FOLD_TABLE[256] = {
#define ROW(b) fold(b), fold(b + 1), fold(b + 2), fold(b + 3), fold(b + 4), fold(b + 5), fold(b + 6), fold(b + 7)
    ROW(0x00), ROW(0x08), ROW(0x10), ROW(0x18), ROW(0x20), ROW(0x28), ROW(0x30), ROW(0x38),
    ROW(0x40), ROW(0x48), ROW(0x50), ROW(0x58), ROW(0x60), ROW(0x68), ROW(0x70), ROW(0x78),
    ROW(0x80), ROW(0x88), ROW(0x90), ROW(0x98), ROW(0xA0), ROW(0xA8), ROW(0xB0), ROW(0xB8),
    ROW(0xC0), ROW(0xC8), ROW(0xD0), ROW(0xD8), ROW(0xE0), ROW(0xE8), ROW(0xF0), ROW(0xF8),
#undef ROW
};

bool keyword_equal(const char* a, const char* b) {
    // Bytes are read as unsigned because a plain char above 0x7F may be negative and would index
    // before the table.
    const auto* x = reinterpret_cast<const uint8_t*>(a);
    const auto* y = reinterpret_cast<const uint8_t*>(b);
    while (*x && FOLD_TABLE[*x] == FOLD_TABLE[*y]) ++x, ++y;
    // Both texts must have ended: "Else" against "Else If" stops with the first at its end and the
    // second at a space, which is no match. A shorter second text stops the loop too, as its 0
    // differs from any folded letter.
    return *x == 0 && *y == 0;
}

// Searches from row 0, so row 3 gives 0x83. `rows` leaves out the terminator, whose name is never
// compared.
static uint8_t code_in(const KeywordEntry* table, int rows, const char* name) {
    for (int row = 0; row < rows; ++row)
        if (keyword_equal(table[row].name, name)) return static_cast<uint8_t>(TOKEN_BASE + row);
    signal_error("Internal fault (sorry)");
}

// The two tables are searched separately because a word can stand in both, as Else, For and While
// do, with a code of its own in each.
uint8_t command_code_of(const char* name) { return code_in(CommandTable, command_table_size - 1, name); }
uint8_t token_code_of(const char* name) { return code_in(TokenTable, token_table_size - 1, name); }

void prepare_keyword_tables() {
    // The sizes come first: while they are still 0 the searches cover no rows and every look-up
    // below would raise the error.
    command_table_size = COMMAND_ROWS + 1;
    token_table_size = TOKEN_ROWS + 1;
    codes.then_ = token_code_of("Then");
    codes.else_ = token_code_of("Else");
    codes.goto_ = token_code_of("GoTo");
    codes.gosub = token_code_of("GoSub");
    codes.equals = token_code_of("=");
    codes.to = token_code_of("To");
    codes.step = token_code_of("Step");
    codes.while_ = token_code_of("While");
    codes.until = token_code_of("Until");
    codes.as = token_code_of("As");
    codes.for_ = token_code_of("For");
    codes.not_ = token_code_of("Not");
    codes.minus = token_code_of("-");
    codes.plus = token_code_of("+");
    codes.cmd_if = command_code_of("If");
    codes.cmd_elseif = command_code_of("ElseIf");
    codes.cmd_else_if = command_code_of("Else If");
    codes.cmd_else = command_code_of("Else");
    codes.cmd_endif = command_code_of("EndIf");
    // Spacing counts in a match, so "End If" and "EndIf" are different rows with different codes,
    // and code testing for the end of a block must accept both.
    codes.cmd_end_if = command_code_of("End If");
    codes.cmd_select_case = command_code_of("Select Case");
    codes.cmd_case = command_code_of("Case");
    codes.cmd_case_else = command_code_of("Case Else");
    codes.cmd_end_select = command_code_of("End Select");
    codes.cmd_sub = command_code_of("Sub");
    codes.cmd_function = command_code_of("Function");
    codes.cmd_print = command_code_of("Print");
    codes.cmd_rem = command_code_of("Rem");
    codes.cmd_let = command_code_of("Let");
    codes.cmd_end_sub = command_code_of("End Sub");
    codes.cmd_end_function = command_code_of("End Function");
    codes.cmd_do = command_code_of("Do");
    codes.cmd_loop = command_code_of("Loop");
    codes.cmd_while = command_code_of("While");
    codes.cmd_wend = command_code_of("Wend");
    codes.cmd_for = command_code_of("For");
    codes.cmd_next = command_code_of("Next");
    codes.cmd_data = command_code_of("Data");
    codes.cmd_local = command_code_of("Local");
    codes.cmd_static = command_code_of("Static");
}
