// The variable table: 500 fixed 64-byte entries, the one look-up routine that
// finds or creates variables and array elements, and the OPTION settings that
// govern naming and typing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/engine.h"  // calls.depth
#include "core/errors.h"
#include "core/keywords.h"  // TYPE_FLOAT, TYPE_STRING, TYPE_INTEGER
#include "core/options.h"
#include "expr/expr.h"      // Value

constexpr int MAX_VARIABLES = 500;

// A name's type suffix: "$" string, "%" integer, "!" float; 0 for any other byte.
inline uint8_t suffix_type(uint8_t c) {
    return c == '$' ? TYPE_STRING : c == '%' ? TYPE_INTEGER : c == '!' ? TYPE_FLOAT : 0;
}
inline bool is_suffix(uint8_t c) { return suffix_type(c) != 0; }
constexpr size_t VARIABLE_ENTRY_SIZE = 64;
constexpr int MAX_NAME_LENGTH = 32;
constexpr int MAX_DIMENSIONS = 7;
// A STATIC's hidden global is named by the routine's name, this byte and the
// variable's name.  No statement text holds it (the tokeniser makes every
// control character a space), so no name can contain it, and no typed name,
// nor another routine's STATIC, can equal a hidden one.  The look-up reads
// it as part of a name; the whole name keeps the 32-character limit.
constexpr uint8_t HIDDEN_NAME_SEPARATOR = 0x1F;

// Flags kept with the type bits in an entry's type byte.
constexpr uint8_t VAR_REFERENCE = 0x08;  // value points at another variable's storage
constexpr uint8_t VAR_TYPED = 0x10;      // type given by AS or CONST
constexpr uint8_t VAR_CONSTANT = 0x20;

struct VariableEntry {
    char name[MAX_NAME_LENGTH];  // capitals, no suffix; zero-terminated when shorter
    uint8_t type;                // 0: free entry
    uint8_t level;               // 0 global, else the calls.depth that made it
    int16_t bounds[8];           // upper bounds; first 0 ends; -1 first: bounds from the argument
    uint8_t max_length;          // strings: 1..255
    uint8_t pad_;
    uint32_t body;               // the FUNCTION body run it was made in (current_body); 0 outside any
    union {
        double f;
        int64_t i;
        uint8_t* storage;
    } value;
};
static_assert(sizeof(VariableEntry) == VARIABLE_ENTRY_SIZE);

extern VariableEntry VariableTable[MAX_VARIABLES];
extern int variable_count;
// Changes whenever an entry is made, given back or unlinked, so what a
// look-up found at a position stays good while it is unchanged.
extern unsigned variable_generation;

// Look-up options.
constexpr unsigned LOOKUP_MUST_EXIST = 0x01;
constexpr unsigned LOOKUP_FIND_ONLY = 0x02;
constexpr unsigned LOOKUP_DECLARE = 0x04;
constexpr unsigned LOOKUP_LOCAL = 0x08;
constexpr unsigned LOOKUP_WHOLE_ARRAY = 0x10;
constexpr unsigned LOOKUP_NO_NAME_CHECK = 0x20;

// The OPTION settings the look-up follows are `option` (core/options.h).

// What locate_variable found: the address of the value (scalar value field,
// array element, counted string or whole-array storage; null with
// LOOKUP_FIND_ONLY when there is no such variable, and for a whole-array
// parameter just made) and the entry that holds it (-1 when none).
struct FoundVariable {
    void* value;
    int entry;
};
// Finds or creates the variable referenced at `text`.  `explicit_type` is
// the type bits plus VAR_TYPED / VAR_CONSTANT, or 0.  The entry index stays
// valid while no variable is made or released; evaluating anything may do
// both.
FoundVariable locate_variable(uint8_t* text, unsigned options, uint8_t explicit_type);
// locate_variable(text, 0, 0) for an array element of the stored program
// looked up at `text` before; {null, -1}, having done nothing, otherwise.
FoundVariable locate_known_element(uint8_t* text);
// A plain name as the look-up reads it (capitals, its hash, the suffix's
// type), for a caller that makes variables of that name again and again: a
// routine's parameters and result.
struct VariableName {
    char name[MAX_NAME_LENGTH + 1];  // zero-filled past the name
    int length;
    unsigned hash;
    uint8_t suffix;
};
// Reads the name (and suffix) at `text`, spaces before it skipped; returns
// where it ends, or null where the look-up would refuse it.
uint8_t* read_variable_name(uint8_t* text, VariableName& name);
// What locate_variable does with LOOKUP_DECLARE | LOOKUP_LOCAL (and
// `options`) for a text holding the name alone, or with `whole_array` the
// name and "()", followed by nothing: every check, message and effect of
// that look-up, without the reading.
FoundVariable declare_named_local(const VariableName& name, bool whole_array, unsigned options, uint8_t explicit_type);
// A known call has just made its routine's first `count` locals into the
// empty `level`, in the order every call of that routine makes them, and
// `stamp` (never 0) names that routine's form: while nothing of the level is
// freed or moved, the remembered look-ups of its body find those locals by
// their order alone.  Does nothing when the level holds anything else.
void mark_level_made_by(int level, uint32_t stamp, int count);
// Forgets every stamp a level or a remembered look-up carries.
void forget_level_forms();
// Releases level L and deeper; 0 releases everything and resets the state
// (CLEAR).  Inside a FUNCTION body, 0 only unlinks: see erase_variable.
void release_variables(int level);
// Releases the variables of levels 1..through and moves the levels above
// down by `through`: the prompt lets go of calls nothing can return to.
void release_variable_levels_through(int through);
// ERASE of entry `index`: loops on it end and references to it become
// variables of their own at once.  Inside a FUNCTION body the entry is only
// unlinked (its name is gone, its entry and storage stay) until the
// outermost statement ends and release_erased_variables gives them back, so
// a statement that found it before calling the FUNCTION never writes or
// reads into what another variable has taken since.
void erase_variable(int index);
// Gives back what ERASE and CLEAR unlinked, once no FUNCTION body runs; the
// statement loop calls it after a statement while the flag is set.
extern bool erased_variables_waiting;
void release_erased_variables();
// Each run of a FUNCTION body is numbered (flow sets current_body around the
// body, 0 when none runs).  A variable made during the innermost body's run
// cannot be held by a statement outside it, so ERASE or CLEAR in that body
// gives it back at once: a FUNCTION may DIM and ERASE in a loop.
extern uint32_t current_body;
uint32_t next_body_number();

// The one element-size formula: a string element is its length byte and
// max_length characters, a number 8 bytes.
inline size_t element_size_for(uint8_t type, int max_length) { return (type & TYPE_STRING) ? max_length + 1u : 8u; }
inline size_t element_size(const VariableEntry& e) { return element_size_for(e.type, e.max_length); }

// What a plain look-up of a scalar named in the stored program found, for a
// statement that remembers its variable: while the table, the call level and
// OPTION DEFAULT are as they were, the look-up would find the same entry and
// pass the same checks, so the entry is used without reading the name.
struct ScalarTarget {
    unsigned variables;  // variable_generation when found
    int depth;
    uint8_t default_type;
    int entry;           // -1: nothing remembered
};
// The entry found is a scalar (an array element's entry has bounds).
inline bool is_scalar_entry(int entry) { return entry >= 0 && VariableTable[entry].bounds[0] == 0; }
inline ScalarTarget scalar_target_of(int entry) {
    return {variable_generation, calls.depth, option.default_type, entry};
}
inline bool scalar_target_current(const ScalarTarget& t) {
    return t.variables == variable_generation && t.depth == calls.depth && t.default_type == option.default_type &&
           t.entry >= 0;
}
// Where the look-up would point: the value field, or the storage of a string
// or of a by-reference parameter.
inline void* scalar_target_value(const ScalarTarget& t) {
    VariableEntry& e = VariableTable[t.entry];
    return (e.type & (TYPE_STRING | VAR_REFERENCE)) ? static_cast<void*>(e.value.storage) : static_cast<void*>(&e.value);
}

// The value of the variable or array element named at `text` (created as
// locate_variable does); returns the position after the reference.
uint8_t* read_variable(uint8_t* text, Value* v);
// read_variable with where the reading of `text` is remembered, which is
// variable_site(text) whenever it is asked.
const VariableReading* variable_site(const uint8_t* text);
uint8_t* read_variable_at(uint8_t* text, const VariableReading* site, Value* v);
// read_variable for a name of the stored program right before a bracket,
// without the reference's end, which the remembered steps know (see
// ExprHooks::read_element).
bool read_element(uint8_t* text, Value* v, bool no_function);

// Puts the table and the naming settings back as RUN finds them.
void reset_variables();

// Assignment into a variable locate_variable found: "Cannot change a
// constant" when it is one.
inline void refuse_constant(const FoundVariable& found) {
    if (VariableTable[found.entry].type & VAR_CONSTANT) signal_error("Cannot change a constant");
}
// Copies `length` bytes into the counted string at `target`; "String too
// long" when they exceed `max_length`.  The source may overlap the target.
void store_string(uint8_t* target, const uint8_t* chars, int length, int max_length);

// The one store by type: a value into a variable's storage of that type
// (TYPE_STRING: max_length bytes at most, else "String too long").
inline void store_typed_value(void* target, uint8_t type, int max_length, const Value& v) {
    if (type == TYPE_STRING) store_string(static_cast<uint8_t*>(target), v.s + 1, v.s[0], max_length);
    else if (type == TYPE_INTEGER) *static_cast<int64_t*>(target) = v.i;
    else *static_cast<double*>(target) = v.f;
}
// Evaluates the expression at `text` as `type` (the evaluator converts
// between the number types, a float to an integer rounding half away from
// zero) and stores it; returns where the expression ended.
inline uint8_t* evaluate_into(uint8_t* text, void* target, uint8_t type, int max_length) {
    Value v{0, 0, nullptr, type};
    uint8_t* end = evaluate_expression(text, v, false);
    store_typed_value(target, type, max_length, v);
    return end;
}

// Told the bytes of a variable ERASE gives back, so that FOR loops counting
// with them end (the loops are flow's); installed by app, may be null.
extern void (*variable_storage_erased)(const void* begin, const void* end);

// Handlers: the declarations and OPTION, which sets the naming and typing
// rules above (and the listing's letter case and the TAB width).
void cmd_dim();
void cmd_local();
void cmd_static();
void cmd_const();
void cmd_erase();
void cmd_option();

// End of a variable reference at `text`: name, suffix, spaces and one
// bracketed list, with the length rules of the naming scheme.
uint8_t* skip_variable_reference(uint8_t* text);
