// Expressions of the stored program remembered as the steps their first
// successful evaluation took, so that evaluating one again does the same
// work without reading its text: the same look-ups, calls, temporary blocks
// and operator handlers, in the same order.  Only the parsing goes.
//
// A program is keyed by its text's position in program memory and is good
// while the stored program is unchanged; typed lines are never remembered,
// since their buffer holds other text the next time.  What a step does at
// run time (find a variable, call a FUNCTION) it decides again each time, so
// no program depends on the variables, the routines or the options; a
// variable's reading (below), which the variable table keeps, is checked
// against each of them.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/engine.h"      // calls.depth
#include "core/options.h"     // option.default_type
#include "core/program.h"     // program_generation
#include "expr/arithmetic.h"  // QuickOperator
#include "expr/expr.h"

// What the last reading of a remembered scalar found, kept by the variable
// table at the variable's site.  While the stored text, the program, the
// table's generation, the call level and OPTION DEFAULT are all what they
// were then, the look-up would find the same entry and its checks (a
// scalar, of the suffix's type) would pass again, since an entry changes
// its kind or type only with the table's generation: the value is at
// `value`, of type `type`, and reading it is only loading it.  Nothing
// matches before the first reading of a text has passed its checks, so an
// error comes where it always came.
struct VariableReading {
    const uint8_t* text;
    unsigned program;
    unsigned variables;
    int depth;
    uint8_t default_type;
    uint8_t type;  // TYPE_FLOAT, TYPE_INTEGER or TYPE_STRING
    int slot;      // the entry, for the table's own use
    void* value;   // the number, or the counted string
    uint8_t* end;  // of the reference
};
inline bool reading_holds(const VariableReading& r, const uint8_t* text, unsigned variables) {
    return r.text == text && r.program == program_generation && r.variables == variables &&
           r.depth == calls.depth && r.default_type == option.default_type;
}
// The value of a reading that holds, into v.
inline void load_reading(const VariableReading& r, Value* v) {
    v->type = r.type;
    if (r.type == TYPE_STRING) {
        v->s = static_cast<uint8_t*>(r.value);
    } else {
        // Both number slots: the one the type names is read.
        uint64_t bits;
        std::memcpy(&bits, r.value, sizeof bits);
        std::memcpy(&v->f, &bits, sizeof v->f);
        std::memcpy(&v->i, &bits, sizeof v->i);
    }
}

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
    // The same block where neither the argument nor the result is a string.
    // Every argument block is now only counted (take_unread_block), so the
    // two replay alike.
    unread_argument_block,
    function_of_value,
    // The same where the handler is a function of the value
    // (apply_to_argument): `number.function` runs on it, converted to `op`.
    value_function,
    // A built-in function whose handler reads several arguments
    // (read_function_arguments) has them recorded the same way: its step
    // becomes argument_block, each argument's steps follow in the order the
    // handler read them, each with the conversion the handler asked for
    // (`op`, and the range `number.range` for argument_in_range), and then
    // the function at `text` (`number.close`) runs on their values; its `op`
    // is the count of entries the split found.
    argument_value,
    argument_in_range,
    function_of_values,
    not_,      // prefix operators on the value on top
    negate,
    plus,
    binary,    // `op` applied to the two values on top
    // Only in a program's replay code (CompiledExpression::code): a binary
    // step whose right operand is the one step before it, done as one.
    binary_variable,  // `op` applied to the value on top and the variable at `text`
    binary_integer,   // ... and the literal `number.i`
    binary_float,     // ... and the literal `number.f`
    // The variable at `text`, the operand the next entry of the code holds
    // (a variable, integer or float step) and the binary operator that
    // entry's `op` names on them, done as one step that pushes the result.
    pair_variable,
    pair_integer,
    pair_float,
    // The same pair, and then `op` applied to the value on top and the
    // pair's result (S + I * 2), pushing nothing.
    binary_pair_variable,
    binary_pair_integer,
    binary_pair_float,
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
        const VariableReading* site;  // a variable's: what expr_hooks.variable_site gave for its text
        struct {
            int32_t min, max;
        } range;  // an argument's bounds
        ValueFunction function;
    } number;
};

// The short programs the replay runs without a stack of values.
enum class ReplayShape : uint8_t {
    steps,         // any other
    one,           // one step
    pair,          // one pair step (X + 1)
    applied_pair,  // a variable and a binary pair step (S + I * 2)
};

// `steps` are the steps as recorded; `code` is what the replay runs: the
// same steps, with a binary step and the operand pushed right before it
// made one.
struct CompiledExpression {
    const Step* steps;
    int count;
    int stack_needed;  // values held at once
    uint8_t* end;      // where the expression's text ended
    const Step* code;
    int code_count;
    bool ends_cleanly;  // the text ends where an expression may end (0, ',', ')', a comment, the bound)
    ReplayShape shape;
};

constexpr int MAX_EXPRESSION_STEPS = 64;
constexpr int MAX_EXPRESSION_STACK = 16;

// The remembered program for the expression at `text` evaluated up to the
// bound `limit` (null: none; see evaluate_span), or null.  The same text
// read to a different bound may be a different expression ("A" of "A = 1").
// Inline: every evaluation of the stored program starts here.
struct CompiledEntry {
    const uint8_t* text;
    const uint8_t* limit;
    unsigned generation;
    CompiledExpression program;
};
constexpr unsigned COMPILED_TABLE_SIZE = 4096;  // a power of two
extern CompiledEntry compiled_table[COMPILED_TABLE_SIZE];
inline const CompiledExpression* find_compiled_expression(const uint8_t* text, const uint8_t* limit = nullptr) {
    const CompiledEntry& e = compiled_table[position_slot(text, COMPILED_TABLE_SIZE)];
    return e.text == text && e.limit == limit && e.generation == program_generation ? &e.program : nullptr;
}
// True when an expression at `text` may be remembered.
bool may_compile_expression(const uint8_t* text);
// Remembers `count` steps for the expression at `text` read up to `limit`
// (copied; a full store drops it); `ends_cleanly` is whether the text after
// it ends it.
void remember_expression(const uint8_t* text, const uint8_t* limit, const Step* steps, int count, int stack_needed,
                         uint8_t* end, bool ends_cleanly);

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
