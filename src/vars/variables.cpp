// The variable table and its one look-up routine.
//
// Every statement and the evaluator reach variables through locate_variable,
// so the scalar path stays short: the name is read into a local buffer and
// hashed on the way, only the entries of its index chain are compared, and a
// float or integer scalar never touches the heap.
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "expr/arithmetic.h"
#include "expr/expression_cache.h"
#include "memory/memory.h"
#include "vars/variable_index.h"
#include "vars/vars.h"

VariableEntry VariableTable[MAX_VARIABLES];
int variable_count;
unsigned variable_generation;
void (*variable_storage_erased)(const void* begin, const void* end);
Options option{0, false, TYPE_FLOAT, 0, false};

namespace {

// The entry the last look-up found or made; locate_variable hands it out.
int last_found;

constexpr uint8_t TYPE_BITS = TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER;
// A string subscript makes the count one more than any array can have, so an
// existing array never matches it.
constexpr int STRING_SUBSCRIPT_COUNT = MAX_DIMENSIONS + 1;
// The split list of a subscript text: at most seven subscripts and their commas.
constexpr int MAX_SUBSCRIPT_ENTRIES = 16;
constexpr int16_t MAX_BOUND = 32767;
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

uint8_t to_capital(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 0x20) : c; }

enum class NameFault { none, not_a_name, too_long };

// The name at p as the table keeps it (capitals, no suffix), its hash and
// its suffix's type; p is left after the suffix.
NameFault scan_name(uint8_t*& p, char* name, int& length, unsigned& hash, uint8_t& suffix) {
    p = skip_spaces(p);
    if (!is_name_start(*p) && *p != HIDDEN_NAME_SEPARATOR) return NameFault::not_a_name;
    int n = 0;
    unsigned h = 0;
    for (;;) {
        for (; is_name_char(*p); ++p) {
            if (n == MAX_NAME_LENGTH) return NameFault::too_long;
            const uint8_t c = to_capital(*p);
            name[n++] = static_cast<char>(c);
            h = h * 31 + c;
        }
        if (*p != HIDDEN_NAME_SEPARATOR) break;
        if (n == MAX_NAME_LENGTH) return NameFault::too_long;
        name[n++] = static_cast<char>(*p++);
        h = h * 31 + HIDDEN_NAME_SEPARATOR;
    }
    name[n] = 0;
    length = n;
    hash = h;
    suffix = suffix_type(*p);
    if (suffix) ++p;
    return NameFault::none;
}

uint8_t* read_name(uint8_t* p, Reference& ref) {
    const NameFault fault = scan_name(p, ref.name, ref.length, ref.hash, ref.suffix);
    if (fault == NameFault::not_a_name) signal_error("Variable name");
    if (fault == NameFault::too_long) signal_error("Variable name too long");
    return p;
}

// Splits and evaluates the bracketed subscripts at `open`.  Kept apart so the
// scalar path does not carry the split buffers.
// Evaluates ref.count subscripts, the k-th at texts[k * stride], in their
// order: a string one makes the count one no array has, and stops there.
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

// A subscript ends at a comma or at the closing bracket, where the evaluator
// stops by itself: each is evaluated where it stands, as the stored path
// below does, and both share one remembered expression.
void evaluate_subscripts(const Span* entries, int stride, Reference& ref) {
    for (int k = 0; k < ref.count; ++k) {
        Value v{0, 0, nullptr, 0};
        evaluate_expression(entries[k * stride].start, v, false);
        if (!take_subscript(v, ref, k)) return;
    }
}

// Where each subscript of a stored reference is, when every one can be
// evaluated where it is stored (see ArraySite); null otherwise.
struct SubscriptSources {
    uint8_t* at[MAX_DIMENSIONS];
    bool usable;
};

[[gnu::noinline]] void read_subscripts(uint8_t* open, Reference& ref, SubscriptSources* stored) {
    uint8_t* close = matching_bracket(open);
    uint8_t* end = close ? close + 1 : nullptr;
    // A tokenised line is never longer than the token buffer.
    if (end && static_cast<size_t>(end - open) >= TOKEN_BUFFER_SIZE) signal_error("Syntax");
    Span entries[MAX_SUBSCRIPT_ENTRIES];
    const int count = split_spans(open, MAX_SUBSCRIPT_ENTRIES, entries, "(,");
    if (!end) signal_error("Expected closing bracket");  // the splitter reports it first
    ref.end = end;
    if (count % 2 == 0 || (count + 1) / 2 > MAX_DIMENSIONS) signal_error("Dimensions");
    ref.count = (count + 1) / 2;
    if (stored) {
        stored->usable = true;
        for (int k = 0; k < ref.count; ++k) stored->at[k] = entries[2 * k].start;
    }
    evaluate_subscripts(entries, 2, ref);
}

void read_reference(uint8_t* text, unsigned options, uint8_t explicit_type, Reference& ref,
                    SubscriptSources* stored = nullptr) {
    uint8_t* p = read_name(text, ref);
    ref.brackets = false;
    ref.whole_array = false;
    ref.count = 0;
    ref.end = p;
    // An explicit type without VAR_TYPED is only the statement's default; a
    // suffix overrides it, so DIM A$ works under any OPTION DEFAULT.
    if (ref.suffix && (explicit_type & VAR_TYPED) && (explicit_type & TYPE_BITS) != ref.suffix)
        signal_error("Conflicting variable type");
    if (!ref.suffix && (options & LOOKUP_DECLARE) && option.default_type == 0 && !(explicit_type & TYPE_BITS))
        signal_error("Variable type not specified");
    if (*p != '(') return;
    ref.brackets = true;
    if (options & LOOKUP_WHOLE_ARRAY) {
        uint8_t* q = skip_spaces(p + 1);
        if (*q == ')') {
            ref.whole_array = true;
            ref.end = q + 1;
            return;
        }
    }
    read_subscripts(p, ref, stored);
}

// The highest free entry below the table's end, or -1: the slot a new
// variable takes before the table grows.
int last_free_slot() {
    const int bound = free_slot_bound < variable_count ? free_slot_bound : variable_count;
    for (int i = bound - 1; i >= 0; --i)
        if (VariableTable[i].type == 0) return i;
    return -1;
}

// Names are short: a plain loop beats a library call made for every entry
// of every look-up.
bool same_name(const VariableEntry& e, const char* name, int length) {
    for (int k = 0; k < length; ++k)
        if (e.name[k] != name[k]) return false;
    return length == MAX_NAME_LENGTH || e.name[length] == 0;
}

// The first entry in table order of this name at `level`, or -1.
int indexed_slot(const char* name, int length, unsigned hash, int level) {
    const char first = name[0];
    for (int i = bucket_head[index_bucket(hash, level)] - 1; i >= 0 && i < variable_count;
         i = next_in_bucket[i] - 1) {
        const VariableEntry& e = VariableTable[i];
        if (e.type != 0 && e.level == level && e.name[0] == first && same_name(e, name, length)) return i;
    }
    return -1;
}

int indexed_entry(const Reference& ref, int level) { return indexed_slot(ref.name, ref.length, ref.hash, level); }

// A local of the running call hides a global of the same name.
SearchResult search_table(const Reference& ref) {
    if (calls.depth == 0) return {indexed_entry(ref, 0), -1};
    const int local = indexed_entry(ref, calls.depth);
    if (local >= 0) return {local, -1};
    return {-1, indexed_entry(ref, 0)};
}

int bound_count(const VariableEntry& e) {
    int n = 0;
    while (n < MAX_DIMENSIONS && e.bounds[n] != 0) ++n;
    return n;
}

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

void* existing_variable(int index, const Reference& ref, unsigned options) {
    last_found = index;
    VariableEntry& e = VariableTable[index];
    int bounds = bound_count(e);
    if (ref.whole_array ? bounds == 0 : bounds != ref.count) signal_error("Array dimensions");
    check_entry_type(e, ref.suffix);
    if (ref.count == 0 || ref.whole_array) {
        if (ref.whole_array || (e.type & (TYPE_STRING | VAR_REFERENCE))) return e.value.storage;
        return &e.value;
    }
    if (options & LOOKUP_DECLARE) signal_error("Cannot re dimension array");
    return element_address(e, ref);
}

bool ends_string_declaration(uint8_t c) {
    return c == 0 || c == ',' || c == '\'' || c == codes.equals || c == codes.as || c == codes.to ||
           c == codes.step || c == codes.then_ || c == codes.else_;
}

// LENGTH after a declared string; anything else there must end the reference.
uint8_t read_max_length(const Reference& ref) {
    if (uint8_t* rest = match_word(ref.end, "LENGTH"))
        return static_cast<uint8_t>(get_integer_in_range(rest, 1, MAX_STRING_LENGTH));
    if (!ends_string_declaration(*skip_spaces(ref.end))) signal_error("Unexpected text: $", ref.name);
    return MAX_STRING_LENGTH;
}

// The slot is still free when this returns: the caller names it once the
// storage is in hand, and then lowers the free-slot bound.
[[gnu::always_inline]] inline int take_slot(bool* grown) {
    const int free_slot = last_free_slot();
    *grown = free_slot < 0;
    if (free_slot >= 0) return free_slot;
    check_variable_space((variable_count + 1) * VARIABLE_ENTRY_SIZE);
    if (variable_count >= MAX_VARIABLES) signal_error("Not enough memory");
    VariableTable[variable_count].type = 0;
    note_free_slot(variable_count);
    return variable_count++;
}

// Bytes of storage for a string or an array; saturates so that absurd bounds
// end in "Not enough memory" instead of a wrapped size.
size_t storage_size(const int16_t* bounds, int count, size_t each) {
    size_t total = each;
    for (int k = 0; k < count; ++k) {
        total *= static_cast<size_t>(bounds[k] - option.base + 1);
        if (total > HEAP_SIZE) return HEAP_SIZE + 1;
    }
    return total;
}

void* new_variable(const Reference& ref, unsigned options, uint8_t explicit_type, SearchResult search) {
    const bool declaring = options & LOOKUP_DECLARE;
    if (options & LOOKUP_MUST_EXIST) signal_error("Cannot find $", ref.name);
    if (options & LOOKUP_FIND_ONLY) return nullptr;
    if (!declaring && (option.must_declare || ref.brackets)) signal_error("$ is not declared", ref.name);
    uint8_t type = ref.suffix ? ref.suffix : (explicit_type & TYPE_BITS) ? (explicit_type & TYPE_BITS)
                                                                       : option.default_type;
    if (type == 0) signal_error("Variable type not specified");
    type |= explicit_type & (VAR_TYPED | VAR_CONSTANT);
    if (!(options & LOOKUP_NO_NAME_CHECK) && routine_name_exists(ref.name))
        signal_error("A sub/fun has the same name: $", ref.name);
    const bool local = options & LOOKUP_LOCAL;
    if (local && calls.depth > MAX_LOCAL_LEVEL) signal_error("Not enough memory");

    uint8_t max_length = MAX_STRING_LENGTH;
    if (declaring && (type & TYPE_STRING)) {
        max_length = read_max_length(ref);
        // The LENGTH expression may have created variables (even this name),
        // so the free slot found before it may be gone.
        search = search_table(ref);
        if (search.match >= 0 || (!local && search.global >= 0)) signal_error("$ already declared", ref.name);
    }

    int16_t bounds[8] = {};
    const bool owns_storage = !ref.whole_array && (ref.count > 0 || (type & TYPE_STRING));
    if (owns_storage) {
        if (ref.count > MAX_DIMENSIONS) signal_error("Dimensions");
        for (int k = 0; k < ref.count; ++k) {
            if (ref.subscripts[k] <= option.base || ref.subscripts[k] > MAX_BOUND) signal_error("Dimensions");
            bounds[k] = static_cast<int16_t>(ref.subscripts[k]);
        }
    }

    // The slot stays free until the storage is in hand, so a failed
    // allocation leaves no half-made variable behind.
    bool grown;
    int index = take_slot(&grown);
    uint8_t* storage = nullptr;
    if (owns_storage)
        storage = heap_alloc(storage_size(bounds, ref.count, element_size_for(type, max_length)));

    // Every entry above the one taken is in use, and so is it now: a slot
    // the table grew by had none free below it.
    free_slot_bound = grown ? 0 : index;
    VariableEntry& e = VariableTable[index];
    std::memset(&e, 0, sizeof e);
    std::memcpy(e.name, ref.name, ref.length);
    e.type = type;
    e.body = current_body;
    e.level = local ? static_cast<uint8_t>(calls.depth) : 0;
    index_entry(index, index_bucket(ref.hash, e.level), e.level);
    ++variable_generation;
    e.max_length = max_length;
    std::memcpy(e.bounds, bounds, sizeof bounds);
    last_found = index;
    if (ref.whole_array) {
        e.bounds[0] = -1;  // the caller supplies the argument's bounds and storage
        return nullptr;
    }
    if (!owns_storage) return &e.value;
    e.value.storage = storage;
    if (ref.count > 0 && declaring) option.dim_used = true;
    return storage;
}

}  // namespace

namespace {

// Where the plain look-up of a scalar at a position of the stored program
// led, while the program is the same: the name need not be read again, and
// the entry need not be searched while it still holds that name at the
// level the search would take it from.  A live entry's name is unique at
// its level (every creation searches first), so that entry is what the
// search would find: at once when it is a local of the running level (or a
// global outside any call), and when it is a global seen from inside a
// call, once no local of that name is at this level.  The entry is checked,
// not a table-wide generation, so that a call making and releasing its
// locals does not send every other site back to the text.  A local is
// remembered by the order its level made it in, since the same routine
// makes its locals in the same order at every call and level while the
// free-slot choice puts them elsewhere each time.  Typed lines are not
// remembered, since their buffer holds other text the next time.
struct ScalarSite {
    const uint8_t* text;
    unsigned program;
    unsigned variables;  // variable_generation when the entry was last checked
    int depth;           // the call level it was checked at
    int slot;
    int made;  // the entry's place in its level's order; -1 for none
    unsigned hash;
    int length;
    uint8_t suffix;
    uint8_t* end;                // of the reference
    char name[MAX_NAME_LENGTH];  // as an entry holds it: capitals, zero-filled
};
constexpr unsigned SCALAR_SITES = 1024;  // a power of two
ScalarSite scalar_sites[SCALAR_SITES];

ScalarSite& site_of(const uint8_t* text) { return scalar_sites[position_slot(text, SCALAR_SITES)]; }

// Whether the slot holds the site's name at the level a search would take
// it from.  Entries are zero-filled when named, so a whole-name compare is
// exact.
bool holds_name(const char* name, int length, unsigned hash, int slot) {
    if (slot >= variable_count) return false;
    const VariableEntry& e = VariableTable[slot];
    if (e.type == 0 || std::memcmp(e.name, name, MAX_NAME_LENGTH) != 0) return false;
    if (e.level == calls.depth) return true;
    if (e.level != 0) return false;
    const unsigned bucket = index_bucket(hash, calls.depth);
    // Levels past the deepest a local can have hold none.
    return calls.depth > MAX_LOCAL_LEVEL || !(level_buckets[calls.depth] & bucket_bit(bucket)) ||
           indexed_slot(name, length, hash, calls.depth) < 0;
}
bool site_holds(const ScalarSite& site, int slot) { return holds_name(site.name, site.length, site.hash, slot); }

// The entry's place among the first locals its level made, or -1.
int made_order(int slot) {
    const int level = VariableTable[slot].level;
    if (level == 0) return -1;
    for (int k = 0; k < level_made[level]; ++k)
        if (level_order[level][k] == slot) return k;
    return -1;
}

// The entry the search would find now for a site whose table or level
// changed since it was checked; null when there is none.
[[gnu::noinline]] const ScalarSite* refreshed_site(ScalarSite& site) {
    const int depth = calls.depth;
    int slot = site.slot;
    if (site.made >= 0 && depth > 0 && depth <= MAX_LOCAL_LEVEL && site.made < level_made[depth] &&
        site_holds(site, level_order[depth][site.made]))
        slot = level_order[depth][site.made];
    else if (!site_holds(site, slot)) {
        const int local = depth > 0 ? indexed_slot(site.name, site.length, site.hash, depth) : -1;
        slot = local >= 0 ? local : indexed_slot(site.name, site.length, site.hash, 0);
        if (slot < 0) return nullptr;  // the look-up makes it
        site.made = made_order(slot);
    }
    site.slot = slot;
    site.variables = variable_generation;
    site.depth = depth;
    return &site;
}

// The site remembered for `text`, with the entry the search would find now;
// null when there is none or the text must be read.  While neither the table
// nor the call level changed since the entry was checked, it still holds.
//
// Otherwise a local is looked for where its order at this level puts it:
// each call of a routine makes its locals in the same order, so this is where
// the running call's is, unless its level made more than the order keeps.
inline const ScalarSite* checked_site(ScalarSite& site);
inline const ScalarSite* current_site(const uint8_t* text) {
    ScalarSite& site = site_of(text);
    if (site.text != text || site.program != program_generation) return nullptr;
    return checked_site(site);
}

// current_site for a site that holds the text, in this program.
inline const ScalarSite* checked_site(ScalarSite& site) {
    const int depth = calls.depth;
    if (site.variables == variable_generation && site.depth == depth) return &site;
    // level_made[0] is always 0, so a global's site (made < 0) never passes.
    if (site.made >= 0 && depth <= MAX_LOCAL_LEVEL && site.made < level_made[depth]) {
        const int slot = level_order[depth][site.made];
        const VariableEntry& e = VariableTable[slot];
        if (e.level == depth && e.type != 0 && slot < variable_count &&
            std::memcmp(e.name, site.name, MAX_NAME_LENGTH) == 0) {
            site.slot = slot;
            site.variables = variable_generation;
            site.depth = depth;
            return &site;
        }
    }
    return refreshed_site(site);
}

void remember_site(const uint8_t* key, const Reference& ref, uint8_t* end) {
    ScalarSite& site = site_of(key);
    site.text = key;
    site.program = program_generation;
    site.variables = variable_generation;
    site.depth = calls.depth;
    site.slot = last_found;
    site.made = made_order(last_found);
    site.hash = ref.hash;
    site.length = ref.length;
    site.suffix = ref.suffix;
    site.end = end;
    std::memset(site.name, 0, sizeof site.name);
    std::memcpy(site.name, ref.name, static_cast<size_t>(ref.length));
}

// The existing-variable checks of a scalar, for the entry a site names.
void* site_value(const ScalarSite& site) {
    last_found = site.slot;
    VariableEntry& e = VariableTable[site.slot];
    // existing_variable's checks of a scalar.
    if (e.bounds[0] != 0) signal_error("Array dimensions");
    check_entry_type(e, site.suffix);
    if (e.type & (TYPE_STRING | VAR_REFERENCE)) return e.value.storage;
    return &e.value;
}

uint8_t* reference_end(uint8_t* text, const Reference& ref);

// The position a plain scalar look-up of `text` is remembered by: the text
// itself when it is stored, or null when it is not or the look-up is not
// plain.
const uint8_t* site_key(uint8_t* text, unsigned options, uint8_t explicit_type) {
    if ((options & ~LOOKUP_MUST_EXIST) != 0 || explicit_type != 0) return nullptr;
    return in_program_memory(text) ? text : nullptr;
}

// The value at `value` of the entry last found, into v.
void load_value(const uint8_t* value, Value* v) {
    v->type = VariableTable[last_found].type & TYPE_BITS;
    if (v->type == TYPE_STRING) v->s = const_cast<uint8_t*>(value);
    else if (v->type == TYPE_INTEGER) std::memcpy(&v->i, value, sizeof v->i);
    else std::memcpy(&v->f, value, sizeof v->f);
}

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
    union {
        int64_t i;
        double f;
    } number;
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
ArraySite array_sites[ARRAY_SITES];

ArraySite& array_site_of(const uint8_t* text) {
    return array_sites[position_slot(text, ARRAY_SITES)];
}

constexpr ScalarTarget NOTHING_FOUND{0, 0, 0, -1};

// A subscript stored at `text`, with the shape of its remembered steps when
// it has one of those above and nothing follows that the evaluation would
// refuse (nothing is remembered for an expression that failed).
SiteSubscript site_subscript(uint8_t* text) {
    SiteSubscript s{text, nullptr, NOTHING_FOUND, 0, QuickOperator::none, 0, {0}};
    const CompiledExpression* program = find_compiled_expression(text);
    if (!program || program->steps[0].kind != StepKind::variable) return s;
    const uint8_t after = *skip_spaces(program->end);
    if (after != ',' && after != ')') return s;
    if (program->count == 1) {
        s.lone = program->steps[0].text;
    } else if (program->count == 3 && program->steps[2].kind == StepKind::binary &&
               (program->steps[1].kind == StepKind::integer || program->steps[1].kind == StepKind::float_)) {
        s.lone = program->steps[0].text;
        s.op = program->steps[2].op;
        s.quick = program->steps[2].quick;
        s.number_type = program->steps[1].kind == StepKind::integer ? TYPE_INTEGER : TYPE_FLOAT;
        if (s.number_type == TYPE_INTEGER) s.number.i = program->steps[1].number.i;
        else s.number.f = program->steps[1].number.f;
    }
    return s;
}

void keep_name(ArraySite& site, const Reference& ref) {
    std::memset(site.name, 0, sizeof site.name);
    std::memcpy(site.name, ref.name, static_cast<size_t>(ref.length));
    site.hash = ref.hash;
    site.length = ref.length;
}

void remember_entry(ArraySite& site, int slot) {
    site.ready = false;
    site.variables = variable_generation;
    site.depth = calls.depth;
    site.default_type = option.default_type;
    site.slot = slot;
}

// The first look-up at a stored position: the reference is read and cut as
// always; a site is kept when every subscript can be evaluated where it is
// stored.  Returns the site to fill once the entry is known, or null.
ArraySite* read_site_reference(uint8_t* text, Reference& ref) {
    SubscriptSources stored;
    stored.usable = false;
    read_reference(text, 0, 0, ref, &stored);
    if (!ref.brackets || !stored.usable || ref.count > MAX_DIMENSIONS) return nullptr;
    ArraySite& site = array_site_of(text);
    site.text = text;
    site.program = program_generation;
    site.variables = variable_generation - 1;  // no entry found yet
    site.routines = routine_index_generation - 1;  // nor the routines looked at
    site.count = static_cast<uint8_t>(ref.count);
    site.suffix = ref.suffix;
    // The name, its suffix and the bracket share the limit (see reference_end).
    site.long_name = ref.length + (ref.suffix ? 1 : 0) + 1 > MAX_NAME_LENGTH;
    site.end = ref.end;
    site.evaluates = false;
    site.ready = false;
    keep_name(site, ref);
    for (int k = 0; k < ref.count; ++k) {
        site.subscripts[k] = site_subscript(stored.at[k]);
        site.evaluates |= !site.subscripts[k].lone;
    }
    return &site;
}

// The table search of a plain look-up, and the entry it found or made.
void* search_and_find(const Reference& ref, int* found) {
    SearchResult search = search_table(ref);
    int index = search.match >= 0 ? search.match : search.global;
    *found = index;
    return index >= 0 ? existing_variable(index, ref, 0) : new_variable(ref, 0, 0, search);
}

// Evaluates a subscript of a site into v, as the replay of its steps would:
// the variable is read from the entry it found while that is what the
// look-up would find (or else looked up), then the operator is applied to
// it and the number.  True when what the variable's reading found changed.
bool evaluate_site_subscript(SiteSubscript& s, Value& v) {
    if (!s.lone) {
        evaluate_expression(s.text, v, false);  // v asks for no type
        return false;
    }
    bool changed = false;
    if (scalar_target_current(s.found)) {
        last_found = s.found.entry;
        load_value(static_cast<const uint8_t*>(scalar_target_value(s.found)), &v);
    } else {
        read_variable(s.lone, &v);
        s.found = is_scalar_entry(last_found) ? scalar_target_of(last_found) : NOTHING_FOUND;
        changed = true;
    }
    if (s.op) {
        Value number{};
        number.type = s.number_type;
        if (s.number_type == TYPE_INTEGER) number.i = s.number.i;
        else number.f = s.number.f;
        apply_binary_operator(v, s.op, s.quick, number);
    }
    return changed;
}

// The element a current site names.  When evaluating the subscripts may
// look up other elements, whose sites may take this one's slot, what the
// site says is copied out first; the site is checked again afterwards.
[[gnu::noinline]] void* site_element(uint8_t* text, ArraySite& site, Reference& ref, uint8_t** end) {
    const int count = site.count;
    const bool evaluates = site.evaluates;
    SiteSubscript copies[MAX_DIMENSIONS];
    SiteSubscript* subscripts = site.subscripts;
    if (evaluates) {
        for (int k = 0; k < count; ++k) copies[k] = site.subscripts[k];
        subscripts = copies;
    }
    const uint8_t suffix = site.suffix;
    const bool long_name = site.long_name;
    uint8_t* const reference_end = site.end;
    ref.count = count;
    bool found_changed = false;
    for (int k = 0; k < count; ++k) {
        Value v{};
        found_changed |= evaluate_site_subscript(subscripts[k], v);
        if (!take_subscript(v, ref, k)) break;
    }
    *end = long_name ? nullptr : reference_end;
    const bool same_site = site.text == text && site.program == program_generation;
    if (same_site && found_changed && evaluates)
        for (int k = 0; k < count; ++k) site.subscripts[k].found = copies[k].found;
    if (same_site && site.variables == variable_generation && site.depth == calls.depth &&
        site.default_type == option.default_type) {
        // The entry passed existing_variable's checks of its bounds and type
        // for this count of subscripts, and would again; a string subscript
        // makes a count no array has.
        last_found = site.slot;
        if (ref.count != count) signal_error("Array dimensions");
        if (!site.ready && !evaluates) {
            bool ready = true;
            for (int k = 0; k < count; ++k) {
                const ScalarTarget& t = site.subscripts[k].found;
                ready &= t.entry >= 0 && t.variables == site.variables && t.depth == site.depth &&
                         t.default_type == site.default_type;
            }
            site.ready = ready;
        }
        return element_address(VariableTable[site.slot], ref);
    }
    ref.suffix = suffix;
    ref.whole_array = false;
    ref.brackets = true;
    ref.end = reference_end;
    if (same_site && holds_name(site.name, site.length, site.hash, site.slot)) {
        // The search would find the entry found before (the table or the
        // level moved, a call made and released its locals), which must
        // pass the checks again: it may be another array of the name.
        void* value = existing_variable(site.slot, ref, 0);
        remember_entry(site, site.slot);
        return value;
    }
    // The name is read again when the site was taken: no program change
    // comes back here (RUN from inside an evaluation never returns), so it
    // is the same.
    read_name(text, ref);
    int index;
    void* value = search_and_find(ref, &index);
    if (index >= 0) {
        if (!same_site) site.routines = routine_index_generation - 1;
        site.ready = false;
        site.text = text;
        site.program = program_generation;
        site.count = static_cast<uint8_t>(count);
        site.suffix = suffix;
        site.long_name = long_name;
        site.evaluates = evaluates;
        site.end = reference_end;
        if (evaluates)
            for (int k = 0; k < count; ++k) site.subscripts[k] = copies[k];
        keep_name(site, ref);
        remember_entry(site, index);
    }
    return value;
}

uint8_t* reference_end(uint8_t* text, const Reference& ref);

// Finds or makes the variable; `end`, when given, receives where the
// reference ends.
void* locate(uint8_t* text, unsigned options, uint8_t explicit_type, Reference& ref, const uint8_t* key,
             uint8_t** end = nullptr) {
    last_found = -1;
    ArraySite* site = nullptr;
    if (options == 0 && explicit_type == 0 && in_program_memory(text)) {
        ArraySite& current = array_site_of(text);
        if (current.text == text && current.program == program_generation) {
            uint8_t* element_end;
            void* value = site_element(text, current, ref, &element_end);
            if (end) *end = element_end ? element_end : skip_variable_reference(text);
            return value;
        }
        site = read_site_reference(text, ref);
    } else {
        read_reference(text, options, explicit_type, ref);
    }
    SearchResult search = search_table(ref);
    if (options & LOOKUP_LOCAL) {
        // A global of the same name does not matter: the new local hides it.
        if (search.match >= 0) signal_error("$ already declared", ref.name);
        return new_variable(ref, options, explicit_type, search);
    }
    if (options & LOOKUP_DECLARE) {
        if (search.match >= 0 || search.global >= 0) signal_error("$ already declared", ref.name);
        return new_variable(ref, options, explicit_type, search);
    }
    int index = search.match >= 0 ? search.match : search.global;
    void* value = index >= 0 ? existing_variable(index, ref, options) : new_variable(ref, options, explicit_type, search);
    if (site && index >= 0) remember_entry(*site, index);
    if (key && !ref.brackets) remember_site(key, ref, const_cast<uint8_t*>(key) + (reference_end(text, ref) - text));
    if (end) *end = reference_end(text, ref);
    return value;
}

// Where skip_variable_reference would find the reference to end, taken from
// what the look-up read: after the bracket list that follows the name at
// once, or after the name when no bracket follows it.  A bracket after
// spaces, and names too long for the limits, go through the scan itself.
uint8_t* reference_end(uint8_t* text, const Reference& ref) {
    uint8_t* start = skip_spaces(text);
    uint8_t* after_name = start + ref.length + (ref.suffix ? 1 : 0);
    const long used = (after_name - start) + (ref.brackets ? 1 : 0);
    if (used > MAX_NAME_LENGTH) return skip_variable_reference(text);
    if (ref.brackets) return ref.end;
    if (*skip_spaces(after_name) == '(') return skip_variable_reference(text);
    return after_name;
}

}  // namespace

uint8_t* read_variable_name(uint8_t* text, VariableName& name) {
    uint8_t* p = text;
    std::memset(name.name, 0, sizeof name.name);
    if (scan_name(p, name.name, name.length, name.hash, name.suffix) != NameFault::none) return nullptr;
    return p;
}

// new_variable's path for a declared local scalar or whole-array parameter
// of a name read before, step for step: the same checks and messages, the
// same slot, storage and links.  With nothing after the name a string's
// length is the longest, and nothing evaluated in between can have made the
// name, so new_variable's second search has nothing to find.
FoundVariable declare_named_local(const VariableName& name, bool whole_array, unsigned options, uint8_t explicit_type) {
    // The reading's own checks, as read_reference makes them.
    if (name.suffix && (explicit_type & VAR_TYPED) && (explicit_type & TYPE_BITS) != name.suffix)
        signal_error("Conflicting variable type");
    if (!name.suffix && option.default_type == 0 && !(explicit_type & TYPE_BITS))
        signal_error("Variable type not specified");
    last_found = -1;
    // The search's match: an entry of the name at this level (outside any
    // call, the global).  A level that never made an entry in the name's
    // bucket has none.
    const int depth = calls.depth;
    const unsigned bucket = index_bucket(name.hash, depth);
    if ((depth == 0 || (depth <= MAX_LOCAL_LEVEL && (level_buckets[depth] & bucket_bit(bucket)))) &&
        indexed_slot(name.name, name.length, name.hash, depth) >= 0)
        signal_error("$ already declared", name.name);

    uint8_t type = name.suffix ? name.suffix : (explicit_type & TYPE_BITS) ? (explicit_type & TYPE_BITS)
                                                                         : option.default_type;
    if (type == 0) signal_error("Variable type not specified");
    type |= explicit_type & (VAR_TYPED | VAR_CONSTANT);
    if (!(options & LOOKUP_NO_NAME_CHECK) && routine_name_exists(name.name))
        signal_error("A sub/fun has the same name: $", name.name);
    if (depth > MAX_LOCAL_LEVEL) signal_error("Not enough memory");

    const bool owns_storage = !whole_array && (type & TYPE_STRING);
    bool grown;
    const int index = take_slot(&grown);
    uint8_t* storage = owns_storage ? heap_alloc(element_size_for(type, MAX_STRING_LENGTH)) : nullptr;
    free_slot_bound = grown ? 0 : index;
    VariableEntry& e = VariableTable[index];
    std::memset(&e, 0, sizeof e);
    std::memcpy(e.name, name.name, MAX_NAME_LENGTH);  // zero-filled past the name
    e.type = type;
    e.body = current_body;
    e.level = static_cast<uint8_t>(depth);
    index_entry(index, bucket, depth);
    ++variable_generation;
    e.max_length = MAX_STRING_LENGTH;
    last_found = index;
    if (whole_array) {
        e.bounds[0] = -1;  // the caller supplies the argument's bounds and storage
        return {nullptr, index};
    }
    if (!owns_storage) return {&e.value, index};
    e.value.storage = storage;
    return {storage, index};
}

FoundVariable locate_variable(uint8_t* text, unsigned options, uint8_t explicit_type) {
    const uint8_t* key = site_key(text, options, explicit_type);
    if (key)
        if (const ScalarSite* site = current_site(key)) {
            void* value = site_value(*site);
            return {value, last_found};
        }
    Reference ref;
    void* value = locate(text, options, explicit_type, ref, key);
    return {value, last_found};
}

namespace {

bool site_ready(const ArraySite& site) {
    return site.ready && site.variables == variable_generation && site.depth == calls.depth &&
           site.default_type == option.default_type;
}

// The element of a ready site: what site_element does when every entry it
// looks at is current, without looking.
void* ready_element(const ArraySite& site) {
    Reference ref;
    const int count = site.count;
    ref.count = count;
    for (int k = 0; k < count; ++k) {
        const SiteSubscript& s = site.subscripts[k];
        const VariableEntry& e = VariableTable[s.found.entry];
        const uint8_t type = e.type & TYPE_BITS;
        const void* value = scalar_target_value(s.found);
        if (!s.op && type == TYPE_FLOAT) {
            double f;
            std::memcpy(&f, value, sizeof f);
            const int64_t subscript = float_to_int32(f);
            if (subscript < option.base) signal_error("Dimensions");
            ref.subscripts[k] = subscript;
            continue;
        }
        Value v{};
        v.type = type;
        if (type == TYPE_STRING) v.s = static_cast<CountedString*>(const_cast<void*>(value));
        else if (type == TYPE_INTEGER) std::memcpy(&v.i, value, sizeof v.i);
        else std::memcpy(&v.f, value, sizeof v.f);
        if (s.op) {
            Value number{};
            number.type = s.number_type;
            if (s.number_type == TYPE_INTEGER) number.i = s.number.i;
            else number.f = s.number.f;
            apply_binary_operator(v, s.op, s.quick, number);
        }
        if (!take_subscript(v, ref, k)) break;
    }
    last_found = site.slot;
    if (ref.count != count) signal_error("Array dimensions");
    const VariableEntry& e = VariableTable[site.slot];
    // element_address for one and two subscripts.
    const int64_t base = option.base;
    if (count == 1) {
        const int64_t s = ref.subscripts[0];
        if (s < base || s > e.bounds[0]) signal_error("Index out of bounds");
        return e.value.storage + (s - base) * element_size(e);
    }
    if (count == 2) {
        const int64_t s0 = ref.subscripts[0], s1 = ref.subscripts[1];
        if (s1 < base || s1 > e.bounds[1]) signal_error("Index out of bounds");
        if (s0 < base || s0 > e.bounds[0]) signal_error("Index out of bounds");
        return e.value.storage + ((s1 - base) * (e.bounds[0] - base + 1) + (s0 - base)) * element_size(e);
    }
    return element_address(e, ref);
}

}  // namespace

FoundVariable locate_known_element(uint8_t* text) {
    ArraySite& site = array_site_of(text);
    if (site.text != text || site.program != program_generation) return {nullptr, -1};
    if (site_ready(site)) {
        void* value = ready_element(site);
        return {value, last_found};
    }
    Reference ref;
    uint8_t* end;
    void* value = site_element(text, site, ref, &end);
    return {value, last_found};
}

namespace {
[[gnu::noinline]] uint8_t* read_unready_element(uint8_t* text, Value* v, bool no_function);
}

uint8_t* read_element(uint8_t* text, Value* v, bool no_function) {
    const ArraySite& site = array_site_of(text);
    if (site.text == text && site.program == program_generation && site.routines == routine_index_generation &&
        site_ready(site)) {
        load_value(static_cast<const uint8_t*>(ready_element(site)), v);
        return site.long_name ? skip_variable_reference(text) : site.end;
    }
    return read_unready_element(text, v, no_function);
}

namespace {

// read_element for a site that is not ready, or not there.
uint8_t* read_unready_element(uint8_t* text, Value* v, bool no_function) {
    ArraySite& site = array_site_of(text);
    const bool current = site.text == text && site.program == program_generation;
    if (!no_function) {
        if (!current || site.routines != routine_index_generation) return nullptr;
    } else {
        // The look-up that found no FUNCTION was made just now.
        const unsigned routines = routine_index_generation;
        if (!current) {
            uint8_t* end = read_variable(text, v);
            ArraySite& made = array_site_of(text);
            if (made.text == text && made.program == program_generation) made.routines = routines;
            return end;
        }
        site.routines = routines;
    }
    Reference ref;
    uint8_t* end;
    const uint8_t* value = static_cast<uint8_t*>(site_element(text, site, ref, &end));
    if (!end) end = skip_variable_reference(text);
    load_value(value, v);
    return end;
}

}  // namespace

// A read no current site answers: the reference is read and looked up.  Out
// of line, so that the remembered read carries none of its frame.
[[gnu::noinline]] static uint8_t* read_variable_of_text(uint8_t* text, const uint8_t* key, Value* v) {
    Reference ref;
    uint8_t* end;
    load_value(static_cast<uint8_t*>(locate(text, 0, 0, ref, key, &end)), v);
    return end;
}

// A read whose site holds the text in this program, but whose table or call
// level changed since it was checked.
[[gnu::noinline]] static uint8_t* read_variable_of_stale_site(uint8_t* text, ScalarSite& site, Value* v) {
    if (const ScalarSite* checked = checked_site(site)) [[likely]] {
        load_value(static_cast<uint8_t*>(site_value(*checked)), v);
        return checked->end;
    }
    return read_variable_of_text(text, text, v);
}

// Only stored text is ever remembered, so a site naming `text` says it is
// stored.  The rest of current_site runs out of line, so that the plain case
// saves no registers.
inline uint8_t* read_variable_of_site(uint8_t* text, ScalarSite& site, Value* v) {
    if (site.text != text || site.program != program_generation) [[unlikely]]
        return read_variable_of_text(text, in_program_memory(text) ? text : nullptr, v);
    if (site.variables == variable_generation && site.depth == calls.depth) [[likely]] {
        load_value(static_cast<uint8_t*>(site_value(site)), v);
        return site.end;
    }
    return read_variable_of_stale_site(text, site, v);
}

uint8_t* read_variable(uint8_t* text, Value* v) { return read_variable_of_site(text, site_of(text), v); }

void* variable_site(const uint8_t* text) { return &site_of(text); }

uint8_t* read_variable_at(uint8_t* text, void* site, Value* v) {
    return read_variable_of_site(text, *static_cast<ScalarSite*>(site), v);
}
