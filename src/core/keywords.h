// The language's vocabulary: the two keyword tables, their token codes and the
// case-folding used for every keyword, label and FOR-name comparison.
//
// A keyword is stored in tokenised text as one byte, 0x80 plus its row.  The
// first non-space byte of a statement indexes CommandTable; every other
// keyword byte indexes TokenTable.  Row order is the encoding: never insert.
#pragma once
#include <cstdint>

// Type and kind bits of a row (the type bits double as value types).
constexpr uint8_t TYPE_FLOAT = 0x01;
constexpr uint8_t TYPE_STRING = 0x02;
constexpr uint8_t TYPE_INTEGER = 0x04;
constexpr uint8_t KIND_STATEMENT = 0x10;
constexpr uint8_t KIND_OPERATOR = 0x20;
constexpr uint8_t KIND_FUNCTION = 0x40;        // name ends in "(": takes an argument list
constexpr uint8_t KIND_NOARG_FUNCTION = 0x80;  // a value without arguments

constexpr uint8_t TOKEN_BASE = 0x80;

using Handler = void (*)();

struct KeywordEntry {
    const char* name;
    uint8_t type;
    uint8_t precedence;
    Handler handler;
};

constexpr int COMMAND_ROWS = 78;  // rows before the terminator
constexpr int TOKEN_ROWS = 88;

// The tables name every handler of every module, so app defines them.
extern const KeywordEntry CommandTable[COMMAND_ROWS + 1];
extern const KeywordEntry TokenTable[TOKEN_ROWS + 1];

// Row counts including the terminator, set when the tables are prepared.
extern int command_table_size;
extern int token_table_size;

extern const uint8_t FOLD_TABLE[256];

// True when both texts have the same length and fold to the same bytes.
bool keyword_equal(const char* a, const char* b);
// Code of the first row with that name; "Internal fault (sorry)" when none.
uint8_t command_code_of(const char* name);
uint8_t token_code_of(const char* name);

// Token codes looked up once, so handlers compare a byte instead of searching.
struct CachedCodes {
    // TokenTable
    uint8_t then_, else_, goto_, gosub, equals, to, step, while_, until, as, for_;
    uint8_t not_, minus, plus;  // the prefix operators
    // CommandTable
    uint8_t cmd_if, cmd_elseif, cmd_else_if, cmd_else, cmd_endif, cmd_end_if;
    uint8_t cmd_select_case, cmd_case, cmd_case_else, cmd_end_select;
    uint8_t cmd_sub, cmd_function, cmd_end_sub, cmd_end_function, cmd_print, cmd_rem, cmd_let;
    uint8_t cmd_do, cmd_loop, cmd_while, cmd_wend, cmd_for, cmd_next, cmd_data, cmd_local, cmd_static;
};
extern CachedCodes codes;

// Sets the row counts and fills `codes`.  The run-state reset in between is
// start-up's business (it needs more than this module).
void prepare_keyword_tables();

// Row of a token byte, or null when the byte is no code of that table.
inline const KeywordEntry* token_row(uint8_t byte) {
    return (byte >= TOKEN_BASE && byte < TOKEN_BASE + TOKEN_ROWS) ? &TokenTable[byte - TOKEN_BASE] : nullptr;
}
inline const KeywordEntry* command_row(uint8_t byte) {
    return (byte >= TOKEN_BASE && byte < TOKEN_BASE + COMMAND_ROWS) ? &CommandTable[byte - TOKEN_BASE] : nullptr;
}
