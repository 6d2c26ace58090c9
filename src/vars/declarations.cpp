// DIM, LOCAL, STATIC, CONST and ERASE: explicit creation of variables with a
// type, bounds, a string length and initial values, and their removal.
//
// The variable table's look-up owns the naming rules and most messages; the
// handlers here cut each declaration (a span of the statement) into its
// reference, AS clause and initial value.  The initial values are evaluated
// where they stand.  The reference (name, bounds, LENGTH) is copied out and
// terminated: the look-up reads a LENGTH, and the bounds, up to a terminator,
// and a STATIC's hidden name is built from it.
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "memory/memory.h"
#include "vars/vars.h"

namespace {

constexpr uint8_t TYPE_BITS = TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER;
constexpr int MAX_DECLARATION_ENTRIES = 99;
// A typed line holds at most 255 characters, so an initialising list never
// has more entries than this: a long list is counted, not refused.
constexpr int MAX_VALUE_ENTRIES = 256;

void split_declarations(SpanList& list, uint8_t* text, const char* even_message) {
    split_spans(list, text, MAX_DECLARATION_ENTRIES, ",");
    if (list.count % 2 == 0) signal_error(even_message);
}

// INTEGER, STRING or FLOAT at p (spaces skipped); 0 when none of them.
uint8_t match_type_word(uint8_t* p, uint8_t** after) {
    static const struct { const char* word; uint8_t type; } words[] = {
        {"INTEGER", TYPE_INTEGER}, {"STRING", TYPE_STRING}, {"FLOAT", TYPE_FLOAT}};
    for (const auto& w : words)
        if (uint8_t* q = match_word(p, w.word)) {
            *after = q;
            return w.type;
        }
    return 0;
}

bool owns_storage(const VariableEntry& e) {
    return !(e.type & VAR_REFERENCE) && ((e.type & TYPE_STRING) || e.bounds[0] != 0);
}


// One declaration of a DIM, LOCAL or STATIC list, cut into its parts.
struct Declaration {
    uint8_t reference[TOKEN_BUFFER_SIZE];  // name, suffix, bounds and LENGTH, terminated
    uint8_t* text;       // the reference
    uint8_t* name_end;   // after the name and suffix
    uint8_t* rest;       // after the bracketed bounds
    Span value;          // the text after "=" where it stands; start null without one
    uint8_t type;        // explicit type for the look-up, 0 for suffix or OPTION DEFAULT
};

// Finds the first "As", "=" or comment mark in [p, end), outside quotes; end
// when there is none.
uint8_t* find_clause(uint8_t* p, uint8_t* end, bool equals_only) {
    bool quoted = false;
    for (; p < end; ++p) {
        if (*p == '"') quoted = !quoted;
        if (quoted) continue;
        if (*p == codes.equals || *p == '\'' || (!equals_only && *p == codes.as)) return p;
    }
    return end;
}

// The AS clause [p, end) must be one type word, with nothing but spaces around it.
uint8_t clause_type(uint8_t* p, uint8_t* end) {
    while (p < end && *p == ' ') ++p;
    static const struct { const char* word; uint8_t type; } words[] = {
        {"INTEGER", TYPE_INTEGER}, {"STRING", TYPE_STRING}, {"FLOAT", TYPE_FLOAT}};
    for (const auto& w : words) {
        const uint8_t* q = p;
        const char* c = w.word;
        while (*c && q < end && FOLD_TABLE[*q] == FOLD_TABLE[static_cast<uint8_t>(*c)]) ++q, ++c;
        if (*c || (q < end && *q != ' ' && *q != ',' && *q != '\'')) continue;
        while (q < end && *q == ' ') ++q;
        if (q != end) break;
        return w.type;
    }
    signal_error("Variable type");
}

void read_declaration(Span entry, uint8_t statement_type, bool statement_typed, Declaration& d) {
    d.type = statement_type;
    d.value = Span{nullptr, nullptr};
    uint8_t* rest = skip_variable_reference(entry.start);
    uint8_t* clause = find_clause(rest, entry.end, false);
    uint8_t* equals = clause;
    if (clause < entry.end && *clause == codes.as) {
        if (statement_typed) signal_error("Type specified twice");
        equals = find_clause(clause + 1, entry.end, true);
        d.type = clause_type(clause + 1, equals) | VAR_TYPED;
    }
    if (equals < entry.end && *equals == codes.equals) {
        uint8_t* value = equals + 1;
        while (value < entry.end && *value == ' ') ++value;
        d.value = Span{value, entry.end};
    }
    copy_span(Span{entry.start, clause}, d.reference, sizeof d.reference);
    d.text = d.reference;
    d.rest = d.reference + (rest - entry.start);
    d.name_end = d.text;
    while (is_name_char(*d.name_end)) ++d.name_end;
    if (is_suffix(*d.name_end)) ++d.name_end;
}

// The type a new variable of this declaration gets (the look-up's own rule).
uint8_t declared_type(const Declaration& d) {
    // A declaration without a name ("DIM (3)") has no suffix to look at.
    if (d.name_end > d.text)
        if (uint8_t t = suffix_type(d.name_end[-1])) return t;
    if (d.type & TYPE_BITS) return d.type & TYPE_BITS;
    return option.default_type;
}

// Stray text after a number's reference: only strings take LENGTH.
void check_number_rest(const Declaration& d) {
    const uint8_t type = declared_type(d);
    if (type != 0 && type != TYPE_STRING) expect_statement_end(d.rest);
}

// Nothing but spaces may follow in [p, end) ("Unexpected text" names what does).
void expect_span_end(uint8_t* p, uint8_t* end) {
    while (p < end && *p == ' ') ++p;
    if (p == end) return;
    uint8_t rest[TOKEN_BUFFER_SIZE];
    copy_span(Span{p, end}, rest, sizeof rest);
    expect_statement_end(rest);
}

// Evaluates one initial value with the variable's type and stores it.  (A
// FUNCTION called by the expression gives the routine name back when it
// returns, so a STATIC that follows finds its own.)
void store_value(Span text, const VariableEntry& e, void* target, bool scalar) {
    Value v{0, 0, nullptr, static_cast<uint8_t>(e.type & TYPE_BITS)};
    uint8_t* end = evaluate_span(text, v, false);
    store_typed_value(target, e.type & TYPE_BITS, e.max_length, v);
    if (scalar) expect_span_end(end, text.end);
}

size_t element_count(const VariableEntry& e) {
    size_t n = 1;
    for (int k = 0; k < MAX_DIMENSIONS && e.bounds[k] != 0; ++k) n *= static_cast<size_t>(e.bounds[k] - option.base + 1);
    return n;
}


// A bracketed list fills the elements in storage order (first subscript
// fastest); it must run out exactly at the last element.
void initialise_array(Span text, int index) {
    const VariableEntry& e = VariableTable[index];
    const size_t size = element_size(e);
    uint8_t* storage = e.value.storage;
    if (text.first() != '(') {
        store_value(text, e, storage, true);
        return;
    }
    uint8_t* close = find_closing_bracket(text.start);
    // On the stack: a FUNCTION called by a value may run a DIM of its own.
    Span entry[MAX_VALUE_ENTRIES];
    const int count = split_spans(text.start, MAX_VALUE_ENTRIES, entry, "(,");
    // A trailing comma leaves an empty last value, which the evaluator refuses.
    const int values = count == 0 ? 0 : count / 2 + 1;
    const size_t elements = element_count(e);
    for (size_t n = 0; n < elements; ++n) {
        if (static_cast<int>(n) >= values) signal_error("Not enough initialising values");
        const Span value = static_cast<int>(2 * n) < count ? entry[2 * n] : Span{close, close};
        store_value(value, VariableTable[index], storage + n * size, false);
    }
    uint8_t* after = close + 1;
    while (after < text.end && *after == ' ') ++after;
    if (static_cast<size_t>(values) > elements || after != text.end) signal_error("Too many initialising values");
}

void initialise(const Declaration& d, int index) {
    if (!d.value.start) return;
    VariableEntry& e = VariableTable[index];
    if (e.bounds[0] != 0) {
        initialise_array(d.value, index);
        return;
    }
    void* target = (e.type & TYPE_STRING) ? static_cast<void*>(e.value.storage) : static_cast<void*>(&e.value);
    store_value(d.value, e, target, true);
}

// Creates a declared variable, marks DIM used for an array and applies the
// initial value.  Returns its entry.
int create(const Declaration& d, uint8_t* text, unsigned options) {
    check_number_rest(d);
    const int index = locate_variable(text, LOOKUP_DECLARE | options, d.type).entry;
    if (VariableTable[index].bounds[0] != 0) option.dim_used = true;
    initialise(d, index);
    return index;
}

// A STATIC lives in a global entry named after the running routine and the
// variable, apart (HIDDEN_NAME_SEPARATOR), so each routine has its own: SUB
// A's BC and SUB AB's C differ, and neither is the global ABC, nor is a
// GOSUB level's C (no routine name) the global C.  The routine's suffix is
// dropped, since the name scanner would stop at it.
int static_global(const Declaration& d) {
    uint8_t hidden[sizeof calls.routine + 1 + TOKEN_BUFFER_SIZE];
    size_t length = std::strlen(calls.routine);
    if (length > 0 && is_suffix(static_cast<uint8_t>(calls.routine[length - 1]))) --length;
    std::memcpy(hidden, calls.routine, length);
    hidden[length++] = HIDDEN_NAME_SEPARATOR;
    std::strcpy(reinterpret_cast<char*>(hidden + length), reinterpret_cast<const char*>(d.text));
    const FoundVariable found = locate_variable(hidden, LOOKUP_FIND_ONLY, d.type);
    if (found.value) return found.entry;
    return create(d, hidden, LOOKUP_NO_NAME_CHECK);  // no routine is named like a hidden name
}

// The visible name of a STATIC: a local of this level that borrows the
// hidden global's storage (its value field, for a number).
void bind_static(const Declaration& d, int global) {
    uint8_t name[MAX_NAME_LENGTH + 2];
    const size_t length = static_cast<size_t>(d.name_end - d.text);
    std::memcpy(name, d.text, length);
    name[length] = 0;
    VariableEntry& local = VariableTable[locate_variable(name, LOOKUP_DECLARE | LOOKUP_LOCAL, d.type).entry];
    VariableEntry& g = VariableTable[global];
    if (owns_storage(local)) heap_free(local.value.storage);
    local.type = g.type | VAR_REFERENCE;
    local.max_length = g.max_length;
    std::memcpy(local.bounds, g.bounds, sizeof local.bounds);
    const bool holds_pointer = (g.type & (TYPE_STRING | VAR_REFERENCE)) || g.bounds[0] != 0;
    local.value.storage = holds_pointer ? g.value.storage : reinterpret_cast<uint8_t*>(&g.value);
}

enum class DeclarationKind { dim, local, static_ };

DeclarationKind kind_of_command() {
    const uint8_t local = codes.cmd_local;
    const uint8_t static_ = codes.cmd_static;
    if (running.command == local) return DeclarationKind::local;
    if (running.command == static_) return DeclarationKind::static_;
    return DeclarationKind::dim;
}

void declare() {
    const DeclarationKind kind = kind_of_command();
    uint8_t* text = running.arguments;
    if (*text == codes.as) ++text;
    uint8_t statement_type = 0;
    uint8_t* after = nullptr;
    if (uint8_t type = match_type_word(text, &after)) {
        statement_type = type | VAR_TYPED;
        text = after;
    }
    SpanList list;
    split_declarations(list, text, "Syntax");
    Declaration d;
    for (int k = 0; k < list.count; k += 2) {
        read_declaration(list.entry[k], statement_type, statement_type != 0, d);
        if (kind != DeclarationKind::dim && calls.depth == 0) signal_error("Invalid here");
        if (kind == DeclarationKind::dim) create(d, d.text, 0);
        else if (kind == DeclarationKind::local) create(d, d.text, LOOKUP_LOCAL);
        else bind_static(d, static_global(d));
    }
}

}  // namespace

void cmd_dim() { declare(); }
void cmd_local() { declare(); }
void cmd_static() { declare(); }

void cmd_const() {
    SpanList list;
    split_declarations(list, running.arguments, "Syntax");
    for (int k = 0; k < list.count; k += 2) {
        const Span entry = list.entry[k];
        uint8_t* equals = skip_spaces(skip_variable_reference(entry.start));
        if (equals >= entry.end || *equals != codes.equals) signal_error("Syntax");
        Value v{0, 0, nullptr, 0};
        evaluate_span(Span{equals + 1, entry.end}, v, false);
        const uint8_t type = v.type;
        // Creating the constant may evaluate subscripts or a LENGTH, which
        // reuse the evaluator's result slots.
        uint8_t copy[MAX_STRING_LENGTH + 1];
        if (type == TYPE_STRING) copy_counted_string(copy, v.s);
        else std::memcpy(copy, type == TYPE_INTEGER ? static_cast<const void*>(&v.i) : &v.f, 8);
        // The reference is read up to a terminator (a LENGTH is an expression).
        uint8_t name[TOKEN_BUFFER_SIZE];
        copy_span(Span{entry.start, equals}, name, sizeof name);
        // An array refused as a constant leaves nothing behind, so OPTION
        // BASE may still change after it.
        const bool dim_used_before = option.dim_used;
        const FoundVariable found = locate_variable(name, LOOKUP_DECLARE | (calls.depth > 0 ? LOOKUP_LOCAL : 0),
                                                    type | VAR_TYPED | VAR_CONSTANT);
        void* target = found.value;
        const int index = found.entry;
        VariableEntry& e = VariableTable[index];
        if (e.bounds[0] != 0 || (e.type & TYPE_BITS) != type) {
            // No constant array is left behind in the table.
            erase_variable(index);
            option.dim_used = dim_used_before;
            signal_error("Invalid constant");
        }
        if (type == TYPE_STRING) store_string(static_cast<uint8_t*>(target), copy + 1, copy[0], e.max_length);
        else std::memcpy(target, copy, 8);
    }
}

void cmd_erase() {
    SpanList list;
    split_declarations(list, running.arguments, "Argument count");
    for (int k = 0; k < list.count; k += 2) {
        char name[TOKEN_BUFFER_SIZE];  // the name as text, for the message too
        copy_span(list.entry[k], reinterpret_cast<uint8_t*>(name), sizeof name);
        // A suffix, empty brackets and spaces after the name do not matter.
        size_t length = std::strlen(name);
        while (length > 0 && !is_name_char(static_cast<uint8_t>(name[length - 1]))) --length;
        name[length] = 0;
        for (size_t c = 0; c < length; ++c)
            if (name[c] >= 'a' && name[c] <= 'z') name[c] = static_cast<char>(name[c] - 0x20);
        int found = -1;
        if (length > 0 && length <= static_cast<size_t>(MAX_NAME_LENGTH))
            for (int i = 0; i < variable_count && found < 0; ++i)
                if (VariableTable[i].type != 0 && std::strncmp(VariableTable[i].name, name, MAX_NAME_LENGTH) == 0)
                    found = i;
        if (found < 0) signal_error("Cannot find $", name);
        erase_variable(found);
    }
}
