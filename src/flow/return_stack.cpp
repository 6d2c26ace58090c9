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

// The routine's name is read as a string everywhere, so a GOSUB and its
// RETURN outside any routine (mostly in the main program) keep and give
// back only its empty string; calls copy the whole name, which is mostly
// not empty.
template <bool Gosub>
inline void copy_routine_name(char* to, const char* from) {
    if (Gosub && from[0] == 0) to[0] = 0;
    else std::memcpy(to, from, sizeof calls.routine);
}
// What the caller ran at, given back by the return, and the level the call's
// own body runs at.  Levels are handed out above every level in use, so a
// call typed at the prompt never lands on a level an interrupted statement
// still holds.
static int ReturnCallerDepth[RETURN_STACK_SIZE];
static int ReturnCallerRoutine[RETURN_STACK_SIZE];
static int ReturnLevel[RETURN_STACK_SIZE];
int return_stack_count;
int routine_level;

// The return position of a frame that can no longer return: the typed line
// it would return into has been replaced by another.
static uint8_t no_return_position[2];
uint8_t* const DEAD_RETURN = no_return_position;

void empty_return_stack() {
    return_stack_count = 0;
    routine_level = 0;
    calls.routine[0] = 0;
}

void release_level(int level) {
    release_variables(level);
    cut_loop_stacks(level);
}

namespace {
template <bool Gosub>
inline void push_frame(uint8_t* return_position, const char* full_message) {
    if (return_stack_count == RETURN_STACK_SIZE) signal_error(full_message);
    int k = return_stack_count;
    int level = calls.depth > k ? calls.depth + 1 : k + 1;
    ReturnPosition[k] = return_position;
    ReturnLine[k] = running.line;
    copy_routine_name<Gosub>(ReturnRoutine[k], calls.routine);
    ReturnCallerDepth[k] = calls.depth;
    ReturnCallerRoutine[k] = routine_level;
    ReturnLevel[k] = level;
    ++return_stack_count;
    calls.depth = level;
    // A fresh level owns nothing yet.  Whatever a call abandoned by an error
    // left at this level (its locals, parameters and loop records) would
    // otherwise be found by the next call and clash with its parameters.
    release_level(level);
}

template <bool Gosub>
inline void pop_frame() {
    int k = --return_stack_count;
    set_running_line(ReturnLine[k]);
    routine_level = ReturnCallerRoutine[k];
    copy_routine_name<Gosub>(calls.routine, ReturnRoutine[k]);
}
}  // namespace

void push_return_frame(uint8_t* return_position, const char* full_message) {
    push_frame<false>(return_position, full_message);
}

// The level of the top frame goes, and the caller's level is the running one
// again (also after a CLEAR in the body has brought calls.depth to 0).
void leave_call_level() {
    int k = return_stack_count - 1;
    release_level(ReturnLevel[k]);
    calls.depth = ReturnCallerDepth[k];
    // Temporary blocks need nothing here: the body's statements gave theirs
    // back as each ended, and while any block is held temp_in_use is set, so
    // the end of this statement releases what the body left.  But what ERASE
    // or CLEAR unlinked inside a FUNCTION body is given back at a statement
    // end that finds the flag set, and a release inside the call (a THEN
    // part's, the binding's) may have cleared it: the end of this statement
    // comes back for them.
    if (erased_variables_waiting) temp_in_use = true;
}

void pop_return_frame() { pop_frame<false>(); }

// A trapped error abandons the calls its statement set up: their frames,
// variables and loop records go, and the caller's line and routine return.
void abandon_calls_above(int height, int depth) {
    if (return_stack_count > height) {
        release_level(ReturnLevel[height]);
        while (return_stack_count > height) pop_return_frame();
    }
    calls.depth = depth;
}

// What an interrupted statement holds for CONTINUE: its call level, routine
// and frames.  Frames above them belong to nothing that can be resumed.
namespace {
struct InterruptedCalls {
    int depth;
    int routine;
    int frames;
    char routine_name[34];
};
InterruptedCalls interrupted;

// The frame was pushed by a typed line: it returns into TokenBuffer.
bool pushed_from_typed_line(int k) {
    uint8_t* p = ReturnPosition[k];
    return p >= TokenBuffer && p < TokenBuffer + TOKEN_BUFFER_SIZE;
}

int lowered(int level, int by) { return level > by ? level - by : 0; }

// Frames below `barrier` can never be returned to: their levels 1..L go, the
// levels above move down by L, and the frames from `barrier` up move to the
// bottom of the stack.
void release_frames_below(int barrier) {
    int by = ReturnLevel[barrier] - 1;
    if (by > 0) {
        release_variable_levels_through(by);
        release_loop_levels_through(by);
    }
    int kept = return_stack_count - barrier;
    for (int k = 0; k < kept; ++k) {
        int from = barrier + k;
        ReturnPosition[k] = ReturnPosition[from];
        ReturnLine[k] = ReturnLine[from];
        std::memcpy(ReturnRoutine[k], ReturnRoutine[from], sizeof ReturnRoutine[k]);
        ReturnCallerDepth[k] = lowered(ReturnCallerDepth[from], by);
        ReturnCallerRoutine[k] = lowered(ReturnCallerRoutine[from], by);
        ReturnLevel[k] = lowered(ReturnLevel[from], by);
    }
    return_stack_count = kept;
    interrupted.depth = lowered(interrupted.depth, by);
    interrupted.routine = lowered(interrupted.routine, by);
    interrupted.frames -= barrier;
}
}  // namespace

// A FUNCTION frame still on the stack here was left by the unwinding: the
// expression that called it is gone, so nothing inside it can be resumed.
bool remember_interrupted_calls(bool in_program) {
    bool resumable = in_program;
    for (int k = 0; k < return_stack_count && resumable; ++k)
        if (ReturnPosition[k] == nullptr) resumable = false;
    interrupted.depth = resumable ? calls.depth : 0;
    interrupted.routine = resumable ? routine_level : 0;
    interrupted.frames = resumable ? return_stack_count : 0;
    if (resumable) std::memcpy(interrupted.routine_name, calls.routine, sizeof interrupted.routine_name);
    else interrupted.routine_name[0] = 0;
    return resumable;
}

void forget_interrupted_calls() { remember_interrupted_calls(false); }

void resume_interrupted_calls() {
    if (return_stack_count > interrupted.frames) abandon_calls_above(interrupted.frames, calls.depth);
    calls.depth = interrupted.depth;
    routine_level = interrupted.routine;
    std::memcpy(calls.routine, interrupted.routine_name, sizeof calls.routine);
}

void retire_typed_line() {
    if (return_stack_count > interrupted.frames) abandon_calls_above(interrupted.frames, 0);
    int barrier = -1;
    for (int k = 0; k < return_stack_count; ++k) {
        if (pushed_from_typed_line(k)) ReturnPosition[k] = DEAD_RETURN;
        if (ReturnPosition[k] == DEAD_RETURN) barrier = k;
    }
    if (barrier > 0) release_frames_below(barrier);
    drop_loops_within(TokenBuffer, TokenBuffer + TOKEN_BUFFER_SIZE);
    calls.depth = 0;
    routine_level = 0;
    calls.routine[0] = 0;
}

void cmd_gosub() {
    push_frame<true>(running.next, "Too many nested GOSUB");
    go_to(find_jump_target(running.arguments));
}

// RETURN, END SUB and EXIT SUB share this handler.
void cmd_return() {
    expect_statement_end(running.arguments);
    if (return_stack_count == 0) signal_error("Nothing to return to");
    uint8_t* position = ReturnPosition[return_stack_count - 1];
    if (!position || position == DEAD_RETURN) signal_error("Nothing to return to");
    leave_call_level();
    go_to(ReturnPosition[return_stack_count - 1]);
    pop_frame<true>();
}
void cmd_end_sub() { cmd_return(); }
void cmd_exit_sub() { cmd_return(); }

// The FUNCTION's own statement loop ends at a position holding two zeros.
static uint8_t end_of_function_body[2];

void cmd_end_function() {
    expect_statement_end(running.arguments);
    if (return_stack_count == 0 || ReturnPosition[return_stack_count - 1]) signal_error("Nothing to return to");
    go_to(end_of_function_body);
}
void cmd_exit_function() { cmd_end_function(); }

static void on_error(uint8_t* words) {
    if (match_word(words, "ABORT")) {
        set_error_trapping(0);
        return;
    }
    forget_error();
    if (match_word(words, "CLEAR")) return;
    if (match_word(words, "IGNORE")) {
        set_error_trapping(-1);
        return;
    }
    uint8_t* count = match_word(words, "SKIP");
    if (!count) signal_error("Syntax");
    if (*count == 0 || *count == '\'') set_error_trapping(2);
    else set_error_trapping(get_integer_in_range(count, 1, 10000) + 1);
}

void cmd_on() {
    if (uint8_t* words = match_word(running.arguments, "ERROR")) {
        on_error(words);
        return;
    }
    SpanList args;
    const char delimiters[4] = {static_cast<char>(codes.goto_), static_cast<char>(codes.gosub), ',', 0};
    split_spans(args, running.arguments, 99, delimiters);
    const Span* entry = args.entry;
    const int count = args.count;
    bool is_goto = count >= 2 && entry[1].is(codes.goto_);
    bool is_gosub = count >= 2 && entry[1].is(codes.gosub);
    if (count < 3 || !(is_goto || is_gosub) || count % 2 == 0) signal_error("Syntax");
    int index = get_integer_in_range(entry[0], 0, 255);
    int targets = (count - 1) / 2;
    if (index == 0 || index > targets) return;
    if (is_gosub) push_frame<true>(running.next, "Too many nested GOSUB");
    go_to(find_jump_target(entry[2 * index]));
}

void cmd_error() {
    uint8_t* p = running.arguments;
    if (*p == 0 || *p == '\'') signal_error("");
    const char* text = get_zstring(p);
    // The line is left out of the report; a trapped ERROR prints none.
    signal_error_literal_at(nullptr, text);
}

void cmd_randomize() { seed_random(get_integer_in_range(running.arguments, 0, 2147483647)); }
