// Commands that act on execution itself: RUN, CONTINUE, END, QUIT, CLEAR and
// tracing; and the flow module's reset.
#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"
#include "io/filesystem.h"
#include "vars/vars.h"

void reset_flow() {
    empty_loop_stacks();
    empty_return_stack();
    forget_interrupted_calls();
    calls.depth = 0;
    run_control.resume_point = nullptr;
}

void reset_trace() { run_control.trace = false; }

void keep_resume_point(bool in_program) {
    run_control.resume_point = remember_interrupted_calls(in_program) ? running.next : nullptr;
}

static bool at_statement_end(const uint8_t* p) { return *p == 0 || *p == '\''; }

void cmd_run() {
    if (!at_statement_end(running.arguments)) load_program(get_zstring(running.arguments));
    reset_run_state();
    index_routines(true);
    start_program();
}

void cmd_continue() {
    uint8_t* p = running.arguments;
    if (*p == codes.for_) {
        continue_for_loop();
        return;
    }
    if (match_word(p, "DO")) {
        continue_do_loop();
        return;
    }
    expect_statement_end(p);
    if (running.line) signal_error("Invalid in a program");
    uint8_t* resume_point = run_control.resume_point;
    if (!resume_point) signal_error("Cannot continue");
    go_to(resume_point);
    // The call level, frames, locals and loops of the interrupted statement
    // are the running ones again.
    resume_interrupted_calls();
    // The rest of the interrupted line runs in program mode: its errors name
    // the line, and a CONTINUE in it is refused rather than resumed forever.
    set_running_line(start_of_line_containing(resume_point));
}

void cmd_end() {
    expect_statement_end(running.arguments);
    unwind_to_prompt();
}

void cmd_quit() {
    expect_statement_end(running.arguments);
    quit_requested = 1;
    unwind_to_prompt();
}

void cmd_clear() {
    expect_statement_end(running.arguments);
    release_variables(0);
    empty_loop_stacks();
    calls.depth = 0;  // the levels of the calls in progress are gone with their variables
}

void cmd_tron() {
    expect_statement_end(running.arguments);
    run_control.trace = true;
}

void cmd_troff() {
    expect_statement_end(running.arguments);
    run_control.trace = false;
}

// TRACE LIST [n]: the last n line starts, oldest first.  Ring entries never
// filled are not shown.
static void trace_list(uint8_t* p) {
    int n = at_statement_end(p) ? RECENT_LINES - 1 : get_integer_in_range(p, 0, RECENT_LINES - 1);
    for (int k = n; k > 0; --k) {
        uint8_t* line = recent_lines[(recent_lines_next - k + RECENT_LINES) % RECENT_LINES];
        if (line) print_ordinal(line);
    }
}

void cmd_trace() {
    uint8_t* p = running.arguments;
    if (match_word(p, "ON")) run_control.trace = true;
    else if (match_word(p, "OFF")) run_control.trace = false;
    else if (uint8_t* rest = match_word(p, "LIST")) trace_list(rest);
    else signal_error("Unknown command");
}

