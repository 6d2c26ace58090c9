// The expression evaluator: operands, prefix operators and precedence
// climbing over tokenised text, plus the typed entry points every command
// uses to read its arguments.
//
// It recurses on the C++ stack (brackets, prefixes, function arguments, user
// FUNCTIONs), so every frame holds only a small Value and a few pointers, and
// nothing here touches the C++ heap: strings live in temporary blocks.
#include <cstdlib>
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/arithmetic.h"
#include "expr/expr.h"
#include "expr/expression_cache.h"
#include "memory/memory.h"

EvalRegisters regs;
ExprHooks expr_hooks;

namespace {

constexpr uint8_t VALUE_TYPES = TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER;
constexpr uint8_t NUMERIC_TYPES = TYPE_FLOAT | TYPE_INTEGER;

// The steps of the expression being evaluated for the first time at a
// position that may be remembered; null otherwise.  Every evaluation that
// comes in through the entry points (a function's arguments, a subscript, a
// FUNCTION body) puts it aside until it returns, so only the expression's
// own operands and operators are recorded.
// A built-in function whose handler's first evaluation is its whole argument
// (function_argument) has that argument recorded with the expression around
// it: open_call is the function's step while its handler has evaluated
// nothing yet (-1 otherwise), open_call_args its argument text.
struct Recorder {
    Step steps[MAX_EXPRESSION_STEPS];
    int count;
    int depth;      // values the steps so far leave
    int max_depth;
    bool too_big;
    int open_call;
    uint8_t* open_call_args;
    // Values the open call's handler has read through
    // read_function_arguments so far; -1 while it has read none that way.
    int open_values;
    // What the open call's handler gave apply_to_argument, if it did.
    ValueFunction open_function;
};
Recorder* recorder;

void record(StepKind kind, uint8_t* text, int depth_change) {
    Recorder* r = recorder;
    if (!r) return;
    r->depth += depth_change;
    if (r->depth > r->max_depth) r->max_depth = r->depth;
    if (r->count == MAX_EXPRESSION_STEPS || r->max_depth > MAX_EXPRESSION_STACK) {
        r->too_big = true;
        return;
    }
    Step& step = r->steps[r->count++];
    step.kind = kind;
    step.op = 0;
    step.quick = QuickOperator::none;
    step.text = text;
    step.number.i = 0;
    if (kind == StepKind::variable) step.number.site = expr_hooks.variable_site(text);
}
inline void record_unary(StepKind kind) {
    if (recorder) record(kind, nullptr, 0);
}
inline void record_operand(StepKind kind, uint8_t* text) {
    if (recorder) record(kind, text, 1);
}
void record_literal(const Value* v) {
    if (!recorder) return;
    record(v->type == TYPE_INTEGER ? StepKind::integer : StepKind::float_, nullptr, 1);
    if (recorder->too_big) return;
    Step& step = recorder->steps[recorder->count - 1];
    if (v->type == TYPE_INTEGER) step.number.i = v->i;
    else step.number.f = v->f;
}
void record_binary(uint8_t op) {
    if (!recorder) return;
    record(StepKind::binary, nullptr, -1);
    if (recorder->too_big) return;
    Step& step = recorder->steps[recorder->count - 1];
    step.op = op;
    step.quick = quick_operator_of(op);
}

// Sets the recorder aside for the evaluation in its scope, even when that
// evaluation ends in an error.
// A function whose handler evaluates anything else first has its argument
// evaluated (and remembered) on its own, as every such evaluation is.
struct RecorderAside {
    Recorder* saved = recorder;
    RecorderAside() {
        if (saved) saved->open_call = -1;
        recorder = nullptr;
    }
    ~RecorderAside() { recorder = saved; }
};

inline bool is_function_token(uint8_t byte) {
    const KeywordEntry* row = token_row(byte);
    return row && (row->type & KIND_FUNCTION);
}

// `end`, when not null, bounds the expression as a terminator would: it is
// where an argument of a split command ends (see Span), and an operand
// stops there even where an operator or a word follows.
uint8_t* get_operand(uint8_t* p, Value* v, uint8_t* next_op, const uint8_t* end);

// A string where a number must be: "Expected a number".
void require_number(const Value* v) {
    if (v->type == TYPE_STRING) signal_error("Expected a number");
}

void apply_not(Value* v) {
    require_number(v);
    if (v->type == TYPE_FLOAT) v->f = v->f == 0.0 ? 1.0 : 0.0;
    else v->i = v->i == 0 ? 1 : 0;
}

void apply_negation(Value* v) {
    require_number(v);
    if (v->type == TYPE_FLOAT) v->f = -v->f;  // flips the sign bit, so -0 exists
    else v->i = static_cast<int64_t>(0 - static_cast<uint64_t>(v->i));
}

// A built-in function or system value.  A function's handler reads its
// argument text where it is stored (no copy), before it evaluates anything.
// The closing bracket of the function at p, or null for a system value.
uint8_t* function_close(uint8_t* p) {
    return (token_row(*p)->type & KIND_FUNCTION) ? find_closing_bracket(p) : nullptr;
}

// The handler of the function or system value of `row` run, its result
// checked against the row's types and put in v.
inline void run_function_handler(const KeywordEntry* row, Value* v) {
    uint8_t allowed = row->type & VALUE_TYPES;
    regs.result_type = allowed;
    row->handler();
    if (!(regs.result_type & allowed)) signal_error("Internal fault (sorry)");
    v->type = regs.result_type;
    v->f = regs.result_float;
    v->i = regs.result_integer;
    v->s = regs.result_string;
}

// The block a function's argument copy once filled.  The handler reads its
// arguments where they are stored, but the block is still taken: MEMORY
// inside a function's argument and the depth at which recursion runs out of
// memory stay what they always were.  Nothing reads it, so it is not
// cleared, and it is only counted until something could tell.
inline void take_argument_block() { take_unread_block(); }

// A built-in function (its closing bracket known) or system value.
[[gnu::noinline]] uint8_t* call_function_at(uint8_t* p, uint8_t* close, Value* v) {
    const KeywordEntry* row = token_row(*p);
    if (close) {
        take_argument_block();
        regs.func_args = p + 1;
        regs.func_args_end = close;
        p = close + 1;
    } else {
        p = p + 1;
    }
    run_function_handler(row, v);
    return p;
}

// The argument of a remembered call whose handler takes its whole argument
// first: the steps before evaluated it into v; here it gets the type the
// handler asked for, as function_argument would give it, and the handler
// takes it from there.
Value ready_argument;
bool argument_ready;

[[gnu::noinline]] void call_function_of_value(uint8_t* p, uint8_t* close, uint8_t wanted, Value* v);

// The same for a handler that reads several arguments: the steps before
// left their values, from `first` up, in the order it reads them; `entries`
// is what its split counted.

[[gnu::noinline]] void call_function_of_values(uint8_t* p, uint8_t* close, uint8_t entries, Value* first);
[[gnu::noinline]] void deliver_argument(Value* v, const Step& step);
[[gnu::noinline]] void apply_value_function(Value* v, const Step& step);

uint8_t* call_recorded_function(uint8_t* p, uint8_t* close, Value* v);

uint8_t* evaluate_text(uint8_t* text, Value* v, const uint8_t* end);

// The bracket's expression belongs to the one around it: it is recorded
// with it, and no conversion applies to it.
uint8_t* bracketed(uint8_t* p, Value* v) {
    Value inner{};
    p = skip_spaces(evaluate_text(p + 1, &inner, nullptr));
    *v = inner;
    if (*p != ')') signal_error("No closing bracket");
    return p + 1;
}

// A name: a user FUNCTION call when one of that name exists and a bracket
// follows, otherwise a variable or an array element.
uint8_t* name_operand(uint8_t* p, Value* v) {
    uint8_t* end = p;
    while (is_name_char(*end)) ++end;
    if (*end == '$' || *end == '%' || *end == '!') ++end;
    record_operand(*end == '(' ? StepKind::name : StepKind::variable, p);
    if (*end == '(') {
        int routine = lookup_routine(p, ROUTINE_FUNCTION);
        if (routine >= 0) return expr_hooks.call_function(p, routine, v);
    }
    return expr_hooks.read_variable(p, v);
}

// The name step of a remembered program: a FUNCTION call or an array element
// (an element read here before knows that no FUNCTION has its name while
// the routine index is the same, and a call made here before that one has).
// Out of line, so that an element's read carries none of it.
[[gnu::noinline]] void name_step_of_call(uint8_t* p, Value* v) {
    if (expr_hooks.call_known_function(p, v)) return;
    const int routine = lookup_routine(p, ROUTINE_FUNCTION);
    if (routine >= 0) expr_hooks.call_function(p, routine, v);
    else expr_hooks.read_element(p, v, true);
}

void name_step(uint8_t* p, Value* v) {
    if (expr_hooks.read_element(p, v, false)) return;
    name_step_of_call(p, v);
}

uint8_t* string_literal(uint8_t* p, Value* v) {
    uint8_t* start = ++p;
    while (*p && *p != '"') ++p;  // the tokeniser always supplies the closing quote
    size_t length = static_cast<size_t>(p - start);
    if (length > static_cast<size_t>(MAX_STRING_LENGTH)) signal_error("String too long");
    uint8_t* block = take_string_block();  // filled up to the length, all that is read
    block[0] = static_cast<uint8_t>(length);
    std::memcpy(block + 1, start, length);
    v->s = block;
    v->type = TYPE_STRING;
    return *p ? p + 1 : p;
}

int digit_in_base(uint8_t c, int shift) {
    int d;
    if (is_digit(c)) d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return -1;
    return d < (1 << shift) ? d : -1;
}

// &H, &O and &B: bits shifted out of the top are dropped without an error.
uint8_t* based_literal(uint8_t* p, Value* v) {
    int shift;
    switch (FOLD_TABLE[p[1]]) {
        case 'h': shift = 4; break;
        case 'o': shift = 3; break;
        case 'b': shift = 1; break;
        default: signal_error("Type prefix");
    }
    p += 2;
    uint64_t value = 0;
    for (int d; (d = digit_in_base(*p, shift)) >= 0; ++p) value = (value << shift) | static_cast<uint64_t>(d);
    v->i = static_cast<int64_t>(value);
    v->type = TYPE_INTEGER;
    return p;
}

// Base-10 integer of the longest prefix of `text` that is one, taking the
// nearest 64-bit limit when the value lies outside.
int64_t decimal_integer(const char* text) {
    bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t value = 0;
    for (; is_digit(*text); ++text) {
        uint64_t d = static_cast<uint64_t>(*text - '0');
        if (value > (limit - d) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + d;
    }
    return negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
}

inline bool is_number_char(uint8_t c) {
    return is_digit(c) || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-';
}

uint8_t* decimal_literal(uint8_t* p, Value* v) {
    char text[NUMBER_LITERAL_MAX + 1];
    int n = 0;
    if (*p == '+' || *p == '-') text[n++] = static_cast<char>(*p++);
    bool is_float = false;
    while (n < NUMBER_LITERAL_MAX && is_number_char(*p)) {
        if (*p == '.' || *p == 'E' || *p == 'e') is_float = true;
        text[n++] = static_cast<char>(*p++);
    }
    // A longer literal is refused whole: its tail read as a second number
    // would let PRINT show two numbers that were never written.
    if (is_number_char(*p)) signal_error("Expression syntax");
    text[n] = 0;
    if (is_float) {
        // The interpreter never changes the C locale, so '.' is the decimal
        // point here; the text holds only digits, '.', exponent letters and
        // signs, so strtod takes the longest numeric prefix and nothing more.
        v->f = std::strtod(text, nullptr);
        v->type = TYPE_FLOAT;
    } else {
        v->i = decimal_integer(text);
        v->type = TYPE_INTEGER;
    }
    return p;
}

// The operand at p, and the operator that follows it (0 when none).
uint8_t* get_operand(uint8_t* p, Value* v, uint8_t* next_op, const uint8_t* end) {
    // A span's end is never a space, and nothing but spaces stands between
    // its last byte and what follows: reaching it is reaching a terminator.
    if (p == end) signal_error("Syntax");
    p = skip_spaces(p);
    uint8_t c = *p;
    if (c == codes.not_) {
        p = get_operand(p + 1, v, next_op, end);
        apply_not(v);
        record_unary(StepKind::not_);
        return p;
    }
    if (c == codes.minus) {
        p = get_operand(p + 1, v, next_op, end);
        apply_negation(v);
        record_unary(StepKind::negate);
        return p;
    }
    if (c == codes.plus) {
        // A leading + is a sign that leaves any numeric operand as it is.
        p = get_operand(p + 1, v, next_op, end);
        require_number(v);
        record_unary(StepKind::plus);
        return p;
    }
    const KeywordEntry* row = token_row(c);
    if (row && (row->type & (KIND_FUNCTION | KIND_NOARG_FUNCTION))) {
        uint8_t* close = function_close(p);
        if (recorder) {
            record_operand(StepKind::function, p);
            if (!recorder->too_big) recorder->steps[recorder->count - 1].number.close = close;
            p = call_recorded_function(p, close, v);
        } else {
            p = call_function_at(p, close, v);
        }
    } else if (c == '(') {
        p = bracketed(p, v);
    } else if (is_name_start(c)) {
        p = name_operand(p, v);
    } else if (c == '"') {
        record_operand(StepKind::string, p);
        p = string_literal(p, v);
    } else if (c == '&') {
        p = based_literal(p, v);
        record_literal(v);
    } else if (is_digit(c) || c == '.' || c == '+' || c == '-') {
        p = decimal_literal(p, v);
        record_literal(v);
    } else {
        signal_error("Syntax");
    }

    if (p == end) {
        *next_op = 0;
        return p;
    }
    p = skip_spaces(p);
    const KeywordEntry* op = token_row(*p);
    if (op && (op->type & KIND_OPERATOR)) {
        *next_op = *p;
        return p + 1;
    }
    *next_op = 0;
    return p;
}

void promote(Value* v, bool to_float, bool to_integer) {
    if (to_float && v->type == TYPE_INTEGER) v->f = static_cast<double>(v->i), v->type = TYPE_FLOAT;
    if (to_integer && v->type == TYPE_FLOAT) v->i = float_to_integer(v->f), v->type = TYPE_INTEGER;
}

// Promotes the operands as the operator's row asks and runs its handler;
// the result replaces `left`.
void combine_through_handler(Value* left, uint8_t op, Value* right) {
    const KeywordEntry* row = token_row(op);
    if ((left->type == TYPE_STRING) != (right->type == TYPE_STRING))
        signal_error("Incompatible types in expression");
    uint8_t type = left->type;
    if (type != TYPE_STRING) {
        uint8_t accepts = row->type & NUMERIC_TYPES;
        bool to_float = accepts == TYPE_FLOAT || (accepts == NUMERIC_TYPES && left->type != right->type);
        bool to_integer = accepts == TYPE_INTEGER;
        promote(left, to_float, to_integer);
        promote(right, to_float, to_integer);
        type = left->type;
    }
    if (!(row->type & KIND_OPERATOR) || !(row->type & type)) signal_error("Invalid operator");
    regs.left_float = left->f, regs.right_float = right->f;
    regs.left_integer = left->i, regs.right_integer = right->i;
    regs.left_string = left->s, regs.right_string = right->s;
    regs.result_type = type;
    row->handler();
    left->type = regs.result_type;
    left->f = regs.result_float;
    left->i = regs.result_integer;
    left->s = regs.result_string;
}

inline void set_integer(Value* v, int64_t n) {
    v->i = n;
    v->type = TYPE_INTEGER;
}
inline void set_float(Value* v, double x) {
    v->f = x;
    v->type = TYPE_FLOAT;
}
inline bool is_comparison(QuickOperator op) {
    return op >= QuickOperator::equal && op <= QuickOperator::greater_equal;
}

// Two integers, as every quick operator sees them once promoted: / divides
// their floats, the rest keep them integers.
inline void combine_integers(Value* left, QuickOperator op, int64_t l, int64_t r) {
    switch (op) {
        case QuickOperator::add: return set_integer(left, integer_sum(l, r));
        case QuickOperator::subtract: return set_integer(left, integer_difference(l, r));
        case QuickOperator::multiply: return set_integer(left, integer_product(l, r));
        case QuickOperator::divide:
            return set_float(left, float_quotient(static_cast<double>(l), static_cast<double>(r)));
        case QuickOperator::int_divide: return set_integer(left, integer_quotient(l, r));
        case QuickOperator::mod: return set_integer(left, integer_remainder(l, r));
        case QuickOperator::and_: return set_integer(left, l & r);
        case QuickOperator::or_: return set_integer(left, l | r);
        case QuickOperator::xor_: return set_integer(left, l ^ r);
        default: return set_integer(left, integers_compare(op, l, r) ? 1 : 0);
    }
}

// Two floats, for the operators that take floats (\, Mod, And, Or and Xor
// take integers and are not given here).
inline void combine_floats(Value* left, QuickOperator op, double l, double r) {
    switch (op) {
        case QuickOperator::add: return set_float(left, l + r);
        case QuickOperator::subtract: return set_float(left, l - r);
        case QuickOperator::multiply: return set_float(left, l * r);
        case QuickOperator::divide: return set_float(left, float_quotient(l, r));
        default: return set_integer(left, floats_compare(op, l, r) ? 1 : 0);
    }
}

inline bool takes_integers(QuickOperator op) { return op >= QuickOperator::int_divide; }
inline bool takes_floats(QuickOperator op) { return op != QuickOperator::none && !takes_integers(op); }

// Applies `op` (quick_operator_of the token `token`) to the operands: the
// operators of arithmetic.h straight on the values, with the promotions and
// the results of the handlers, and every other case through the handler.
[[gnu::always_inline]] inline void combine(Value* left, uint8_t token, QuickOperator op, Value* right) {
    // Each type is one bit: or'ed together they name a pair of one type.
    // Two floats, the usual pair, first.
    const uint8_t pair = left->type | right->type;
    if (pair == TYPE_FLOAT && takes_floats(op)) [[likely]]
        return combine_floats(left, op, left->f, right->f);
    switch (pair) {
        case TYPE_FLOAT: {
            const double l = left->f, r = right->f;
            switch (op) {
                case QuickOperator::none: break;
                case QuickOperator::add: return set_float(left, l + r);
                case QuickOperator::subtract: return set_float(left, l - r);
                case QuickOperator::multiply: return set_float(left, l * r);
                case QuickOperator::divide: return set_float(left, float_quotient(l, r));
                case QuickOperator::equal:
                case QuickOperator::not_equal:
                case QuickOperator::less:
                case QuickOperator::greater:
                case QuickOperator::less_equal:
                case QuickOperator::greater_equal:
                    return set_integer(left, floats_compare(op, l, r) ? 1 : 0);
                default: {
                    // Left before right, as promotion converts them.
                    const int64_t li = float_to_integer(l);
                    return combine_integers(left, op, li, float_to_integer(r));
                }
            }
            break;
        }
        case TYPE_INTEGER:
            if (op != QuickOperator::none) return combine_integers(left, op, left->i, right->i);
            break;
        case TYPE_FLOAT | TYPE_INTEGER: {
            if (op == QuickOperator::none) break;
            const uint8_t lt = left->type, rt = right->type;
            if (takes_integers(op)) {
                int64_t l = lt == TYPE_FLOAT ? float_to_integer(left->f) : left->i;
                int64_t r = rt == TYPE_FLOAT ? float_to_integer(right->f) : right->i;
                return combine_integers(left, op, l, r);
            }
            double l = lt == TYPE_FLOAT ? left->f : static_cast<double>(left->i);
            double r = rt == TYPE_FLOAT ? right->f : static_cast<double>(right->i);
            return combine_floats(left, op, l, r);
        }
        case TYPE_STRING:
            if (op == QuickOperator::add) {
                left->s = joined_strings(left->s, right->s);
                return;
            }
            if (is_comparison(op)) return set_integer(left, comparison_holds(op, compare_strings(left->s, right->s)) ? 1 : 0);
            break;
        default: break;
    }
    combine_through_handler(left, token, right);
}

// combine with a literal on the right: a float on the left, the usual
// case (C + 1, X < 1000), first, as the promotion would take them.
[[gnu::always_inline]] inline void combine_with_integer(Value* left, uint8_t token, QuickOperator op, int64_t r) {
    if (left->type == TYPE_FLOAT && takes_floats(op)) [[likely]]
        return combine_floats(left, op, left->f, static_cast<double>(r));
    Value right;
    right.i = r;
    right.type = TYPE_INTEGER;
    combine(left, token, op, &right);
}
[[gnu::always_inline]] inline void combine_with_float(Value* left, uint8_t token, QuickOperator op, double r) {
    if (left->type == TYPE_FLOAT && takes_floats(op)) [[likely]] return combine_floats(left, op, left->f, r);
    Value right;
    right.f = r;
    right.type = TYPE_FLOAT;
    combine(left, token, op, &right);
}

// Precedence climbing: operators that bind tighter than `*op` (a smaller
// number) are applied to the right operand first; equal ones group left.
uint8_t* apply_operator(uint8_t* p, Value* left, uint8_t* op, const uint8_t* end) {
    Value right{};
    uint8_t next;
    p = get_operand(p, &right, &next, end);
    while (next && token_row(next)->precedence < token_row(*op)->precedence)
        p = apply_operator(p, &right, &next, end);
    combine(left, *op, quick_operator_of(*op), &right);
    record_binary(*op);
    *op = next;
    return p;
}

uint8_t* evaluate_text(uint8_t* text, Value* v, const uint8_t* end) {
    uint8_t op;
    uint8_t* p = get_operand(text, v, &op, end);
    while (op) p = apply_operator(p, v, &op, end);
    return p;
}

// Ends a recording however its evaluation ends, an error included: no
// recording is under way where one starts (see evaluate_expression).
struct RecordingScope {
    explicit RecordingScope(Recorder* r) { recorder = r; }
    ~RecordingScope() { recorder = nullptr; }
};

// What every entry point does with the value: the type asked for in
// `wanted` (0: any), and the expression's end, unless it may stop early.
inline void deliver(Value& got, uint8_t wanted, Value& v) {
    // The usual case: the type asked for, or any.
    if (wanted == got.type || wanted == 0) [[likely]] {
        v = got;
        return;
    }
    // Then a comparison's truth asked for as a float (DO WHILE X < 1000).
    if (wanted == TYPE_FLOAT && got.type == TYPE_INTEGER) {
        got.f = static_cast<double>(got.i);
        v = got;
        return;
    }
    if ((wanted & NUMERIC_TYPES) && got.type == TYPE_STRING) signal_error("Expected a number");
    if ((wanted & TYPE_STRING) && (got.type & NUMERIC_TYPES)) signal_error("Expected a string");
    if ((wanted & TYPE_FLOAT) && got.type == TYPE_INTEGER) got.f = static_cast<double>(got.i);
    if ((wanted & TYPE_INTEGER) && got.type == TYPE_FLOAT) got.i = float_to_integer(got.f);
    v = got;
}
inline bool ends_expression(uint8_t* p, const uint8_t* end) {
    if (p == end) return true;
    p = skip_spaces(p);
    return *p == 0 || *p == ',' || *p == ')' || *p == '\'';
}
inline void check_expression_end(uint8_t* p, const uint8_t* end) {
    if (!ends_expression(p, end)) signal_error("Expression syntax");
}

// The first successful evaluation at a position is kept as its steps.
uint8_t* evaluate_recording(uint8_t* text, Value* v, const uint8_t* end) {
    Recorder r;
    r.count = r.depth = r.max_depth = 0;
    r.too_big = false;
    r.open_call = -1;
    r.open_call_args = nullptr;
    r.open_values = -1;
    r.open_function = nullptr;
    uint8_t* p;
    {
        RecordingScope scope(&r);
        p = evaluate_text(text, v, end);
    }
    if (!r.too_big && r.depth == 1)
        remember_expression(text, end, r.steps, r.count, r.max_depth, p, ends_expression(p, end));
    return p;
}

// A variable step whose reading does not hold: the variable table looks it
// up (and makes it, or refuses it) as reading the text would.
// Its look-up may evaluate (a subscript after a space), so the program's
// steps are kept while it runs.
[[gnu::noinline]] void read_variable_slowly(const Step& step, Value* v) {
    *v = Value{};
    compiled_expression_started();
    expr_hooks.read_variable_at(step.text, step.number.site, v);
    compiled_expression_ended();
}
[[gnu::always_inline]] inline void read_variable_step(const Step& step, unsigned variables, Value* v) {
    if (reading_holds(*step.number.site, step.text, variables)) [[likely]]
        load_reading(*step.number.site, v);
    else
        read_variable_slowly(step, v);
}


// A pair step (and the operand after it) into v.
template <StepKind kind>
[[gnu::always_inline]] inline void apply_pair(const Step* step, unsigned variables, Value* v) {
    const Step& operand = step[1];
    read_variable_step(*step, variables, v);
    switch (kind) {
        case StepKind::pair_variable: {
            Value right;
            read_variable_step(operand, *expr_hooks.variable_generation, &right);
            return combine(v, operand.op, operand.quick, &right);
        }
        case StepKind::pair_integer: return combine_with_integer(v, operand.op, operand.quick, operand.number.i);
        default: return combine_with_float(v, operand.op, operand.quick, operand.number.f);
    }
}

// Does what the steps recorded did, in their order.
// The value goes to `result` as deliver gives it, with the type that
// result.type asks for.
[[gnu::noinline]] uint8_t* replay_steps(const CompiledExpression& program, Value& result) {
    // Read first: an evaluation a step starts may remember an expression
    // over this program's entry.  The steps that may start one (a name, a
    // built-in, a variable's slow look-up) say so around it, and the steps
    // stay put while it runs.
    uint8_t* const end = program.end;
    const uint8_t wanted = result.type;
    const unsigned* const variables = expr_hooks.variable_generation;
    // Every step that pushes a value sets its type and the slot the type
    // names; the other slots of a value mean nothing.
    Value stack[MAX_EXPRESSION_STACK];
    Value* top = stack - 1;
    for (const Step *step = program.code, *last = step + program.code_count; step < last; ++step) {
        switch (step->kind) {
            case StepKind::integer:
                ++top;
                top->i = step->number.i;
                top->type = TYPE_INTEGER;
                break;
            case StepKind::float_:
                ++top;
                top->f = step->number.f;
                top->type = TYPE_FLOAT;
                break;
            case StepKind::string:
                *++top = Value{};
                string_literal(step->text, top);
                break;
            case StepKind::variable:
                read_variable_step(*step, *variables, ++top);
                break;
            case StepKind::name:
                *++top = Value{};
                compiled_expression_started();
                name_step(step->text, top);
                compiled_expression_ended();
                break;
            case StepKind::function:
                *++top = Value{};
                compiled_expression_started();
                call_function_at(step->text, step->number.close, top);
                compiled_expression_ended();
                break;
            case StepKind::argument_block: take_argument_block(); break;
            case StepKind::unread_argument_block: take_unread_block(); break;
            case StepKind::function_of_value:
                compiled_expression_started();
                call_function_of_value(step->text, step->number.close, step->op, top);
                compiled_expression_ended();
                break;
            case StepKind::value_function: apply_value_function(top, *step); break;
            // Conversions and checks that have nothing to do are seen here.
            case StepKind::argument_value:
                if (top->type != step->op) deliver_argument(top, *step);
                break;
            case StepKind::argument_in_range:
                if (top->type != TYPE_INTEGER || top->i < step->number.range.min || top->i > step->number.range.max)
                    deliver_argument(top, *step);
                break;
            case StepKind::function_of_values:
                top -= (step->op + 1) / 2 - 1;
                call_function_of_values(step->text, step->number.close, step->op, top);
                break;
            case StepKind::not_: apply_not(top); break;
            case StepKind::negate: apply_negation(top); break;
            case StepKind::plus: require_number(top); break;
            case StepKind::binary:
                combine(top - 1, step->op, step->quick, top);
                --top;
                break;
            case StepKind::binary_variable: {
                Value right;
                read_variable_step(*step, *variables, &right);
                combine(top, step->op, step->quick, &right);
                break;
            }
            case StepKind::binary_integer: combine_with_integer(top, step->op, step->quick, step->number.i); break;
            case StepKind::binary_float: combine_with_float(top, step->op, step->quick, step->number.f); break;
            case StepKind::pair_variable:
                apply_pair<StepKind::pair_variable>(step++, *variables, ++top);  // and its operand
                break;
            case StepKind::pair_integer:
                apply_pair<StepKind::pair_integer>(step++, *variables, ++top);
                break;
            case StepKind::pair_float:
                apply_pair<StepKind::pair_float>(step++, *variables, ++top);
                break;
            case StepKind::binary_pair_variable: {
                Value right;
                apply_pair<StepKind::pair_variable>(step, *variables, &right);
                combine(top, step->op, step->quick, &right);
                ++step;
                break;
            }
            case StepKind::binary_pair_integer: {
                Value right;
                apply_pair<StepKind::pair_integer>(step, *variables, &right);
                combine(top, step->op, step->quick, &right);
                ++step;
                break;
            }
            case StepKind::binary_pair_float: {
                Value right;
                apply_pair<StepKind::pair_float>(step, *variables, &right);
                combine(top, step->op, step->quick, &right);
                ++step;
                break;
            }
            default: __builtin_unreachable();  // the code holds no other kind
        }
    }
    deliver(stack[0], wanted, result);
    return end;
}

// A variable, a binary operator and a variable or a literal (X + 1, I <= N)
// needs no stack.
[[gnu::noinline]] uint8_t* replay_pair(const CompiledExpression& program, Value& result) {
    Value v;
    const unsigned variables = *expr_hooks.variable_generation;
    switch (program.code[0].kind) {
        case StepKind::pair_variable: apply_pair<StepKind::pair_variable>(program.code, variables, &v); break;
        case StepKind::pair_integer: apply_pair<StepKind::pair_integer>(program.code, variables, &v); break;
        default: apply_pair<StepKind::pair_float>(program.code, variables, &v); break;
    }
    deliver(v, result.type, result);
    return program.end;
}

// Nor does a variable and such a pair applied to it (S + I * 2).
[[gnu::noinline]] uint8_t* replay_applied_pair(const CompiledExpression& program, Value& result) {
    const Step* const pair = program.code + 1;
    Value v, right;
    read_variable_step(program.code[0], *expr_hooks.variable_generation, &v);
    const unsigned variables = *expr_hooks.variable_generation;
    switch (pair->kind) {
        case StepKind::binary_pair_variable: apply_pair<StepKind::pair_variable>(pair, variables, &right); break;
        case StepKind::binary_pair_integer: apply_pair<StepKind::pair_integer>(pair, variables, &right); break;
        default: apply_pair<StepKind::pair_float>(pair, variables, &right); break;
    }
    combine(&v, pair->op, pair->quick, &right);
    deliver(v, result.type, result);
    return program.end;
}

// Nor does one step (a lone variable, array element, function call or
// literal: a subscript, an argument, a condition).  What it needs is read
// out first, since an evaluation it starts may remember an expression over
// this program's entry.
[[gnu::noinline]] uint8_t* replay_one(const CompiledExpression& program, Value& result) {
    const Step& step = program.steps[0];
    uint8_t* const text = step.text;
    uint8_t* const end = program.end;
    Value got;
    switch (step.kind) {
        case StepKind::variable: read_variable_step(step, *expr_hooks.variable_generation, &got); break;
        case StepKind::name:
            got = Value{};
            name_step(text, &got);
            break;
        case StepKind::function:
            got = Value{};
            call_function_at(text, step.number.close, &got);
            break;
        case StepKind::string: string_literal(text, &got); break;
        case StepKind::integer:
            got.i = step.number.i;
            got.type = TYPE_INTEGER;
            break;
        case StepKind::float_:
            got.f = step.number.f;
            got.type = TYPE_FLOAT;
            break;
        default: return replay_steps(program, result);
    }
    deliver(got, result.type, result);
    return end;
}

// An expression of the stored program evaluated before, run from its
// steps, its value delivered into `result` (see deliver).  Each way has its
// own frame, so that the choice costs none.
inline uint8_t* replay(const CompiledExpression& program, Value& result) {
    switch (program.shape) {
        case ReplayShape::one: return replay_one(program, result);
        case ReplayShape::pair: return replay_pair(program, result);
        case ReplayShape::applied_pair: return replay_applied_pair(program, result);
        default: return replay_steps(program, result);
    }
}

// A built-in function met while recording.  When its handler's first
// evaluation is its whole argument (function_argument), that argument's
// steps follow the function's step, which becomes the taking of the
// argument block; a step after them runs the handler on their value.  The
// replay then does what the call did, in its order: the block, the
// argument, its conversion, the handler.
uint8_t* call_recorded_function(uint8_t* p, uint8_t* close, Value* v) {
    Recorder* r = recorder;
    const int step = close && !r->too_big ? r->count - 1 : -1;
    const int outer_call = r->open_call;
    uint8_t* const outer_args = r->open_call_args;
    const int outer_values = r->open_values;
    const ValueFunction outer_function = r->open_function;
    r->open_call = step;
    r->open_call_args = p + 1;
    r->open_values = -1;
    r->open_function = nullptr;
    uint8_t* after = call_function_at(p, close, v);
    const int values = r->open_values;
    const ValueFunction function = r->open_function;
    r->open_call = outer_call;
    r->open_call_args = outer_args;
    r->open_values = outer_values;
    r->open_function = outer_function;
    if (step >= 0 && r->steps[step].kind == StepKind::argument_block && values >= 0) {
        // Its handler read each argument once, as a remembered call hands
        // them over; anything else is not remembered.
        const uint8_t entries = r->steps[step].op;
        if (values != (entries + 1) / 2) {
            r->too_big = true;
            return after;
        }
        record(StepKind::function_of_values, p, -values);
        if (!r->too_big) {
            Step& call = r->steps[r->count - 1];
            call.number.close = close;
            call.op = entries;
        }
    } else if (step >= 0 && r->steps[step].kind == StepKind::argument_block) {
        const uint8_t wanted = r->steps[step].op;
        // The argument's value becomes the result.
        record(function ? StepKind::value_function : StepKind::function_of_value, p, -1);
        if (!r->too_big) {
            Step& call = r->steps[r->count - 1];
            if (function) call.number.function = function;
            else call.number.close = close;
            call.op = wanted;
            if (!(wanted & TYPE_STRING) && !(v->type & TYPE_STRING))
                r->steps[step].kind = StepKind::unread_argument_block;
        }
    }
    return after;
}

void call_function_of_value(uint8_t* p, uint8_t* close, uint8_t wanted, Value* v) {
    const KeywordEntry* row = token_row(*p);
    deliver(*v, wanted, ready_argument);
    regs.func_args = p + 1;
    regs.func_args_end = close;
    argument_ready = true;
    run_function_handler(row, v);
    argument_ready = false;
}

void call_function_of_values(uint8_t* p, uint8_t* close, uint8_t entries, Value* first) {
    const KeywordEntry* row = token_row(*p);
    regs.func_args = p + 1;
    regs.func_args_end = close;
    ready_function_values = first;
    ready_function_entries = entries;
    run_function_handler(row, first);
}

// Nothing reads the argument text of a value function, nor the registers a
// handler would have left.
void apply_value_function(Value* v, const Step& step) {
    // A value of the type asked for (or of any, for 0) is left as it is.
    if (step.op && v->type != step.op) deliver(*v, step.op, *v);
    step.number.function(v);
}

// The conversion, and the range check, a handler's argument got when it
// was read.
int32_t in_range(int64_t value, int32_t min, int32_t max);

void deliver_argument(Value* v, const Step& step) {
    deliver(*v, step.op, *v);
    if (step.kind == StepKind::argument_in_range) in_range(v->i, step.number.range.min, step.number.range.max);
}

// An expression of the stored program evaluated before, run from its
// steps.  Whether its text ends where an expression may end was found when
// it was remembered; when it does not, the error comes where it came then.
inline uint8_t* run_remembered(const CompiledExpression& program, const uint8_t* end, Value& result,
                               bool stop_early) {
    uint8_t* p = replay(program, result);
    if (!stop_early && !program.ends_cleanly) check_expression_end(p, end);
    return p;
}

uint8_t* evaluate_unrecorded(uint8_t* text, const uint8_t* end, Value& result, bool stop_early) {
    if (may_compile_expression(text))
        if (const CompiledExpression* program = find_compiled_expression(text, end))
            return run_remembered(*program, end, result, stop_early);
    Value v{};
    uint8_t* p = may_compile_expression(text) ? evaluate_recording(text, &v, end) : evaluate_text(text, &v, end);
    deliver(v, result.type, result);
    if (!stop_early) check_expression_end(p, end);
    return p;
}

uint8_t* apply_operators_unrecorded(uint8_t* text, double* f, int64_t* i, CountedString** s, uint8_t* type) {
    Value v{*f, *i, *s, *type};
    uint8_t* p = skip_spaces(text);
    const KeywordEntry* row = token_row(*p);
    if (!row || !(row->type & KIND_OPERATOR)) signal_error("Syntax");
    uint8_t op = *p++;
    while (op) p = apply_operator(p, &v, &op, nullptr);
    *f = v.f, *i = v.i, *s = v.s, *type = v.type;
    return p;
}

}  // namespace

// An evaluation starts with no recording under way.  One that starts inside
// a recording (a FUNCTION's statements, a subscript) sets it aside for its
// time, out of line; the usual one has nothing to set aside, and so no object
// whose destructor must run when an error unwinds, and so no cleanup code on
// the usual path.
namespace {
[[gnu::noinline]] uint8_t* evaluate_set_aside(uint8_t* text, const uint8_t* end, Value& v, bool stop_early) {
    RecorderAside aside;
    return evaluate_unrecorded(text, end, v, stop_early);
}

// The usual case first: straight to the steps.  Only stored text is
// remembered, so finding the text says it is stored.  Always inlined, so that
// get_float (conditions and loop tests) has it in place too.
[[gnu::always_inline]] inline uint8_t* evaluate_to_end(uint8_t* text, const uint8_t* end, Value& v,
                                                       bool stop_early) {
    if (recorder) return evaluate_set_aside(text, end, v, stop_early);
    if (const CompiledExpression* program = find_compiled_expression(text, end)) [[likely]]
        return run_remembered(*program, end, v, stop_early);
    return evaluate_unrecorded(text, end, v, stop_early);
}
}  // namespace

uint8_t* evaluate_expression(uint8_t* text, Value& v, bool stop_early) {
    return evaluate_to_end(text, nullptr, v, stop_early);
}

uint8_t* evaluate_span(Span span, Value& v, bool stop_early) {
    return evaluate_to_end(span.start, span.end, v, stop_early);
}

uint8_t* apply_operators_to(uint8_t* text, Value& v) {
    if (recorder) {
        RecorderAside aside;
        return apply_operators_unrecorded(text, &v.f, &v.i, &v.s, &v.type);
    }
    return apply_operators_unrecorded(text, &v.f, &v.i, &v.s, &v.type);
}

void apply_binary_operator(Value& left, uint8_t op, Value& right, bool through_handler) {
    if (through_handler) combine_through_handler(&left, op, &right);
    else combine(&left, op, quick_operator_of(op), &right);
}

void apply_binary_operator(Value& left, uint8_t op, QuickOperator quick, Value& right) {
    combine(&left, op, quick, &right);
}

// The fixed value evaluate_value hands out; valid until the next evaluation.
static Value evaluated;

void* evaluate_value(uint8_t* text, uint8_t* type) {
    evaluated.type = *type;
    evaluate_expression(text, evaluated, false);
    *type = evaluated.type;
    if (*type & TYPE_INTEGER) return &evaluated.i;
    if (*type & TYPE_FLOAT) return &evaluated.f;
    if (*type & TYPE_STRING) return evaluated.s;
    signal_error("Internal fault (sorry)");
}

namespace {
// A whole expression with one type requested; the slot of that type holds it.
// Every way of evaluating delivers a whole value into v: only the type
// asked for goes in.
Value evaluate_as(uint8_t* text, uint8_t type) {
    Value v;
    v.type = type;
    evaluate_expression(text, v, false);
    return v;
}
Value evaluate_as(Span span, uint8_t type) {
    Value v;
    v.type = type;
    evaluate_span(span, v, false);
    return v;
}
int32_t in_range(int64_t value, int32_t min, int32_t max) {
    if (value < min || value > max) signal_error("% is invalid (valid is % to %)", value, min, max);
    return static_cast<int32_t>(value);
}
char* zstring_of(CountedString* s) {
    uint8_t* block = alloc_temp_string();
    copy_counted_string(block, s);
    to_zstring(block);
    return reinterpret_cast<char*>(block);
}
}  // namespace

// Conditions and loop tests come this way, with evaluate_expression's body
// in place.
double get_float(uint8_t* text) {
    Value v;
    v.type = TYPE_FLOAT;
    evaluate_to_end(text, nullptr, v, false);
    return v.f;
}

int64_t get_integer(uint8_t* text) { return evaluate_as(text, TYPE_INTEGER).i; }

int32_t get_integer_in_range(uint8_t* text, int32_t min, int32_t max) { return in_range(get_integer(text), min, max); }

CountedString* get_string(uint8_t* text) { return evaluate_as(text, TYPE_STRING).s; }

char* get_zstring(uint8_t* text) { return zstring_of(get_string(text)); }

double get_float(Span span) { return evaluate_as(span, TYPE_FLOAT).f; }

int64_t get_integer(Span span) { return evaluate_as(span, TYPE_INTEGER).i; }

int32_t get_integer_in_range(Span span, int32_t min, int32_t max) { return in_range(get_integer(span), min, max); }

CountedString* get_string(Span span) { return evaluate_as(span, TYPE_STRING).s; }

char* get_zstring(Span span) { return zstring_of(get_string(span)); }

Value function_argument(uint8_t wanted) {
    if (argument_ready) {
        argument_ready = false;
        return ready_argument;
    }
    Recorder* r = recorder;
    if (r && r->open_call >= 0 && r->open_call_args == regs.func_args) {
        // Recorded with the expression around the call (see
        // call_recorded_function), evaluated as evaluate_expression would.
        const int step = r->open_call;
        r->open_call = -1;
        Value got{}, v;
        uint8_t* p = evaluate_text(regs.func_args, &got, nullptr);
        deliver(got, wanted, v);
        check_expression_end(p, nullptr);
        r->steps[step].kind = StepKind::argument_block;
        r->steps[step].op = wanted;
        return v;
    }
    Value v{0, 0, nullptr, wanted};
    evaluate_expression(regs.func_args, v, false);
    return v;
}

const Value* ready_function_values;
int ready_function_entries;

namespace {
constexpr int MAX_RECORDED_ENTRIES = 9;  // five arguments
}

void read_function_arguments_of_text(FunctionArguments& a, int max_entries) {
    a.ready = nullptr;
    split_function_spans(a.list, max_entries);
    a.count = a.list.count;
    Recorder* r = recorder;
    // A long list (Max, Min) would outgrow the replay's stack: its
    // arguments are evaluated and remembered on their own.
    a.recorded = r && r->open_call >= 0 && r->open_call_args == regs.func_args && a.count <= MAX_RECORDED_ENTRIES;
    if (!a.recorded) return;
    // Recorded with the expression around the call (see
    // call_recorded_function), each argument as the handler reads it.
    Step& call = r->steps[r->open_call];
    call.kind = StepKind::argument_block;
    call.op = static_cast<uint8_t>(a.count);
    r->open_call = -1;
    r->open_values = 0;
}

namespace {
// An argument of a call being recorded, evaluated as evaluate_span would,
// its steps and conversion recorded after those of the arguments before it.
Value recorded_argument(Span span, uint8_t wanted, StepKind kind, int32_t min, int32_t max) {
    Recorder* r = recorder;
    const int values = r->open_values;
    Value got{}, v;
    uint8_t* p = evaluate_text(span.start, &got, span.end);
    deliver(got, wanted, v);
    check_expression_end(p, span.end);
    if (kind == StepKind::argument_in_range) in_range(v.i, min, max);
    record(kind, nullptr, 0);
    if (!r->too_big) {
        Step& step = r->steps[r->count - 1];
        step.op = wanted;
        step.number.range = {min, max};
    }
    r->open_values = values + 1;
    return v;
}
}  // namespace

CountedString* string_argument_of_text(FunctionArguments& a, int entry) {
    if (a.recorded) return recorded_argument(a.list.entry[entry], TYPE_STRING, StepKind::argument_value, 0, 0).s;
    return get_string(a.list.entry[entry]);
}

Value argument_of_text(FunctionArguments& a, int entry, uint8_t type) {
    if (a.recorded) return recorded_argument(a.list.entry[entry], type, StepKind::argument_value, 0, 0);
    Value v{0, 0, nullptr, type};
    evaluate_span(a.list.entry[entry], v, false);
    return v;
}

int32_t integer_argument_of_text(FunctionArguments& a, int entry, int32_t min, int32_t max) {
    if (a.recorded)
        return static_cast<int32_t>(
            recorded_argument(a.list.entry[entry], TYPE_INTEGER, StepKind::argument_in_range, min, max).i);
    return get_integer_in_range(a.list.entry[entry], min, max);
}

void apply_to_argument(uint8_t type, ValueFunction f) {
    Value v = function_argument(type);
    // Read with the expression around the call or not, the call being
    // recorded is this handler's (every evaluation of another sets the
    // recorder aside).
    if (Recorder* r = recorder) r->open_function = f;
    f(&v);
    regs.result_type = v.type;
    regs.result_float = v.f;
    regs.result_integer = v.i;
    regs.result_string = v.s;
}

int32_t integer_in_range(int64_t value, int32_t min, int32_t max) { return in_range(value, min, max); }

// The usual case, a value handed over by a remembered call, first.
double float_function_argument() {
    if (argument_ready) {
        argument_ready = false;
        return ready_argument.f;
    }
    return function_argument(TYPE_FLOAT).f;
}

int64_t integer_function_argument() {
    if (argument_ready) {
        argument_ready = false;
        return ready_argument.i;
    }
    return function_argument(TYPE_INTEGER).i;
}

int32_t function_argument_in_range(int32_t min, int32_t max) { return in_range(integer_function_argument(), min, max); }

CountedString* string_function_argument() { return function_argument(TYPE_STRING).s; }

char* zstring_function_argument() { return zstring_of(string_function_argument()); }

// Halves round away from zero.  The bounds are tested before the addition so
// that a NaN fails too and the truncating conversion is always defined.
int64_t float_to_integer(double x) {
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) signal_error("Number too large");
    return static_cast<int64_t>(x >= 0 ? x + 0.5 : x - 0.5);
}

void number_too_large() { signal_error("Number too large"); }

uint8_t* matching_bracket(uint8_t* p) {
    int depth = 0;
    bool in_quotes = false;
    for (; *p; ++p) {
        uint8_t c = *p;
        if (c == '"') in_quotes = !in_quotes;
        else if (!in_quotes && c == ')') --depth;
        else if (!in_quotes && (c == '(' || is_function_token(c))) ++depth;
        if (depth == 0) return p;
    }
    return nullptr;
}

uint8_t* find_closing_bracket(uint8_t* p) {
    uint8_t* close = matching_bracket(p);
    if (!close) signal_error("Expected closing bracket");
    return close;
}

