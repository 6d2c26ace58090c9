// The variable table and its one look-up routine.
//
// Every statement and the evaluator reach variables through locate_variable,
// so the scalar path stays short: the name is read into a local buffer and
// hashed on the way, only the entries of its index chain are compared, and a
// float or integer scalar never touches the heap.
//
// This file holds the reading of a reference, the table search, the checks
// of an existing entry, the making of a new one, and locate, which does all
// of it.  What the look-up remembers of a stored position is kept apart:
// scalar_sites.cpp (with locate_variable, which asks a scalar site before
// calling locate) and array_sites.cpp; named_locals.cpp makes the locals of
// known calls.
#include <cstring>

#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/arithmetic.h"
#include "vars/vars_internal.h"

VariableEntry VariableTable[MAX_VARIABLES];
int variable_count;
unsigned variable_generation;
void (*variable_storage_erased)(const void* begin, const void* end);
Options option{0, false, TYPE_FLOAT, 0, false};

// The entry the last look-up found or made; locate_variable hands it out.
int last_found;

namespace {

// The split list of a subscript text: at most seven subscripts and their commas.
constexpr int MAX_SUBSCRIPT_ENTRIES = 16;
constexpr int16_t MAX_BOUND = 32767;

uint8_t to_capital(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 0x20) : c; }

}  // namespace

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

namespace {

// Splits and evaluates the bracketed subscripts at `open`.  Kept apart so the
// scalar path does not carry the split buffers.
// Evaluates ref.count subscripts, the k-th at texts[k * stride], in their
// order: a string one makes the count one no array has, and stops there.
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

}  // namespace

void read_reference(uint8_t* text, unsigned options, uint8_t explicit_type, Reference& ref,
                    SubscriptSources* stored) {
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

namespace {

// Names are short: a plain loop beats a library call made for every entry
// of every look-up.
bool same_name(const VariableEntry& e, const char* name, int length) {
    for (int k = 0; k < length; ++k)
        if (e.name[k] != name[k]) return false;
    return length == MAX_NAME_LENGTH || e.name[length] == 0;
}

}  // namespace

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

namespace {

int bound_count(const VariableEntry& e) {
    int n = 0;
    while (n < MAX_DIMENSIONS && e.bounds[n] != 0) ++n;
    return n;
}

}  // namespace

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

namespace {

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

// Finds or makes the variable; `end`, when given, receives where the
// reference ends.
void* locate(uint8_t* text, unsigned options, uint8_t explicit_type, Reference& ref, const uint8_t* key,
             uint8_t** end) {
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

