// User SUBs and FUNCTIONs: binding arguments to parameters, by reference when
// the argument is a plain variable and by value otherwise, and running the
// body one call level deeper.  A SUB body runs in the caller's statement
// loop; a FUNCTION body in a loop of its own, inside the caller's expression.
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"
#include "memory/memory.h"
#include "platform/platform.h"
#include "vars/vars.h"

namespace {

constexpr int MAX_LIST_ENTRIES = 50;
constexpr uint8_t VALUE_TYPES = TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER;

// An argument as the first pass leaves it.
struct Argument {
    bool present;
    bool by_reference;
    bool whole_array; // written with "()"; an element is a plain variable
    int variable;     // entry of a by-reference argument
    void* storage;    // its storage
    uint8_t type;
    double f;
    int64_t i;
    uint8_t* s;
    uint8_t* text;
};

uint8_t* skip_name(uint8_t* p) {
    while (is_name_char(*p)) ++p;
    return p;
}

// A bracketed list ends at its ")"; an unbracketed one at the statement's end.
void split_list(ArgumentList& list, uint8_t* text) {
    text = skip_spaces(text);
    split_into(list, text, MAX_LIST_ENTRIES, *text == '(' ? "(," : ",");
    if (list.count % 2 == 0 && list.count > 0) signal_error("Argument list");
}

// The type word after AS: INTEGER, FLOAT or STRING.
uint8_t type_word(uint8_t* text) {
    if (match_word(text, "INTEGER")) return TYPE_INTEGER;
    if (match_word(text, "FLOAT")) return TYPE_FLOAT;
    if (match_word(text, "STRING")) return TYPE_STRING;
    signal_error("Variable type");
}

// A plain variable (with subscripts or "()") that is not a FUNCTION call.
bool is_variable_reference(uint8_t* text) {
    if (!is_name_start(*text)) return false;
    uint8_t* end = skip_spaces(skip_variable_reference(text));
    if (*end != 0) return false;
    bool bracket = std::strchr(reinterpret_cast<char*>(text), '(') != nullptr;
    return !(bracket && lookup_routine(text, ROUTINE_FUNCTION) >= 0);
}

bool names_whole_array(uint8_t* text) {
    uint8_t* p = skip_name(text);
    if (is_suffix(*p)) ++p;
    p = skip_spaces(p);
    return *p == '(' && *skip_spaces(p + 1) == ')';
}

void evaluate_argument(Argument& a) {
    Value v{0, 0, nullptr, 0};
    evaluate_expression(a.text, v, false);
    a.type = v.type;
    a.f = v.f;
    a.i = v.i;
    if (a.type == TYPE_STRING) {
        a.s = alloc_temp_string();
        copy_counted_string(a.s, v.s);
    }
}

void take_argument(Argument& a, uint8_t* text) {
    a = Argument{};
    a.text = skip_spaces(text);
    if (*a.text == 0) return;
    a.present = true;
    if (is_variable_reference(a.text)) {
        const FoundVariable found = locate_variable(a.text, LOOKUP_WHOLE_ARRAY, 0);
        void* storage = found.value;
        const VariableEntry& v = VariableTable[found.entry];
        if (!(v.type & VAR_CONSTANT)) {
            a.by_reference = true;
            a.whole_array = names_whole_array(a.text);
            a.variable = found.entry;
            a.storage = storage;
            a.type = v.type & VALUE_TYPES;
            return;
        }
    }
    evaluate_argument(a);
}

// Reads a by-reference argument's current value, to pass it by value.
void read_value(Argument& a) {
    if (a.type == TYPE_INTEGER) a.i = *static_cast<int64_t*>(a.storage);
    else if (a.type == TYPE_FLOAT) a.f = *static_cast<double*>(a.storage);
    a.by_reference = false;
}

void store_value(VariableEntry& p, void* storage, Argument& a) {
    uint8_t type = p.type & VALUE_TYPES;
    if ((type == TYPE_STRING) != (a.type == TYPE_STRING)) signal_error("Incompatible type: $", reinterpret_cast<char*>(a.text));
    if (type == TYPE_STRING) {
        if (a.s[0] > p.max_length) signal_error("String too long");
        copy_counted_string(static_cast<uint8_t*>(storage), a.s);
    } else if (type == TYPE_FLOAT) {
        *static_cast<double*>(storage) = a.type == TYPE_FLOAT ? a.f : static_cast<double>(a.i);
    } else {
        *static_cast<int64_t*>(storage) = a.type == TYPE_INTEGER ? a.i : float_to_integer(a.f);
    }
}

void bind_reference(VariableEntry& p, const Argument& a) {
    const VariableEntry& v = VariableTable[a.variable];
    if (p.type & VAR_REFERENCE) {
        // an array parameter: it takes the argument's dimensions
    } else if ((p.type & VALUE_TYPES) == TYPE_STRING) {
        heap_free(p.value.storage);
    }
    if (a.whole_array) std::memcpy(p.bounds, v.bounds, sizeof p.bounds);
    p.max_length = v.max_length;
    p.type |= VAR_REFERENCE;
    p.value.storage = static_cast<uint8_t*>(a.storage);
}

// Creates one parameter at the new level and gives it its argument.
void bind_parameter(uint8_t* text, Argument* a) {
    uint8_t explicit_type = 0;
    uint8_t* name_end = skip_name(skip_spaces(text));
    if (is_suffix(*name_end)) ++name_end;
    uint8_t* as = nullptr;
    for (uint8_t* p = name_end; *p; ++p)
        if (*p == codes.as) as = p;
    if (as) {
        explicit_type = type_word(as + 1) | VAR_TYPED;
        *as = 0;
    }
    uint8_t* bracket = skip_spaces(name_end);
    bool array = *bracket == '(';
    if (array && *skip_spaces(bracket + 1) != ')') signal_error("Argument list");

    const FoundVariable found = locate_variable(text, LOOKUP_DECLARE | LOOKUP_LOCAL | LOOKUP_WHOLE_ARRAY, explicit_type);
    void* storage = found.value;
    VariableEntry& p = VariableTable[found.entry];
    if (!a || !a->present) {
        if (array) signal_error("Expected an array");
        return;
    }
    if (array) {
        if (!a->by_reference || !a->whole_array) signal_error("Expected an array");
        if ((p.type & VALUE_TYPES) != a->type) signal_error("Incompatible type: $", reinterpret_cast<char*>(a->text));
        bind_reference(p, *a);
        return;
    }
    if (a->by_reference && (p.type & VALUE_TYPES) != a->type) {
        if ((p.type & VALUE_TYPES) == TYPE_STRING || a->type == TYPE_STRING)
            signal_error("Incompatible type: $", reinterpret_cast<char*>(a->text));
        read_value(*a);
    }
    if (a->by_reference) bind_reference(p, *a);
    else store_value(p, storage, *a);
}

struct Definition {
    uint8_t* name;       // in the definition
    uint8_t* name_end;   // after the name and any suffix
    uint8_t* statement;  // the Sub or Function code
};

// Steps 1 to 4 of a call: the definition's name against the caller's.  The
// definition's line is named while the definition is read, the caller's
// while the caller's name is.
Definition read_definition(bool function, uint8_t* caller_name, int routine, uint8_t* result_type) {
    Definition d;
    d.statement = SubFunIndex[routine];
    uint8_t* definition_line = SubFunLine[routine];
    d.name = skip_spaces(d.statement + 1);
    d.name_end = skip_name(d.name);
    if (is_suffix(*d.name_end)) {
        if (!function)
            signal_error_at(definition_line, "Type specification is invalid: @", static_cast<char>(*d.name_end));
        ++d.name_end;
    }
    if (function && *d.name_end != '(') signal_error_at(definition_line, "Function definition");

    uint8_t* caller_end = skip_name(caller_name);
    if (is_suffix(*caller_end)) {
        if (!function) signal_error("Type specification");
        ++caller_end;
    }
    if (FOLD_TABLE[caller_end[-1]] != FOLD_TABLE[d.name_end[-1]]) signal_error("Inconsistent type suffix");

    *result_type = 0;
    if (function) {
        // The definition's line is named only where an error may come, so
        // that a call's usual path holds no object with a destructor.
        if (is_suffix(d.name_end[-1])) *result_type = suffix_type(d.name_end[-1]);
        uint8_t* close = matching_bracket(d.name_end);
        if (!close) {
            NamingLine header(definition_line);
            find_closing_bracket(d.name_end);
        }
        uint8_t* after = skip_spaces(close + 1);
        if (*after == codes.as) {
            NamingLine header(definition_line);
            *result_type = type_word(after + 1) | VAR_TYPED;
        }
    }
    return d;
}

// Pass one at the caller's level, the call's own `level`, then pass two.
void bind_arguments(uint8_t* caller_args, uint8_t* parameters, int level) {
    static_assert(sizeof(Argument) < 128);
    ArgumentList args, params;
    split_list(args, caller_args);
    split_list(params, parameters);
    if (args.count > params.count) signal_error("Argument list");
    Argument given[MAX_LIST_ENTRIES / 2];
    int n = (args.count + 1) / 2;
    for (int k = 0; k < n; ++k) take_argument(given[k], args.entry[2 * k]);
    calls.depth = level;
    routine_level = level;
    for (int k = 0; 2 * k < params.count; ++k) bind_parameter(params.entry[2 * k], k < n ? &given[k] : nullptr);
    release_temp();
}

// The frame just pushed keeps the caller's routine name for the return, so
// the called name is taken only now; a call that fails before its frame is
// pushed leaves the caller's name untouched.
void enter_routine(const Definition& d) {
    size_t len = static_cast<size_t>(d.name_end - d.name);
    if (len > sizeof calls.routine - 1) len = sizeof calls.routine - 1;
    std::memcpy(calls.routine, d.name, len);
    calls.routine[len] = 0;
}

uint8_t* arguments_of(uint8_t* caller_name) {
    uint8_t* p = skip_name(caller_name);
    if (is_suffix(*p)) ++p;
    return p;
}

// Counts a FUNCTION body's statement loop for as long as it is on the C++
// stack.  When an unwind leaves it, every statement loop the unwind passes
// puts the count and the body number back as they were when that loop
// began (run_statements), and a FUNCTION runs only from a statement.  No object with a destructor does the counting: in the
// browser build every call made while one lives is a round trip through
// JavaScript.
void run_body(uint8_t* statements) {
    const uint32_t outer_body = current_body;
    ++calls.function_bodies;
    current_body = next_body_number();
    run_statements(statements);
    --calls.function_bodies;
    current_body = outer_body;
}

}  // namespace


// The reset that came before emptied the return stack under any FUNCTION
// still running, so their loops cannot go on: they are unwound, and the
// outermost statement loop starts the program.
void start_program() {
    if (calls.function_bodies > 0) throw RestartUnwind{};
    if (!program_is_empty()) go_to(ProgramMemory);
}

void call_user_sub(uint8_t* statement, int routine) {
    uint8_t result_type;
    Definition d = read_definition(false, statement, routine, &result_type);
    int caller_depth = calls.depth;
    push_return_frame(running.next, "Too many SUB and FUN");
    int level = calls.depth;
    enter_routine(d);
    calls.depth = caller_depth;  // the first pass reads the arguments at the caller's level
    bind_arguments(arguments_of(statement), d.name_end, level);
    set_running_line(SubFunLine[routine]);
    go_to(statement_end(d.statement));
}

uint8_t* call_user_function(uint8_t* name, int routine, double* f, int64_t* i, uint8_t** s, uint8_t* type) {
    if (calls.function_bodies >= PLATFORM_FUNCTION_NESTING) signal_error("Not enough memory");
    uint8_t* caller_line = running.line;
    uint8_t result_type;
    Definition d = read_definition(true, name, routine, &result_type);
    int caller_depth = calls.depth;
    push_return_frame(nullptr, "Too many SUB and FUN");
    int level = calls.depth;
    enter_routine(d);
    calls.depth = caller_depth;
    uint8_t* args = arguments_of(name);
    bind_arguments(args, d.name_end, level);

    // The result variable is named like the function and outlives the call in
    // a block of the caller's level when it is a string.
    // A name too long for a variable still has more than 32 characters when
    // cut to the buffer, so the look-up reports it.
    uint8_t result_name[40];
    size_t len = static_cast<size_t>(d.name_end - d.name);
    if (len > sizeof result_name - 1) len = sizeof result_name - 1;
    std::memcpy(result_name, d.name, len);
    result_name[len] = 0;
    const int result = locate_variable(result_name, LOOKUP_DECLARE | LOOKUP_LOCAL | LOOKUP_NO_NAME_CHECK, result_type).entry;
    VariableEntry& r = VariableTable[result];
    if ((r.type & VALUE_TYPES) == TYPE_STRING) {
        heap_free(r.value.storage);
        r.value.storage = alloc_temp(256, caller_depth);
        r.type |= VAR_REFERENCE;
        r.max_length = MAX_STRING_LENGTH;
    }
    const VariableEntry result_entry = r;

    set_running_line(SubFunLine[routine]);
    const RunningPosition caller = running;
    run_body(statement_end(d.statement));
    resume_statement(caller);

    // The body may have ERASEd its own result: the value is then the new
    // variable's, zero or the empty string, never what took the entry over.
    const VariableEntry& v = VariableTable[result];
    static uint8_t empty_string[1];
    bool intact = v.type != 0 && v.level == calls.depth && std::strncmp(v.name, result_entry.name, MAX_NAME_LENGTH) == 0;
    *type = result_entry.type & VALUE_TYPES;
    if (*type == TYPE_STRING) *s = intact ? v.value.storage : empty_string;
    else if (*type == TYPE_INTEGER) *i = intact ? v.value.i : 0;
    else *f = intact ? v.value.f : 0.0;
    leave_call_level();
    pop_return_frame();
    set_running_line(caller_line);
    return find_closing_bracket(args) + 1;
}

// Definitions do not nest: the body ends at the first END SUB, END FUNCTION
// or definition met, and only the right END is a match.
static BlockRole definition_role(const uint8_t* p) {
    const uint8_t c = *p;
    const bool ends = c == codes.cmd_sub || c == codes.cmd_function || c == codes.cmd_end_sub || c == codes.cmd_end_function;
    return ends ? BlockRole::ends : BlockRole::other;
}

// A definition met in the flow of the program is skipped with its body.
void cmd_sub() {
    const bool is_sub = running.command == codes.cmd_sub;
    const BlockEnd end = find_block_end(running.next, running.line, definition_role, "No matching END declaration");
    if (*end.statement != (is_sub ? codes.cmd_end_sub : codes.cmd_end_function))
        signal_error_at(end.line, "No matching END declaration");
    go_to_line(end.line, statement_end(end.statement));
}

void cmd_function() { cmd_sub(); }
