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
#include "expr/expression_cache.h"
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
    uint8_t* text;    // where it stands in the caller's text
    int length;       // its bytes there
};

// The argument as the user wrote it, for a message.
char* shown_text(const Argument& a) {
    static char copy[TOKEN_BUFFER_SIZE + 1];
    std::memcpy(copy, a.text, static_cast<size_t>(a.length));
    copy[a.length] = 0;
    return copy;
}

uint8_t* skip_name(uint8_t* p) {
    while (is_name_char(*p)) ++p;
    return p;
}

// A bracketed list ends at its ")"; an unbracketed one at the statement's end.
void split_list(SpanList& list, uint8_t* text) {
    text = skip_spaces(text);
    split_spans(list, text, MAX_LIST_ENTRIES, *text == '(' ? "(," : ",");
    if (list.count % 2 == 0 && list.count > 0) signal_error("Argument list");
}

// The type word after AS: INTEGER, FLOAT or STRING.
uint8_t type_word(uint8_t* text) {
    if (match_word(text, "INTEGER")) return TYPE_INTEGER;
    if (match_word(text, "FLOAT")) return TYPE_FLOAT;
    if (match_word(text, "STRING")) return TYPE_STRING;
    signal_error("Variable type");
}

bool has_bracket(const uint8_t* text, int length) { return std::memchr(text, '(', static_cast<size_t>(length)); }

// A plain variable (with subscripts or "()") that is not a FUNCTION call,
// and nothing else up to the argument's end.
bool is_variable_reference(Span argument) {
    uint8_t* text = argument.start;
    if (!is_name_start(argument.first())) return false;
    uint8_t* end = skip_variable_reference(text);
    while (end < argument.end && *end == ' ') ++end;
    if (end != argument.end) return false;
    return !(has_bracket(text, argument.length()) && lookup_routine(text, ROUTINE_FUNCTION) >= 0);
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

// By reference when it is a variable that is not a constant; `options` are
// the look-up's.
void take_reference_or_value(Argument& a, bool reference, unsigned options) {
    if (reference) {
        const FoundVariable found = locate_variable(a.text, options, 0);
        void* storage = found.value;
        const VariableEntry& v = VariableTable[found.entry];
        if (!(v.type & VAR_CONSTANT)) {
            a.by_reference = true;
            a.variable = found.entry;
            a.storage = storage;
            a.type = v.type & VALUE_TYPES;
            return;
        }
        a.whole_array = false;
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
    if ((type == TYPE_STRING) != (a.type == TYPE_STRING)) signal_error("Incompatible type: $", shown_text(a));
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

// Gives the parameter just made its argument.
void give_argument(const FoundVariable& found, bool array, Argument* a) {
    void* storage = found.value;
    VariableEntry& p = VariableTable[found.entry];
    if (!a || !a->present) {
        if (array) signal_error("Expected an array");
        return;
    }
    if (array) {
        if (!a->by_reference || !a->whole_array) signal_error("Expected an array");
        if ((p.type & VALUE_TYPES) != a->type) signal_error("Incompatible type: $", shown_text(*a));
        bind_reference(p, *a);
        return;
    }
    if (a->by_reference && (p.type & VALUE_TYPES) != a->type) {
        if ((p.type & VALUE_TYPES) == TYPE_STRING || a->type == TYPE_STRING)
            signal_error("Incompatible type: $", shown_text(*a));
        read_value(*a);
    }
    if (a->by_reference) bind_reference(p, *a);
    else store_value(p, storage, *a);
}

// A call's first pass and its parameters, as the first call of a routine
// from a position of the stored program read them: later calls from there
// need not split or read the texts again.  Kept while the program and the
// routine index are the same; a routine or a call with more than this
// many of them, or a parameter written in a form the fast path does not
// take (a LENGTH, a bracket after spaces), always goes the long way.
constexpr int MAX_KNOWN = 8;

struct Parameter {
    VariableName name;
    uint8_t explicit_type;
    bool array;
};

struct RoutineForm {
    const uint8_t* statement;  // the Sub or Function code
    unsigned program;
    unsigned index;
    uint8_t* name;             // in the definition
    uint8_t* name_end;         // after the name and any suffix
    char routine_name[sizeof calls.routine];  // as enter_routine leaves it, zero-filled
    uint8_t result_type;
    uint8_t* body;             // where its statements begin
    bool result_known;         // `result` holds the result variable's name
    VariableName result;
    int parameter_count;
    Parameter parameters[MAX_KNOWN];
    // Names what its calls make, in their order, at each learning: a level
    // its known call made is marked with it (mark_level_made_by).
    uint32_t stamp;
};
// One per index entry, so that a form is rewritten only by a call of its
// own routine, with what it holds already.
RoutineForm routine_forms[MAX_ROUTINES];

RoutineForm& form_slot(int routine) { return routine_forms[routine]; }

const RoutineForm* known_form(int routine) {
    const RoutineForm& f = form_slot(routine);
    if (f.statement == SubFunIndex[routine] && f.program == program_generation && f.index == routine_index_generation)
        return &f;
    return nullptr;
}

enum class Given : uint8_t { absent, value, reference };

struct GivenArgument {
    uint8_t* at;  // where it is stored
    uint16_t length;
    Given kind;
    bool whole_array;
};

struct CallSite {
    const uint8_t* text;  // the caller's name
    unsigned program;
    unsigned index;
    int routine;
    uint8_t* after;  // after a FUNCTION's argument list
    int count;
    GivenArgument given[MAX_KNOWN];
};
constexpr unsigned CALL_SITES = 256;  // a power of two
CallSite call_sites[CALL_SITES];

const CallSite* known_call(const uint8_t* name, int routine) {
    if (!in_program_memory(name)) return nullptr;
    const CallSite& c = call_sites[position_slot(name, CALL_SITES)];
    if (c.text == name && c.routine == routine && c.program == program_generation && c.index == routine_index_generation &&
        known_form(routine))
        return &c;
    return nullptr;
}

// What the long way learns while it binds, kept only when the whole first
// pass and every parameter went through.
struct Learning {
    bool usable;
    CallSite site;
    RoutineForm form;
};

// A learnt argument is evaluated from its start with no end bound
// (bind_known_arguments), which stops where the argument ends only when what
// follows it ends an expression: a comma, the list's bracket, a comment or
// the statement's end, as a split of a call's list always leaves.
bool ends_where_it_stands(const Argument& a) {
    const uint8_t c = *skip_spaces(a.text + a.length);
    return c == 0 || c == ',' || c == ')' || c == '\'';
}

void learn_argument(Learning& l, int k, const Argument& a, bool reference) {
    if (k >= MAX_KNOWN || !ends_where_it_stands(a)) {
        l.usable = false;
        return;
    }
    auto& g = l.site.given[k];
    g.at = a.text;
    g.length = static_cast<uint16_t>(a.length);
    g.whole_array = a.present && reference && names_whole_array(a.text);
    g.kind = !a.present ? Given::absent : reference ? Given::reference : Given::value;
}

// The parameter's text as the look-up will read it (AS already cut off):
// the name alone, or the name and "()", and nothing after.
void learn_parameter(Learning& l, int k, uint8_t* text, uint8_t explicit_type, bool array) {
    if (k >= MAX_KNOWN) {
        l.usable = false;
        return;
    }
    Parameter& p = l.form.parameters[k];
    uint8_t* end = read_variable_name(text, p.name);
    bool whole = false;
    if (end && *end == '(' && *skip_spaces(end + 1) == ')') {
        whole = true;
        end = skip_spaces(end + 1) + 1;
    }
    if (!end || whole != array || *skip_spaces(end) != 0 || routine_name_exists(p.name.name)) {
        l.usable = false;
        return;
    }
    p.explicit_type = explicit_type;
    p.array = array;
}

// Returns whether the argument was to go by reference.  An argument ends at
// a comma, the list's bracket or the statement's end, where the evaluator
// stops by itself: it is read where it stands, as a learnt call reads it.
bool take_argument(Argument& a, Span argument) {
    a = Argument{};
    a.text = argument.start;
    a.length = argument.length();
    if (argument.empty()) return false;
    a.present = true;
    const bool reference = is_variable_reference(argument);
    if (reference) a.whole_array = names_whole_array(a.text);
    take_reference_or_value(a, reference, LOOKUP_WHOLE_ARRAY);
    return reference;
}

// Creates one parameter at the new level and gives it its argument.  The
// parameter (a name, "()", AS and a type word) is copied out of the
// definition: it is cut at AS, and the look-up reads the name to a terminator.
void bind_parameter(Span parameter, Argument* a, Learning* l, int k) {
    uint8_t text[TOKEN_BUFFER_SIZE];
    copy_span(parameter, text, sizeof text);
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
    if (l) learn_parameter(*l, k, text, explicit_type, array);

    const FoundVariable found = locate_variable(text, LOOKUP_DECLARE | LOOKUP_LOCAL | LOOKUP_WHOLE_ARRAY, explicit_type);
    give_argument(found, array, a);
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
// With `l` the call is learnt on the way.
void bind_arguments(uint8_t* caller_args, uint8_t* parameters, int level, Learning* l) {
    static_assert(sizeof(Argument) < 128);
    SpanList args, params;
    split_list(args, caller_args);
    split_list(params, parameters);
    if (args.count > params.count) signal_error("Argument list");
    Argument given[MAX_LIST_ENTRIES / 2];
    int n = (args.count + 1) / 2;
    for (int k = 0; k < n; ++k) {
        const bool reference = take_argument(given[k], args.entry[2 * k]);
        if (l) learn_argument(*l, k, given[k], reference);
    }
    calls.depth = level;
    routine_level = level;
    const int parameters_given = (params.count + 1) / 2;
    for (int k = 0; k < parameters_given; ++k) bind_parameter(params.entry[2 * k], k < n ? &given[k] : nullptr, l, k);
    release_temp();
    if (l) {
        l->site.count = n;
        l->form.parameter_count = parameters_given;
    }
}

// The same for a call learnt before: the arguments are read where they are
// stored, as the first call read them, and the parameters are
// made from their names as read then.
// An argument may call a FUNCTION learnt into the same call-site slot, so the
// site's arguments are copied first; the routine's form is rewritten only
// by a call of the same routine, with what it holds already.
void bind_known_arguments(const CallSite& c, const RoutineForm& f, int level) {
    const int n = c.count;
    GivenArgument known[MAX_KNOWN];
    std::memcpy(known, c.given, sizeof known);  // all of them: a copy of known size is a few moves
    Argument given[MAX_KNOWN];
    for (int k = 0; k < n; ++k) {
        // What take_reference_or_value and the binding read of it; the
        // rest is filled by the taking.
        Argument& a = given[k];
        a.by_reference = false;
        a.text = known[k].at;
        a.length = known[k].length;
        const Given kind = known[k].kind;
        a.present = kind != Given::absent;
        a.whole_array = known[k].whole_array;
        if (kind == Given::absent) continue;
        // Only "()" makes the whole-array option matter: a name alone or an
        // element is the same look-up without it, and so may use the
        // remembered scalar and element look-ups.
        if (kind == Given::value) evaluate_argument(a);
        else take_reference_or_value(a, true, a.whole_array ? LOOKUP_WHOLE_ARRAY : 0);
    }
    calls.depth = level;
    routine_level = level;
    for (int k = 0; k < f.parameter_count; ++k) {
        const Parameter& p = f.parameters[k];
        const FoundVariable found =
            declare_named_local(p.name, p.array, LOOKUP_WHOLE_ARRAY | LOOKUP_NO_NAME_CHECK, p.explicit_type);
        give_argument(found, p.array, k < n ? &given[k] : nullptr);
    }
    // Every block taken, or counted to be placed, sets temp_in_use, and a
    // release that leaves nothing clears it with the slots: then there is
    // nothing to release, and the release would change nothing.
    if (temp_in_use || temp_slots_used != 0) release_temp();
}

// The frame just pushed keeps the caller's routine name for the return, so
// the called name is taken only now; a call that fails before its frame is
// pushed leaves the caller's name untouched.
void enter_routine(const uint8_t* name, const uint8_t* name_end) {
    size_t len = static_cast<size_t>(name_end - name);
    if (len > sizeof calls.routine - 1) len = sizeof calls.routine - 1;
    std::memcpy(calls.routine, name, len);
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
// began (run_statements), and a FUNCTION runs only from a statement.  So no
// object with a destructor does the counting, and a call carries no cleanup
// code of its own.
void run_body(uint8_t* statements) {
    const uint32_t outer_body = current_body;
    ++calls.function_bodies;
    current_body = next_body_number();
    run_statements(statements);
    --calls.function_bodies;
    current_body = outer_body;
}

// The start of learning a call from the stored program; null for a call
// from a typed line, which is never remembered.
Learning* start_learning(Learning& l, uint8_t* name, int routine, const Definition& d, uint8_t result_type) {
    if (!in_program_memory(name)) return nullptr;
    l.usable = true;
    l.site.text = name;
    l.site.routine = routine;
    l.site.after = nullptr;
    l.form.statement = d.statement;
    l.form.name = d.name;
    l.form.name_end = d.name_end;
    std::memset(l.form.routine_name, 0, sizeof l.form.routine_name);
    size_t len = static_cast<size_t>(d.name_end - d.name);
    if (len > sizeof calls.routine - 1) len = sizeof calls.routine - 1;
    std::memcpy(l.form.routine_name, d.name, len);
    l.form.result_type = result_type;
    l.form.body = statement_end(d.statement);
    l.form.result_known = false;
    return &l;
}

uint32_t form_stamps;

void keep_learnt(const Learning& l) {
    if (!l.usable) return;
    // A stamp is not given twice while a form, a level or a look-up may
    // carry it: when they run out, every form is learnt again.
    if (++form_stamps == 0) {
        for (RoutineForm& other : routine_forms) other.statement = nullptr;
        forget_level_forms();
        form_stamps = 1;
    }
    RoutineForm& f = form_slot(l.site.routine);
    f = l.form;
    f.program = program_generation;
    f.index = routine_index_generation;
    f.stamp = form_stamps;
    CallSite& c = call_sites[position_slot(l.site.text, CALL_SITES)];
    c = l.site;
    c.program = program_generation;
    c.index = routine_index_generation;
}

// The result variable is named like the function and outlives the call in
// a block of the caller's level when it is a string.
int make_result_variable(const uint8_t* name, const uint8_t* name_end, uint8_t result_type, const RoutineForm* f,
                         Learning* l, int caller_depth) {
    int result;
    if (f && f->result_known) {
        result = declare_named_local(f->result, false, LOOKUP_NO_NAME_CHECK, result_type).entry;
    } else {
        // A name too long for a variable still has more than 32 characters
        // when cut to the buffer, so the look-up reports it.
        uint8_t result_name[40];
        size_t len = static_cast<size_t>(name_end - name);
        if (len > sizeof result_name - 1) len = sizeof result_name - 1;
        std::memcpy(result_name, name, len);
        result_name[len] = 0;
        result = locate_variable(result_name, LOOKUP_DECLARE | LOOKUP_LOCAL | LOOKUP_NO_NAME_CHECK, result_type).entry;
        if (l) {
            uint8_t* end = read_variable_name(result_name, l->form.result);
            l->form.result_known = end && *end == 0;
        }
    }
    VariableEntry& r = VariableTable[result];
    if ((r.type & VALUE_TYPES) == TYPE_STRING) {
        heap_free(r.value.storage);
        r.value.storage = alloc_temp(256, caller_depth);
        r.type |= VAR_REFERENCE;
        r.max_length = MAX_STRING_LENGTH;
    }
    return result;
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
    if (const CallSite* c = known_call(statement, routine)) {
        const RoutineForm& f = *known_form(routine);
        const uint32_t stamp = f.stamp;
        int caller_depth = calls.depth;
        push_return_frame(running.next, "Too many SUB and FUN");
        int level = calls.depth;
        std::memcpy(calls.routine, f.routine_name, sizeof calls.routine);
        calls.depth = caller_depth;
        bind_known_arguments(*c, f, level);
        mark_level_made_by(level, stamp, f.parameter_count);
        set_running_line(SubFunLine[routine]);
        go_to(f.body);
        return;
    }
    uint8_t result_type;
    Definition d = read_definition(false, statement, routine, &result_type);
    int caller_depth = calls.depth;
    push_return_frame(running.next, "Too many SUB and FUN");
    int level = calls.depth;
    enter_routine(d.name, d.name_end);
    calls.depth = caller_depth;  // the first pass reads the arguments at the caller's level
    Learning learning;
    Learning* l = start_learning(learning, statement, routine, d, result_type);
    bind_arguments(arguments_of(statement), d.name_end, level, l);
    if (l) keep_learnt(*l);
    set_running_line(SubFunLine[routine]);
    go_to(statement_end(d.statement));
}

namespace {

uint8_t* call_function_from(uint8_t* name, int routine, const CallSite* known, double* f, int64_t* i, uint8_t** s,
                            uint8_t* type) {
    if (calls.function_bodies >= PLATFORM_FUNCTION_NESTING) signal_error("Not enough memory");
    uint8_t* caller_line = running.line;
    // A known call site is only handed out with its routine's form known.
    const RoutineForm* form = known ? &form_slot(routine) : nullptr;
    const uint32_t stamp = form ? form->stamp : 0;
    Definition d;
    uint8_t result_type;
    uint8_t* body;
    if (form) {
        d = Definition{form->name, form->name_end, const_cast<uint8_t*>(form->statement)};
        result_type = form->result_type;
        body = form->body;
    } else {
        d = read_definition(true, name, routine, &result_type);
        body = nullptr;
    }
    int caller_depth = calls.depth;
    push_return_frame(nullptr, "Too many SUB and FUN");
    int level = calls.depth;
    if (form) std::memcpy(calls.routine, form->routine_name, sizeof calls.routine);
    else enter_routine(d.name, d.name_end);
    calls.depth = caller_depth;
    uint8_t* args = nullptr;
    uint8_t* after = known ? known->after : nullptr;
    Learning learning;
    Learning* l = nullptr;
    if (known) {
        bind_known_arguments(*known, *form, level);
    } else {
        args = arguments_of(name);
        l = start_learning(learning, name, routine, d, result_type);
        bind_arguments(args, d.name_end, level, l);
        body = l ? l->form.body : statement_end(d.statement);
    }
    const int result = make_result_variable(d.name, d.name_end, result_type, form, l, caller_depth);
    if (form) mark_level_made_by(level, stamp, form->parameter_count + 1);
    // What the result entry is now: its type, and its name (zero-filled).
    const uint8_t result_bits = VariableTable[result].type & VALUE_TYPES;
    char result_name[MAX_NAME_LENGTH];
    std::memcpy(result_name, VariableTable[result].name, MAX_NAME_LENGTH);
    if (l) {
        uint8_t* close = matching_bracket(args);
        l->site.after = close ? close + 1 : nullptr;
        l->usable &= close != nullptr;
        keep_learnt(*l);
    }

    set_running_line(SubFunLine[routine]);
    const RunningPosition caller = running;
    run_body(body);
    resume_statement(caller);

    // The body may have ERASEd its own result: the value is then the new
    // variable's, zero or the empty string, never what took the entry over.
    const VariableEntry& v = VariableTable[result];
    static uint8_t empty_string[1];
    // Named entries are zero-filled past the name; an unlinked one has none.
    bool intact = v.type != 0 && v.level == calls.depth && std::memcmp(v.name, result_name, MAX_NAME_LENGTH) == 0;
    *type = result_bits;
    if (*type == TYPE_STRING) *s = intact ? v.value.storage : empty_string;
    else if (*type == TYPE_INTEGER) *i = intact ? v.value.i : 0;
    else *f = intact ? v.value.f : 0.0;
    leave_call_level();
    pop_return_frame();
    set_running_line(caller_line);
    return after ? after : find_closing_bracket(args) + 1;
}

}  // namespace

uint8_t* call_user_function(uint8_t* name, int routine, double* f, int64_t* i, uint8_t** s, uint8_t* type) {
    return call_function_from(name, routine, known_call(name, routine), f, i, s, type);
}

// Only a FUNCTION's call site knows where its argument list ends.
uint8_t* call_known_function(uint8_t* name, double* f, int64_t* i, uint8_t** s, uint8_t* type) {
    const CallSite& c = call_sites[position_slot(name, CALL_SITES)];
    if (c.text != name || !c.after || c.program != program_generation || c.index != routine_index_generation ||
        !known_form(c.routine))
        return nullptr;
    return call_function_from(name, c.routine, &c, f, i, s, type);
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
