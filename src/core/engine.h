// The statement loop, the execution state every handler shares, the resets
// of every module and the helpers almost every command uses.
#pragma once
#include <cstdint>

#include "console/console.h"  // check_break, unwind_to_prompt, the session flags

// The running position.  Written by core: the statement loop, and the
// moves handlers ask for through go_to, go_to_line and set_running_line.
struct RunningPosition {
    uint8_t* line;       // MARK_LINE_START of the running program line; null when typed
    uint8_t* next;       // where the loop continues after this statement
    uint8_t* arguments;  // text after the command code, spaces skipped
    uint8_t command;     // the running statement's command code
};
extern RunningPosition running;
// The loop goes on at `next` (a jump, a skipped block, a call's body).
inline void go_to(uint8_t* next) { running.next = next; }
// The loop goes on at `next`, in the stored line `line` (a block scan ended
// in another line).
inline void go_to_line(uint8_t* line, uint8_t* next) {
    running.line = line;
    running.next = next;
}
// The statement a FUNCTION body interrupted goes on where it stood (its
// line is the caller's business).
inline void resume_statement(const RunningPosition& saved) {
    running.next = saved.next;
    running.arguments = saved.arguments;
    running.command = saved.command;
}
// The running line becomes `line` without a jump (a call returns to its
// caller's line; a typed line runs; CONTINUE resumes a line).
inline void set_running_line(uint8_t* line) { running.line = line; }

// The calls in progress.  Written by flow only (calls, returns, the abandon
// of calls after a trapped error, CLEAR, the reset); read by the variable
// table and temporary memory for the level they work at.
struct CallState {
    int depth;           // SUB, FUNCTION and GOSUB nesting; 0 at the prompt
    char routine[34];    // the routine whose body runs, with its type suffix; empty outside calls
    // How many FUNCTION bodies run in statement loops of their own, each
    // inside a caller's statement that has not finished.  Temporary blocks
    // carry it beside the level, so a body's statement never releases a block
    // an unfinished statement below it took (even after CLEAR brought depth
    // to 0), and ERASE and CLEAR in a body only unlink what may be held.
    int function_bodies;
};
extern CallState calls;

// The run commands' state.  Written by flow only (CONTINUE's resume point,
// kept when the prompt takes over from a statement; TRON, TROFF, TRACE; the
// resets); the statement loop reads `trace` as it enters each line.
struct RunControl {
    uint8_t* resume_point;  // where CONTINUE resumes; null when it cannot
    bool trace;             // TRON: every line entered prints its ordinal
};
extern RunControl run_control;

constexpr int RECENT_LINES = 128;
extern uint8_t* recent_lines[RECENT_LINES];
extern int recent_lines_next;

// The one statement dispatch: the command code's handler, a user SUB, or
// "Unknown command" / "Invalid character: @".  running.arguments is set.
void dispatch_statement(uint8_t* statement);
// One statement inside another's text (the THEN part of a one-line IF with
// ELSE): its arguments are found, then it is dispatched.
void run_one_statement(uint8_t* statement);

// Runs statements from `start` until two 0x00 bytes at a statement boundary.
// Re-entered for the body of a user FUNCTION.
void run_statements(uint8_t* start);

// Skips spaces; the text must end there (0x00 or a comment), else
// "Unexpected text: $".  Returns the position reached.  A statement mostly
// ends right there, which is answered inline.
uint8_t* expect_statement_end_after_spaces(uint8_t* p);
inline uint8_t* expect_statement_end(uint8_t* p) {
    if (*p == 0) [[likely]] return p;
    return expect_statement_end_after_spaces(p);
}
// Matches a plain-text word in capitals followed by a space, comma, comment or
// the end; returns the position after it and its spaces, or null.
uint8_t* match_word(uint8_t* p, const char* word);
// 1-based position of the stored line holding p; 0 for an empty program.
int line_ordinal(const uint8_t* p);
// Prints "[n]", n the line_ordinal of `line` (tracing, TRACE LIST).
void print_ordinal(const uint8_t* line);

// What the statement loop needs from the layers above it: calling a user
// SUB, the mark and release of calls around a trapped error, the temporary
// memory released after each statement, and whether FUNCTION bodies are
// running in loops of their own.  app installs them at start-up.  The two
// read at every statement are plain flags, so the loop pays a load for them,
// not a call.
struct StatementHooks {
    void (*call_sub)(uint8_t* statement, int routine);
    const int* call_mark;                        // the return stack's height
    void (*abandon_calls)(int mark, int depth);  // drop calls made above the mark; depth runs
    const bool* temps_held;                      // temporary blocks are held
    void (*release_temps)();                     // give back this level's blocks
    bool (*in_function_body)();
    uint32_t* body_number;                       // the FUNCTION body run now (0 outside any)
};
extern StatementHooks statement_hooks;

// Every module's resets, in the one order app lists them.  run_state puts a
// module back as RUN finds it; full (may be null) then forgets what only NEW,
// a load and start-up forget.
struct ModuleReset {
    void (*run_state)();
    void (*full)();
};
extern const ModuleReset* module_resets;
extern int module_reset_count;
// Calls every module's run-state reset, in order.
void reset_run_state();
// Calls every module's run-state reset, then every full one.
void full_reset();
// The statement loop's own state: the routine index.
void reset_engine();

void cmd_nothing();  // DATA, REM, END SELECT, ENDIF, END IF
