// Program flow: the FOR, DO and return stacks and the handlers of the block
// structures, jumps, SUBs and FUNCTIONs.
#pragma once
#include <cstdint>

#include "core/cursor.h"  // the statement walk and the block scans
#include "expr/expr.h"    // Span

// Loop records.  A FOR loop is identified by its variable's storage, so the
// same name in two calls of a SUB makes two loops.  Every record belongs to
// the SUB or FUNCTION call it was made in (its `routine`, the level of that
// call's body; 0 for the main program and typed lines): NEXT, LOOP, WEND,
// EXIT and CONTINUE see only the records of the running call, innermost
// first.  A GOSUB subroutine shares its caller's.
constexpr int FOR_STACK_SIZE = 50;
constexpr int DO_STACK_SIZE = 50;

struct ForRecord {
    uint8_t* body;       // just after the FOR statement's terminator
    uint8_t* next;       // command code of the matching NEXT
    void* variable;      // the loop variable's value storage
    uint8_t type;        // TYPE_FLOAT or TYPE_INTEGER
    int level;           // calls.depth of the FOR (calls nest deeper than a byte)
    int routine;         // routine_level of the FOR
    union { double f; int64_t i; } limit, step;
};
struct DoRecord {
    uint8_t* test;       // condition text, or null for a DO without a test
    uint8_t* close;      // command code of the matching LOOP or WEND
    uint8_t* start;      // end of the opening statement; a repeat continues here
    int level;
    int routine;
};
extern ForRecord ForStack[FOR_STACK_SIZE];
extern int for_stack_count;
extern DoRecord DoStack[DO_STACK_SIZE];
extern int do_stack_count;

// Loop and call stacks; the run-state reset and the variable release use these.
void empty_loop_stacks();           // FOR and DO
// No record's level or routine is above this bound (loop_stacks.cpp keeps
// it), so a cut above it has nothing to do: every call and return cuts at its
// own level, and mostly the loops running are those of the levels below.
extern int loop_level_bound;
void cut_loop_records(int level);
// Drops the records of `level` and deeper.
inline void cut_loop_stacks(int level) {
    if (level <= loop_level_bound) cut_loop_records(level);
}
// The innermost record of the running SUB or FUNCTION call, or -1.
int innermost_for_loop();
int innermost_do_loop();
void remove_for_record(int index);
void remove_do_record(int index);
// A complete record joins the top of its stack (the caller checks for room).
void push_for_record(const ForRecord& r);
void push_do_record(const DoRecord& r);
// Drops the records whose positions lie in [begin, end): the loops of a
// typed line that the prompt has replaced.
void drop_loops_within(const uint8_t* begin, const uint8_t* end);
// Drops the records of levels 1..through and moves the levels above down.
void release_loop_levels_through(int through);
void empty_return_stack();
// Ends the FOR loops whose variable lies in [begin, end): ERASE gives those
// bytes back.
void end_loops_on(const void* begin, const void* end);
// The variables and loop records of `level` and deeper go.
void release_level(int level);
// Puts loops and calls back as RUN finds them; CONTINUE has nothing to resume.
void reset_flow();
// TRON's setting; forgotten only by the full reset.
void reset_trace();

// Calls a user SUB named at `statement` (index entry `routine`); the call
// points running.next at the SUB's body.
void call_user_sub(uint8_t* statement, int routine);
// The release of frames pushed above a return stack height (with their
// variables and loop records) when a trapped error abandons a statement.
void abandon_calls_above(int height, int depth);

// CONTINUE FOR and CONTINUE DO: jump to the innermost loop's NEXT or LOOP,
// or raise "No FOR loop is in effect" / "No DO loop is in effect".
void continue_for_loop();
void continue_do_loop();


// Calls the user FUNCTION named at `name_text` (index entry `routine`) from
// inside an expression; the argument list follows the name directly.  Leaves
// the result in the slot its type names and returns the position after the
// closing bracket of the arguments.  The evaluator saves and restores
// running.line around the call.
uint8_t* call_user_function(uint8_t* name_text, int routine, double* f, int64_t* i, uint8_t** s,
                            uint8_t* type);
// The same for a name of the stored program whose FUNCTION call was learnt
// there, while the program and the routine index are as they were then (the
// name then names that FUNCTION, and no array is read there); null, having
// done nothing, for any other name.
uint8_t* call_known_function(uint8_t* name_text, double* f, int64_t* i, uint8_t** s, uint8_t* type);

// The jump target rule: a label when the text begins with a letter or "_",
// else an integer expression naming a line number exactly.  Returns the line.
uint8_t* find_jump_target(uint8_t* text);
// The same for a target that ends at span.end (an argument of ON or IF).
uint8_t* find_jump_target(Span target);

// The return stack, shared by GOSUB and the calls of SUBs and FUNCTIONs.  A
// FUNCTION frame has no return position.
constexpr int RETURN_STACK_SIZE = 1000;
extern uint8_t* ReturnPosition[RETURN_STACK_SIZE];
extern uint8_t* ReturnLine[RETURN_STACK_SIZE];
extern int return_stack_count;
// Pushes a frame (raising calls.depth), or raises `full_message`.
void push_return_frame(uint8_t* return_position, const char* full_message);
// Gives the caller's calls.depth back and discards the level left: its
// variables and loop records.
void leave_call_level();
void pop_return_frame();
// The level of the innermost running SUB or FUNCTION body; 0 outside calls.
extern int routine_level;

// CONTINUE and the prompt.  An interrupted statement keeps its call level,
// frames, locals and loop records; the prompt runs typed lines at level 0 and
// their calls above all of that.  remember_interrupted_calls records what
// the interrupted statement holds and says whether it can be resumed (not
// when it lies in a typed line or inside a FUNCTION body);
// resume_interrupted_calls makes it the running level again (CONTINUE);
// retire_typed_line is called before the prompt reads a new line: frames
// that would return into the old typed line can no longer return there
// (RETURN to one says "Nothing to return to"), the frames below such a frame
// and those above the interrupted statement's are released, and the loop
// records of the old typed line are dropped.
bool remember_interrupted_calls(bool in_program);
// The prompt takes over from an interrupted statement: CONTINUE will resume
// at running.next when remember_interrupted_calls says it can, else nowhere.
void keep_resume_point(bool in_program);
void forget_interrupted_calls();
void resume_interrupted_calls();
void retire_typed_line();

// Starts the freshly reset program: from the first line in the loop that is
// running, or, from inside a FUNCTION body, through RestartUnwind.
void start_program();


// Handlers: the block structures, jumps, calls, ON, ERROR and RANDOMIZE, and
// the commands that act on execution itself.
void cmd_if(); void cmd_elseif(); void cmd_else(); void cmd_for(); void cmd_next();
void cmd_exit_for(); void cmd_do(); void cmd_loop(); void cmd_while(); void cmd_wend();
void cmd_exit_do(); void cmd_exit(); void cmd_goto(); void cmd_gosub(); void cmd_return();
void cmd_on(); void cmd_error(); void cmd_randomize(); void cmd_end_sub(); void cmd_exit_sub();
void cmd_end_function(); void cmd_exit_function(); void cmd_sub(); void cmd_function();
void cmd_select_case(); void cmd_case(); void cmd_case_else(); void cmd_run(); void cmd_continue();
void cmd_end(); void cmd_quit(); void cmd_clear(); void cmd_tron(); void cmd_troff();
void cmd_trace();
