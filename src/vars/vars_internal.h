// What the files of the variable table share: the reference a look-up reads,
// the table search and the entry checks, the remembered array sites that the
// look-up consults first, and the routines each file offers the others.
// Nothing outside src/vars includes it.
//
// The small routines here are inline because the hot paths of every file
// (locate, read_variable and its current-site path, the array-site read)
// depend on having them inlined where they are called.
#pragma once
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/program.h"
#include "expr/expr.h"
#include "expr/expression_cache.h"
#include "memory/memory.h"
#include "vars/variable_index.h"
#include "vars/vars.h"

// ---- The reference and the table (variables.cpp) --------------------------

// The entry the last look-up found or made; locate_variable hands it out.
extern int last_found;

constexpr uint8_t TYPE_BITS = TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER;
// A string subscript makes the count one more than any array can have, so an
// existing array never matches it.
constexpr int STRING_SUBSCRIPT_COUNT = MAX_DIMENSIONS + 1;
// Levels live in one byte; a level of 0 would make a local global.
constexpr int MAX_LOCAL_LEVEL = 255;

// Everything read from the reference text before the table is searched.
// Subscripts are evaluated first, and evaluating them may look up (or create)
// other variables, so nothing here points into the table.
struct Reference {
    char name[MAX_NAME_LENGTH + 1];
    int length;
    unsigned hash;         // of the name, for the index
    uint8_t suffix;        // type of the suffix, 0 without one
    bool brackets;         // "(" followed the name
    bool whole_array;      // "()" accepted as the whole array
    int count;             // subscripts given
    int64_t subscripts[MAX_DIMENSIONS];
    uint8_t* end;          // after the name, suffix and brackets
};

struct SearchResult {
    int match;   // entry of this level (or a global at level 0)
    int global;  // a global of that name seen from inside a call
};

enum class NameFault { none, not_a_name, too_long };

// The name at p as the table keeps it (capitals, no suffix), its hash and
// its suffix's type; p is left after the suffix.
NameFault scan_name(uint8_t*& p, char* name, int& length, unsigned& hash, uint8_t& suffix);

uint8_t* read_name(uint8_t* p, Reference& ref);

// Takes the value of subscript k; false for a string one.
inline bool take_subscript(const Value& v, Reference& ref, int k) {
    if (v.type & TYPE_STRING) {
        ref.count = STRING_SUBSCRIPT_COUNT;
        return false;
    }
    int64_t value = (v.type & TYPE_FLOAT) ? float_to_int32(v.f) : v.i;
    if (value < option.base) signal_error("Dimensions");
    ref.subscripts[k] = value;
    return true;
}

// Where each subscript of a stored reference is, when every one can be
// evaluated where it is stored (see ArraySite); null otherwise.
struct SubscriptSources {
    uint8_t* at[MAX_DIMENSIONS];
    bool usable;
};

void read_reference(uint8_t* text, unsigned options, uint8_t explicit_type, Reference& ref,
                    SubscriptSources* stored = nullptr);

// The highest free entry below the table's end, or -1: the slot a new
// variable takes before the table grows.
inline int last_free_slot() {
    const int bound = free_slot_bound < variable_count ? free_slot_bound : variable_count;
    for (int i = bound - 1; i >= free_slot_floor; --i)
        if (VariableTable[i].type == 0) return i;
    return -1;
}

// The first entry in table order of this name at `level`, or -1.
int indexed_slot(const char* name, int length, unsigned hash, int level);

int indexed_entry(const Reference& ref, int level);

// A local of the running call hides a global of the same name.
SearchResult search_table(const Reference& ref);

// The element the subscripts name: the first subscript varies fastest.
inline void* element_address(const VariableEntry& e, const Reference& ref) {
    int64_t element = 0;
    for (int k = ref.count - 1; k >= 0; --k) {
        int64_t s = ref.subscripts[k];
        if (s < option.base || s > e.bounds[k]) signal_error("Index out of bounds");
        element = element * (e.bounds[k] - option.base + 1) + (s - option.base);
    }
    return e.value.storage + element * element_size(e);
}

// The type check of a look-up: a suffix must be the entry's type, and a name
// without one must be of a declared type or of the default one.
inline void check_entry_type(const VariableEntry& e, uint8_t suffix) {
    if (suffix ? !(e.type & suffix) : !(e.type & (VAR_TYPED | option.default_type)))
        signal_error("$ already declared", e.name);
}

void* existing_variable(int index, const Reference& ref, unsigned options);

// The slot is still free when this returns: the caller names it once the
// storage is in hand, and then lowers the free-slot bound.
[[gnu::always_inline]] inline int take_slot(bool* grown) {
    const int free_slot = last_free_slot();
    *grown = free_slot < 0;
    if (free_slot >= 0) return free_slot;
    free_slot_floor = variable_count;  // nothing below the end is free
    check_variable_space((variable_count + 1) * VARIABLE_ENTRY_SIZE);
    if (variable_count >= MAX_VARIABLES) signal_error("Not enough memory");
    VariableTable[variable_count].type = 0;
    note_free_slot(variable_count);
    return variable_count++;
}

void* new_variable(const Reference& ref, unsigned options, uint8_t explicit_type, SearchResult search);

// Finds or makes the variable; `end`, when given, receives where the
// reference ends.
void* locate(uint8_t* text, unsigned options, uint8_t explicit_type, Reference& ref, const uint8_t* key,
             uint8_t** end = nullptr);

// ---- The remembered scalar sites (scalar_sites.cpp) -----------------------

// Whether the slot holds the site's name at the level a search would take
// it from.  Entries are zero-filled when named, so a whole-name compare is
// exact.
bool holds_name(const char* name, int length, unsigned hash, int slot);

void remember_site(const uint8_t* key, const Reference& ref, uint8_t* end);

// The value at `value` of `type`, into v.
inline void load_value(const uint8_t* value, uint8_t type, Value* v) {
    v->type = type;
    if (type == TYPE_STRING) v->s = const_cast<uint8_t*>(value);
    else if (type == TYPE_INTEGER) std::memcpy(&v->i, value, sizeof v->i);
    else std::memcpy(&v->f, value, sizeof v->f);
}
// The value at `value` of the entry last found, into v.
inline void load_value(const uint8_t* value, Value* v) {
    load_value(value, VariableTable[last_found].type & TYPE_BITS, v);
}

// ---- The remembered array sites (array_sites.cpp) -------------------------

// How a ready site reads a subscript: the variable's value taken straight
// from where it is, times `scale` plus `offset`, which is what the
// evaluator's operator gives for a variable of that type and the number: a
// float variable and any number as floats (x + n is x * 1 + n, x - n is
// x * 1 + -n, x * n is x * n + 0, each exact, and the sign of a zero is lost
// only where the subscript's rounding drops it anyway), an integer one and
// an integer number in integers that wrap.  Every other pair (a string, a
// float number with an integer variable, the other operators) goes the
// general way, through a Value.
enum class SubscriptForm : uint8_t { general, float_, integer };

// One subscript of an array site: where it is stored and, when its
// remembered steps are one variable, or a variable, a number and the
// operator between them (I, I + 1, J - 1), that variable's text, what its
// last reading found, and the number and operator.
struct SiteSubscript {
    uint8_t* text;
    uint8_t* lone;
    ScalarTarget found;
    uint8_t op;        // 0 for a lone variable
    QuickOperator quick;
    uint8_t number_type;
    SubscriptForm form;  // how a ready site reads it
    union {
        int64_t i;
        double f;
    } number;
    // For a ready site: where the variable's value is, and what it is
    // multiplied by and added to (see SubscriptForm); and the values from
    // `low` to `high` (a float's before its rounding), which name an element
    // within the bounds and need no other check.
    const void* value;
    template <typename T>
    struct Line {
        T scale, offset, low, high;
    };
    Line<double> f;   // the float form's
    Line<int64_t> i;  // the integer form's (apart, so that neither is read as the other)
};

// A plain look-up of an array element in the stored program: what reading
// its name and cutting its subscripts found, while the program is the same,
// and the entry the search led to, while the table, the call level and
// OPTION DEFAULT are too (the entry would then pass the same checks).  The
// subscripts are evaluated each time, where they are stored, in their order
// and with the checks of the reading they stand for.
struct ArraySite {
    const uint8_t* text;
    unsigned program;
    unsigned variables;
    int depth;
    int slot;
    unsigned routines;  // routine_index_generation when no FUNCTION had the name
    uint8_t default_type;
    uint8_t count;      // subscripts
    uint8_t suffix;
    bool long_name;     // the end is left to skip_variable_reference (which refuses the name)
    // Some subscript is evaluated through the evaluator, which may read
    // other elements (whose sites may take this one's slot); reading
    // variables and applying an operator to numbers reads none.
    bool evaluates;
    // Every subscript is a variable whose entry was found at the site's
    // generation, call level and OPTION DEFAULT: while those hold, the site
    // is read without looking at each (see ready_element).
    bool ready;
    // Ready, with one or two subscripts, none of the general form, and a
    // name the end of the reference does not refuse.
    bool quick;
    // For a quick site, the layout of its entry's elements, which stays as
    // it is while the entry does: an element's type, and its address as
    // storage + s0 * size + s1 * stride - origin.
    uint8_t element_type;
    int64_t size, stride, origin;
    uint8_t* end;       // of the reference
    SiteSubscript subscripts[MAX_DIMENSIONS];
    // The name, as an entry holds it (capitals, zero-filled), so that once
    // the table or the level moved the entry can be checked to be still the
    // one the search would find (see holds_name).
    char name[MAX_NAME_LENGTH];
    unsigned hash;
    int length;
};
constexpr unsigned ARRAY_SITES = 256;  // a power of two
extern ArraySite array_sites[ARRAY_SITES];

inline ArraySite& array_site_of(const uint8_t* text) {
    return array_sites[position_slot(text, ARRAY_SITES)];
}

inline void remember_entry(ArraySite& site, int slot) {
    site.ready = false;
    site.quick = false;
    site.variables = variable_generation;
    site.depth = calls.depth;
    site.default_type = option.default_type;
    site.slot = slot;
}

// The first look-up at a stored position: the reference is read and cut as
// always; a site is kept when every subscript can be evaluated where it is
// stored.  Returns the site to fill once the entry is known, or null.
ArraySite* read_site_reference(uint8_t* text, Reference& ref);

// The element a current site names.  When evaluating the subscripts may
// look up other elements, whose sites may take this one's slot, what the
// site says is copied out first; the site is checked again afterwards.
void* site_element(uint8_t* text, ArraySite& site, Reference& ref, uint8_t** end);
