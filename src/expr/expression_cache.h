// Expressions of the stored program remembered as the steps their first
// successful evaluation took, so that evaluating one again does the same
// work without reading its text: the same look-ups, calls, temporary blocks
// and operator handlers, in the same order.  Only the parsing goes.
//
// A program is keyed by its text's position in program memory and is good
// while the stored program is unchanged; typed lines are never remembered,
// since their buffer holds other text the next time.  What a step does at
// run time (find a variable, call a FUNCTION) it decides again each time, so
// nothing here depends on the variables, the routines or the options.
#pragma once
#include <cstdint>

#include "expr/arithmetic.h"  // QuickOperator

enum class StepKind : uint8_t {
    integer,   // a literal: `number.i`
    float_,    // a literal: `number.f`
    string,    // a string literal at `text`
    variable,  // a variable or array element at `text`, no bracket right after the name
    name,      // a name right before a bracket: a FUNCTION call or an array element
    function,  // a built-in function or system value at `text` (`number.close`)
    // A built-in function whose handler takes its whole argument first: the
    // block its argument copy once filled, then the argument's own steps,
    // then the function at `text` (`number.close`) run on their value,
    // converted to the type `op` its handler asks for.
    argument_block,
    // The same block where neither the argument nor the result is a string:
    // then usually no other block is taken before the statement ends, and
    // the block is only counted (take_unread_block).
    unread_argument_block,
    function_of_value,
    not_,      // prefix operators on the value on top
    negate,
    plus,
    binary,    // `op` applied to the two values on top
};

struct Step {
    StepKind kind;
    uint8_t op;
    QuickOperator quick;  // quick_operator_of(op), for a binary step
    uint8_t* text;
    union {
        int64_t i;
        double f;
        uint8_t* close;  // a function's closing bracket; null for a system value
        void* site;      // a variable's: what expr_hooks.variable_site gave for its text
    } number;
};

struct CompiledExpression {
    const Step* steps;
    int count;
    int stack_needed;  // values held at once
    uint8_t* end;      // where the expression's text ended
};

constexpr int MAX_EXPRESSION_STEPS = 64;
constexpr int MAX_EXPRESSION_STACK = 16;

// The remembered program for the expression at `text` evaluated up to the
// bound `limit` (null: none; see evaluate_span), or null.  The same text
// read to a different bound may be a different expression ("A" of "A = 1").
const CompiledExpression* find_compiled_expression(const uint8_t* text, const uint8_t* limit = nullptr);
// True when an expression at `text` may be remembered.
bool may_compile_expression(const uint8_t* text);
// Remembers `count` steps for the expression at `text` read up to `limit`
// (copied; a full store drops it).
void remember_expression(const uint8_t* text, const uint8_t* limit, const Step* steps, int count, int stack_needed,
                         uint8_t* end);

// Around every run of a remembered program: its steps must stay where they
// are while it runs.  A run that an error ends never says it ended, so the
// count is too high until the prompt, which knows that nothing runs and
// forgets them; the store is then only emptied later than it could be.  The
// counting is by hand, not by an object with a destructor, so a replay
// carries no cleanup code.
// Inline, since every replay does both.
extern int compiled_programs_running;
inline void compiled_expression_started() { ++compiled_programs_running; }
inline void compiled_expression_ended() { --compiled_programs_running; }
void no_compiled_expression_running();
