// GOSUB and RETURN, the return stack they share with SUB and FUNCTION calls,
// ON ... GOTO / GOSUB, ON ERROR, ERROR and RANDOMIZE.
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"
#include "memory/memory.h"
#include "statements/statements.h"
#include "vars/vars.h"

uint8_t* ReturnPosition[RETURN_STACK_SIZE];
uint8_t* ReturnLine[RETURN_STACK_SIZE];
static char ReturnRoutine[RETURN_STACK_SIZE][34];
int return_stack_count;

void empty_return_stack() {
    return_stack_count = 0;
    current_routine_name[0] = 0;
}


void release_level(int level) {
    release_variables(level);
    cut_loop_stacks(level);
}

void push_return_frame(uint8_t* return_position, const char* full_message) {
    if (return_stack_count == RETURN_STACK_SIZE) signal_error(full_message);
    ReturnPosition[return_stack_count] = return_position;
    ReturnLine[return_stack_count] = current_line;
    std::memcpy(ReturnRoutine[return_stack_count], current_routine_name, sizeof current_routine_name);
    ++return_stack_count;
    ++call_depth;
    // A fresh level owns nothing yet.  Whatever a call abandoned by an error
    // left at this level (its locals, parameters and loop records) would
    // otherwise be found by the next call and clash with its parameters.
    release_level(call_depth);
}

// A CLEAR inside a subroutine has already brought call_depth to 0; the level
// is then gone and nothing is left to release.
void leave_call_level() {
    int level = call_depth;
    if (call_depth > 0) --call_depth;
    if (level > 0) release_level(level);
    temp_in_use = true;
}

void pop_return_frame() {
    --return_stack_count;
    current_line = ReturnLine[return_stack_count];
    std::memcpy(current_routine_name, ReturnRoutine[return_stack_count], sizeof current_routine_name);
}

// A trapped error abandons the calls its statement set up: their frames,
// variables and loop records go, and the caller's line and routine return.
void abandon_calls_above(int height, int depth) {
    if (return_stack_count <= height) return;
    while (return_stack_count > height) pop_return_frame();
    call_depth = depth;
    release_level(depth + 1);
}

void cmd_gosub() {
    push_return_frame(next_statement, "Too many nested GOSUB");
    next_statement = find_jump_target(statement_arguments);
}

// RETURN, END SUB and EXIT SUB share this handler.
void cmd_return() {
    expect_statement_end(statement_arguments);
    if (return_stack_count == 0 || !ReturnPosition[return_stack_count - 1]) signal_error("Nothing to return to");
    leave_call_level();
    next_statement = ReturnPosition[return_stack_count - 1];
    pop_return_frame();
}
void cmd_end_sub() { cmd_return(); }
void cmd_exit_sub() { cmd_return(); }

// The FUNCTION's own statement loop ends at a position holding two zeros.
static uint8_t end_of_function_body[2];

void cmd_end_function() {
    expect_statement_end(statement_arguments);
    if (return_stack_count == 0 || ReturnPosition[return_stack_count - 1]) signal_error("Nothing to return to");
    next_statement = end_of_function_body;
}
void cmd_exit_function() { cmd_end_function(); }

static void on_error(uint8_t* words) {
    if (match_word(words, "ABORT")) {
        error_trap_count = 0;
        return;
    }
    error_number = 0;
    error_message[0] = 0;
    if (match_word(words, "CLEAR")) return;
    if (match_word(words, "IGNORE")) {
        error_trap_count = -1;
        return;
    }
    uint8_t* count = match_word(words, "SKIP");
    if (!count) signal_error("Syntax");
    if (*count == 0 || *count == '\'') error_trap_count = 2;
    else error_trap_count = get_integer_in_range(count, 1, 10000) + 1;
}

void cmd_on() {
    if (uint8_t* words = match_word(statement_arguments, "ERROR")) {
        on_error(words);
        return;
    }
    ArgumentList args;
    const char delimiters[4] = {static_cast<char>(codes.goto_), static_cast<char>(codes.gosub), ',', 0};
    split_into(args, statement_arguments, 99, delimiters);
    uint8_t** entry = args.entry;
    const int count = args.count;
    bool is_goto = count >= 2 && is_delimiter(entry[1], codes.goto_);
    bool is_gosub = count >= 2 && is_delimiter(entry[1], codes.gosub);
    if (count < 3 || !(is_goto || is_gosub) || count % 2 == 0) signal_error("Syntax");
    int index = get_integer_in_range(entry[0], 0, 255);
    int targets = (count - 1) / 2;
    if (index == 0 || index > targets) return;
    if (is_gosub) push_return_frame(next_statement, "Too many nested GOSUB");
    next_statement = find_jump_target(entry[2 * index]);
}

void cmd_error() {
    uint8_t* p = statement_arguments;
    if (*p == 0 || *p == '\'') signal_error("");
    const char* text = get_zstring(p);
    // The line is left out of the report only; a trapped ERROR prints none,
    // and the rest of its line must still be named by later reports.
    if (error_trap_count == 0) current_line = nullptr;
    signal_error_literal(text);
}

void cmd_randomize() { seed_random(get_integer_in_range(statement_arguments, 0, 2147483647)); }
