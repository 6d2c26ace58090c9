// The wiring of the layers.  A lower layer never includes a higher one; where
// it must call up (the statement loop calling a SUB, the evaluator a
// FUNCTION or a variable, the line reader a numbered file, the error routine
// the editor, ERASE the FOR loops, the resets of every module) it calls
// through a hook that is installed here.
#include "app/app.h"

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "editor/editor.h"
#include "expr/expr.h"
#include "flow/flow.h"
#include "io/files.h"
#include "memory/memory.h"
#include "statements/statements.h"
#include "vars/vars.h"

namespace {

[[noreturn]] void line_too_long() { signal_error("Line is too long"); }

// After a statement: its temporary blocks, and once no FUNCTION body runs any
// more, the variables that ERASE or CLEAR unlinked inside one.  While a body
// still runs the flag stays set, so the outer statement's end comes back.
void release_statement_memory() {
    release_temp();
    if (!erased_variables_waiting) return;
    release_erased_variables();
    if (erased_variables_waiting) temp_in_use = true;
}

bool in_function_body() { return calls.function_bodies > 0; }

// The evaluator saves and restores the running line around the call.
uint8_t* call_function(uint8_t* name, int routine, Value* v) {
    return call_user_function(name, routine, &v->f, &v->i, &v->s, &v->type);
}

uint8_t* call_known(uint8_t* name, Value* v) { return call_known_function(name, &v->f, &v->i, &v->s, &v->type); }

// The resets, lowest concern first: loops and calls, READ's position,
// variables and their settings, files, the error state, the heap (which
// takes every block the steps before it freed), then the statement loop's
// own state; the full reset adds tracing (flow's) and the editor's error
// position.
constexpr ModuleReset RESET_ORDER[] = {
    {reset_flow, reset_trace},
    {reset_data_position, nullptr},
    {reset_variables, nullptr},
    {close_all_files, nullptr},
    {reset_error_state, nullptr},
    {heap_init, nullptr},
    {reset_engine, nullptr},
    {nullptr, forget_error_line},
};

}  // namespace

void install_hooks() {
    line_reader_hooks = LineReaderHooks{file_read_char, file_at_eof, line_too_long};
    statement_hooks = StatementHooks{call_user_sub,   &return_stack_count, abandon_calls_above,
                                     &temp_in_use, release_statement_memory, in_function_body, &current_body};
    expr_hooks = ExprHooks{read_variable,    read_element, call_function, variable_site,
                           read_variable_at, call_known,   &variable_generation};
    error_line_reported = remember_error_line;
    variable_storage_erased = end_loops_on;
    module_resets = RESET_ORDER;
    module_reset_count = static_cast<int>(sizeof RESET_ORDER / sizeof RESET_ORDER[0]);
}
