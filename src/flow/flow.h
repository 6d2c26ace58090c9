// Program flow: the FOR, DO and return stacks and the handlers of the block
// structures, jumps, SUBs and FUNCTIONs.
#pragma once
#include <cstdint>

// Loop and call stacks; the run-state reset and the variable release use these.
void empty_loop_stacks();           // FOR and DO
void cut_loop_stacks(int level);    // drop records of `level` and deeper
void empty_return_stack();
bool for_loop_active();
bool do_loop_active();

// Calls a user SUB named at `statement` (index entry `routine`); the call
// points next_statement at the SUB's body.
void call_user_sub(uint8_t* statement, int routine);
// The return stack's height, and the release of frames pushed above it (with
// their variables and loop records) when a trapped error abandons a statement.
int return_stack_height();
void abandon_calls_above(int height);

// CONTINUE FOR and CONTINUE DO: jump to the innermost loop's NEXT or LOOP,
// or raise "No FOR loop is in effect" / "No DO loop is in effect".
void continue_for_loop();
void continue_do_loop();

// The forward block scanner: from a position inside a stored statement, the
// command code of the next statement that begins with one.  Entered lines are
// reported through `line_start_out`; at the end of the program `message` is
// raised when given, else the end position is returned.
uint8_t* find_next_command(uint8_t* position, uint8_t** line_start_out, const char* message);
