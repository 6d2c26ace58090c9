// DO ... LOOP and WHILE ... WEND, one stack and one pair of handlers, and
// EXIT DO / EXIT.
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"

namespace {

// Each kind counts only its own opening and closing statements.
BlockRole do_role(const uint8_t* p) {
    return *p == codes.cmd_do ? BlockRole::opens : *p == codes.cmd_loop ? BlockRole::closes : BlockRole::other;
}
BlockRole while_role(const uint8_t* p) {
    return *p == codes.cmd_while ? BlockRole::opens : *p == codes.cmd_wend ? BlockRole::closes : BlockRole::other;
}

// The closing statement's command code, the address cmd_loop later matches records by. A missing
// WEND is reported with the LOOP message too.
uint8_t* find_close(uint8_t* from, bool is_while) {
    if (is_while) return remembered_block_end(BlockKind::while_wend, from, running.line, while_role, "No matching LOOP").statement;
    return remembered_block_end(BlockKind::do_loop, from, running.line, do_role, "No matching LOOP").statement;
}

bool test_holds(uint8_t* text) { return get_float(text) != 0; }

}  // namespace

// Runs for DO and WHILE. It is executed once per entry to the loop: repeats continue after it, and
// cmd_loop evaluates the test again from the record.
void cmd_do() {
    bool is_while = running.command == codes.cmd_while;
    uint8_t* test = running.arguments;
    if (!is_while) {
        uint8_t* keyword = find_keyword(running.arguments, codes.while_);
        test = keyword ? keyword + 1 : nullptr;
    }
    uint8_t* start = running.next;
    // A jump out of the body leaves its record behind. Entering the same loop again replaces that
    // record, so repeated jumps cannot fill the stack; a recursive call has another routine level
    // and keeps its own.
    for (int i = do_stack_count - 1; i >= 0; --i)
        if (DoStack[i].start == start && DoStack[i].routine == routine_level) {
            remove_do_record(i);
            break;
        }
    if (do_stack_count == DO_STACK_SIZE) signal_error("Too many nested DO or WHILE loops");
    DoRecord r{test, nullptr, start, calls.depth, routine_level};
    // The search may raise an error, so the record is pushed only after it has succeeded.
    r.close = find_close(start, is_while);
    if (!is_while && test) {
        uint8_t* loop_args = skip_spaces(r.close + 1);
        // With a test on the DO, the first token byte (0x80 or above) after LOOP must not be WHILE
        // or UNTIL.
        for (uint8_t* p = loop_args; *p; ++p) {
            if (*p < 0x80) continue;
            if (*p == codes.while_) signal_error("LOOP has a WHILE test");
            if (*p == codes.until) signal_error("LOOP has an UNTIL test");
            break;
        }
    }
    push_do_record(r);
    if (test && !test_holds(test)) {
        --do_stack_count;
        go_to(statement_end(r.close));
    }
}

void cmd_loop() {
    // Step back over spaces to this statement's own command code, which is what the record's close
    // points at.
    uint8_t* self = running.arguments - 1;
    while (*self == ' ') --self;
    int index = -1;
    for (int i = do_stack_count - 1; i >= 0 && index < 0; --i)
        if (DoStack[i].close == self && DoStack[i].routine == routine_level) index = i;
    if (index < 0) signal_error("LOOP without a matching DO");

    uint8_t* args = running.arguments;
    bool repeat;
    if (DoStack[index].test) {
        repeat = test_holds(DoStack[index].test);
        expect_statement_end(args);
    } else if (*args == codes.while_) {
        repeat = test_holds(args + 1);
    } else if (*args == codes.until) {
        repeat = !test_holds(args + 1);
    } else if (*args >= 0x80) {
        signal_error("Syntax");
    } else {
        expect_statement_end(args);
        // A bare LOOP without a test on its DO always repeats.
        repeat = true;
    }
    if (repeat) {
        go_to(DoStack[index].start);
        return;
    }
    // The loop and the loops its body left open by a jump end together.
    int kept = index;
    // With index 1 and four records, if record 2 is this call's and record 3 another's, record 3
    // moves to slot 1 and the count becomes 2.
    for (int i = index + 1; i < do_stack_count; ++i)
        if (DoStack[i].routine != routine_level) DoStack[kept++] = DoStack[i];
    do_stack_count = kept;
}

void cmd_wend() { cmd_loop(); }
void cmd_while() { cmd_do(); }

void cmd_exit_do() {
    int i = innermost_do_loop();
    if (i < 0) signal_error("No DO loop is in effect");
    // The record supplies the target, so it is removed only after the jump is set.
    go_to(statement_end(DoStack[i].close));
    remove_do_record(i);
    expect_statement_end(running.arguments);
}

void cmd_exit() { cmd_exit_do(); }

void continue_do_loop() {
    int i = innermost_do_loop();
    if (i < 0) signal_error("No DO loop is in effect");
    // Lands on the LOOP or WEND itself, so its test still decides; the record must stay for
    // cmd_loop to find.
    go_to(DoStack[i].close);
}
