// Expressions: values, the registers shared with operator and function
// handlers, the evaluator's entry points, argument splitting and the
// conversion of numbers to and from text.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/keywords.h"  // TYPE_FLOAT, TYPE_STRING, TYPE_INTEGER
#include "core/tokens.h"    // TOKEN_BUFFER_SIZE

// A string value: a length byte (0..255) and that many bytes, no terminator.
constexpr int MAX_STRING_LENGTH = 255;
using CountedString = uint8_t;  // points at the length byte

// A value: its type (TYPE_FLOAT, TYPE_INTEGER or TYPE_STRING) and the
// payload that type names; the other slots mean nothing.
struct Value {
    double f;
    int64_t i;
    CountedString* s;
    uint8_t type;
};

// What the evaluator needs from the layers above it, installed by app: the
// value of the variable or array element named at `text` (returns the
// position after the reference); the value of a name of the stored program
// right before a bracket, an array element, once the caller found that no
// FUNCTION has the name (`no_function`), or else only when what the element
// remembers shows that none has while the routine index is the same (false,
// having done nothing, when it does not); and the call of the user FUNCTION
// of index entry `routine` named at `name` (returns the position after its
// argument list, with running.line the caller's again).
struct VariableReading;
struct ExprHooks {
    uint8_t* (*read_variable)(uint8_t* text, Value* v);
    bool (*read_element)(uint8_t* text, Value* v, bool no_function);
    uint8_t* (*call_function)(uint8_t* name, int routine, Value* v);
    // read_variable with what variable_site(text) gave, which is the same
    // for a text every time: a remembered variable keeps it, so that its
    // reading need not find it again.
    const VariableReading* (*variable_site)(const uint8_t* text);
    uint8_t* (*read_variable_at)(uint8_t* text, const VariableReading* site, Value* v);
    // call_function for a name of the stored program whose FUNCTION call was
    // made there before, while it still names that FUNCTION; null, having
    // done nothing, otherwise.
    uint8_t* (*call_known_function)(uint8_t* name, Value* v);
    // The variable table's generation (see VariableReading, in
    // expression_cache.h).
    const unsigned* variable_generation;
};
extern ExprHooks expr_hooks;

// The slots operators and functions read and write; handlers take no
// parameters, so they read their inputs before evaluating anything else.
struct EvalRegisters {
    // A function's argument text where it is stored: from the byte after the
    // function's code up to its closing bracket.  Evaluating it in place
    // stops at that bracket; split_function_spans cuts it at commas.
    uint8_t* func_args;
    uint8_t* func_args_end;
    uint8_t result_type;
    double result_float;
    int64_t result_integer;
    CountedString* result_string;
    double left_float, right_float;
    int64_t left_integer, right_integer;
    CountedString* left_string;
    CountedString* right_string;
};
extern EvalRegisters regs;

constexpr int NUMBER_LITERAL_MAX = 20;

// A piece of statement text where it stands: the bytes from `start` up to
// `end`, which is not part of it.  An argument span of split_spans ends
// after its last byte that is not a space, so the byte at `end` is a space,
// a delimiter or whatever ended the split.  Nothing writes into a span: a
// handler that needs zero-terminated text copies it (copy_span).
struct Span {
    uint8_t* start;
    uint8_t* end;
    bool empty() const { return start == end; }
    int length() const { return static_cast<int>(end - start); }
    // The first byte, 0 for an empty span (as a copy's terminator would be).
    uint8_t first() const { return start == end ? 0 : *start; }
    // True when the span is that one delimiter byte.
    bool is(uint8_t delimiter) const { return end - start == 1 && *start == delimiter; }
};
// Copies the span's bytes into `out` (room for `size`, terminator included;
// longer text is cut) and terminates them.
void copy_span(Span span, uint8_t* out, size_t size);

// Evaluates the expression at `text` into `v`.  v.type carries the requested
// type set in (0: any) and the value's type out; a number asked for as the
// other number type is converted, in its slot of that type.  Without
// `stop_early` the expression must end at 0, ',', ')' or a comment
// ("Expression syntax"); returns the position where it ended.
uint8_t* evaluate_expression(uint8_t* text, Value& v, bool stop_early);
// Evaluates into fixed slots; returns the integer slot, the float slot or the
// counted string, by the type reported in `type`.
void* evaluate_value(uint8_t* text, uint8_t* type);
double get_float(uint8_t* text);
int64_t get_integer(uint8_t* text);
int32_t get_integer_in_range(uint8_t* text, int32_t min, int32_t max);
CountedString* get_string(uint8_t* text);
char* get_zstring(uint8_t* text);  // in a fresh temporary block
// The expression in `span`, which ends at span.end as it would at a
// terminator: an operator or a word after it (the = of FOR I = 1, TO, AS,
// THEN) is not read.  Without `stop_early` it must end there or at a byte
// evaluate_expression accepts; returns where it ended (span.end when it got
// there).  An expression of the stored program is remembered by its start
// and its end.
uint8_t* evaluate_span(Span span, Value& v, bool stop_early);
double get_float(Span span);
int64_t get_integer(Span span);
int32_t get_integer_in_range(Span span, int32_t min, int32_t max);
CountedString* get_string(Span span);
char* get_zstring(Span span);  // in a fresh temporary block

// A built-in function's whole argument list (regs.func_args) as one
// expression of the type asked for (0: any), as evaluate_expression gives it.
// A handler that reads its argument this way must do so before anything
// else: a remembered call then evaluates the argument with the expression
// around it and hands the handler its value.
Value function_argument(uint8_t type);
double float_function_argument();
int64_t integer_function_argument();
int32_t function_argument_in_range(int32_t min, int32_t max);
CountedString* string_function_argument();
char* zstring_function_argument();  // in a fresh temporary block

// A function of its one argument's value: finds in *v the argument as
// function_argument(type) gives it and leaves the result there (its type
// and the slot of that type), raising the function's errors.  A handler
// that is one passes it here as the first thing it does; a remembered call
// then runs it on the value without the handler.
using ValueFunction = void (*)(Value* v);
void apply_to_argument(uint8_t type, ValueFunction f);
// The bounds check of the *_in_range readers, for a value function.
int32_t integer_in_range(int64_t value, int32_t min, int32_t max);

// Round half away from zero; "Number too large" outside the target range.
int64_t float_to_integer(double x);
[[noreturn]] void number_too_large();
// Every float subscript goes through this one, so it is inline (always: the
// array reads that need it are large enough that it would not be).  The
// bounds are tested before the addition so that a NaN fails too and the
// truncating conversion is always defined.
[[gnu::always_inline]] inline int32_t float_to_int32(double x) {
    if (!(x > -2147483648.5 && x < 2147483647.5)) number_too_large();
    return static_cast<int32_t>(x >= 0 ? x + 0.5 : x - 0.5);
}

// The one bracket matcher.  p is at '(' or a function token (whose name
// ends in its bracket); quoted text is skipped and every function token opens
// a bracket of its own.  matching_bracket returns the matching ')', or null
// when the text ends first; find_closing_bracket raises "Expected closing
// bracket" then.
uint8_t* matching_bracket(uint8_t* p);
uint8_t* find_closing_bracket(uint8_t* p);

// Counted-string helpers.
void to_counted_string(uint8_t* buffer);  // in place; "String too long" beyond 255
void to_zstring(uint8_t* buffer);         // in place
void copy_counted_string(CountedString* dst, const CountedString* src);
void append_counted_string(CountedString* dst, const CountedString* src);  // caller checks length

// Argument splitting: `text` cut at the delimiter bytes into entries that
// alternate argument, delimiter, argument..., as spans of the text itself
// (nothing is copied, so each argument keeps its one position in program
// memory).  A delimiter entry is its one byte (Span::is); an argument left
// out is an empty span at the delimiter after it; an argument never begins
// or ends with a space.  Brackets and quoted text are never cut, and the
// byte after Then or Else (a command code) is no delimiter.  A set beginning
// with '(' asks for bracketed mode: the text must begin with '(' and the
// split ends at its ')'.  The split also stops at `end` when one is given,
// and always at the statement's end or a comment.  More than `max_entries`
// entries is "Syntax".
constexpr int MAX_ARGUMENT_ENTRIES = 100;  // the longest list any command accepts
struct SpanList {
    Span entry[MAX_ARGUMENT_ENTRIES];
    int count;
};
// At most `max_entries` (<= 100) into the list.
void split_spans(SpanList& list, uint8_t* text, int max_entries, const char* delimiters,
                 const uint8_t* end = nullptr);
// The same into `entries` (room for `max_entries`); returns the count.
int split_spans(uint8_t* text, int max_entries, Span* entries, const char* delimiters, const uint8_t* end = nullptr);
// A built-in function's argument list (regs.func_args) cut at its commas.
// Read before anything is evaluated: a nested call changes regs.
void split_function_spans(SpanList& list, int max_entries);

// A built-in function's several arguments, each read in the handler's order
// with its type and bounds.  A handler that reads them this way must read
// its arguments before anything else, each once: a remembered call then
// evaluates them with the expression around it, in that order, with those
// conversions, and hands the handler their values.  `count` is the number
// of entries (arguments and the commas between them) of the split.
struct FunctionArguments {
    SpanList list;        // the split, when the arguments are read from the text
    const Value* ready;   // a remembered call's values, in the order they are read
    int count;
    bool recorded;        // read with the expression around the call
};
// What a remembered call hands its handler (null when it hands nothing),
// taken by the handler's read_function_arguments.
extern const Value* ready_function_values;
extern int ready_function_entries;
void read_function_arguments_of_text(FunctionArguments& a, int max_entries);
CountedString* string_argument_of_text(FunctionArguments& a, int entry);
int32_t integer_argument_of_text(FunctionArguments& a, int entry, int32_t min, int32_t max);
Value argument_of_text(FunctionArguments& a, int entry, uint8_t type);
inline void read_function_arguments(FunctionArguments& a, int max_entries) {
    a.ready = ready_function_values;
    if (!a.ready) return read_function_arguments_of_text(a, max_entries);
    ready_function_values = nullptr;
    a.count = ready_function_entries;
}
inline CountedString* string_argument(FunctionArguments& a, int entry) {
    if (a.ready) return (a.ready++)->s;
    return string_argument_of_text(a, entry);
}
inline int32_t integer_argument_in_range(FunctionArguments& a, int entry, int32_t min, int32_t max) {
    if (a.ready) return static_cast<int32_t>((a.ready++)->i);
    return integer_argument_of_text(a, entry, min, max);
}
// An argument as function_argument(type) would give it (0: any type).
inline Value typed_argument(FunctionArguments& a, int entry, uint8_t type) {
    if (a.ready) return *a.ready++;
    return argument_of_text(a, entry, type);
}

// Continues an expression whose left operand is already known: `text` is at
// an operator token, which is applied with the rest of the text under the
// usual precedence.  SELECT CASE's comparisons ("Case Is > A + 1") use it.
// `v` holds the left operand and receives the result.  Returns the position
// where the expression ended.
uint8_t* apply_operators_to(uint8_t* text, Value& v);

// Binary operators: operands in regs, result in regs (see the operators'
// own file).  `compare_operands` gives -1, 0 or 1 for the operand type in
// regs.result_type; strings compare bytewise, the shorter first on a tie.
int compare_operands();
int compare_strings(const CountedString* a, const CountedString* b);

// One binary operator (its token `op`) applied to two values, the result in
// `left`, as an expression applies it.  Numbers, and strings where the
// operator takes strings, are computed on the spot; everything else goes
// through the operator's handler after the promotions its row asks for.
// With `through_handler` every case takes the handler's way (both ways give
// the same results and errors).
void apply_binary_operator(Value& left, uint8_t op, Value& right, bool through_handler = false);
// The same the short way with the operator's quick form known already
// (quick_operator_of(op), remembered with a subscript of an array element).
enum class QuickOperator : uint8_t;
void apply_binary_operator(Value& left, uint8_t op, QuickOperator quick, Value& right);

// Number formatting.
constexpr int AUTO_DECIMALS = 999;
void integer_to_text(char* out, int64_t value, int base);
void format_integer(char* out, int64_t value, int8_t fill, int width, int base);
void format_float(char* out, double x, int width, int decimals, char fill);
// In fixed form a value beyond the 64-bit range keeps all its integer digits
// (up to 309), so such a text can outgrow 256 bytes; the automatic form never
// does (it switches to exponent form from 1000000 up).

// Val's reading of text: "&H", "&O" or "&B" digits give an integer; otherwise
// the longer of the decimal integer and the decimal float prefix wins (the
// integer on a tie).  Returns TYPE_INTEGER (value in *i) or TYPE_FLOAT (*f).
uint8_t text_to_number(const char* text, double* f, int64_t* i);

// The result setters of every function handler.  A string result is a
// fresh temporary block; more than 255 bytes is "String too long", except
// that return_text_upto keeps the first `max` bytes.
inline void return_integer(int64_t n) {
    regs.result_integer = n;
    regs.result_type = TYPE_INTEGER;
}
inline void return_float(double x) {
    regs.result_float = x;
    regs.result_type = TYPE_FLOAT;
}
inline void return_string(CountedString* s) {
    regs.result_string = s;
    regs.result_type = TYPE_STRING;
}
// A result string of `length` bytes for the caller to fill in.
uint8_t* new_result_string(int length);
void return_chars(const uint8_t* chars, int length);
void return_text(const char* text);
void return_text_upto(const char* text, size_t max);

// Handlers: the number conversions and the operators (operands and result in
// regs).
void fn_str_s(); void fn_hex_s(); void fn_oct_s(); void fn_bin_s(); void fn_val();
void op_power(); void op_multiply(); void op_divide(); void op_int_divide(); void op_mod();
void op_add(); void op_subtract(); void op_not(); void op_shift_left(); void op_shift_right();
void op_not_equal(); void op_greater_equal(); void op_less_equal(); void op_less();
void op_greater(); void op_equal(); void op_and(); void op_or(); void op_xor();
