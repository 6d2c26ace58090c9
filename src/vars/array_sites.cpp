// The remembered array sites and the element addressing they lead to: a
// plain look-up of an array element in the stored program keeps what reading
// its name and cutting its subscripts found, so that the next look-up there
// only evaluates the subscripts (read_element, locate_known_element, and
// locate's own first step).  The array-site read and the routines it inlines
// stay in this file.
#include <cstring>

#include "expr/arithmetic.h"
#include "vars/vars_internal.h"

ArraySite array_sites[ARRAY_SITES];

namespace {

constexpr ScalarTarget NOTHING_FOUND{0, 0, 0, -1};

// A subscript stored at `text`, with the shape of its remembered steps when
// it has one of those above and nothing follows that the evaluation would
// refuse (nothing is remembered for an expression that failed).
SiteSubscript site_subscript(uint8_t* text) {
    SiteSubscript s{text, nullptr, NOTHING_FOUND, 0, QuickOperator::none, 0, SubscriptForm::general, {0}, nullptr, {}, {}};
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

}  // namespace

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
    site.quick = false;
    keep_name(site, ref);
    for (int k = 0; k < ref.count; ++k) {
        site.subscripts[k] = site_subscript(stored.at[k]);
        site.evaluates |= !site.subscripts[k].lone;
    }
    return &site;
}

namespace {

// The table search of a plain look-up, and the entry it found or made.
void* search_and_find(const Reference& ref, int* found) {
    SearchResult search = search_table(ref);
    int index = search.match >= 0 ? search.match : search.global;
    *found = index;
    return index >= 0 ? existing_variable(index, ref, 0) : new_variable(ref, 0, 0, search);
}

// The operator and number of a subscript such as `J + 1`, applied to the
// variable's value in v; a lone variable has none.
inline void apply_subscript_operator(const SiteSubscript& s, Value& v) {
    if (!s.op) return;
    Value number{};
    number.type = s.number_type;
    if (s.number_type == TYPE_INTEGER) number.i = s.number.i;
    else number.f = s.number.f;
    apply_binary_operator(v, s.op, s.quick, number);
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
    apply_subscript_operator(s, v);
    return changed;
}

// How a ready site reads the subscript, from its variable's entry as found
// (see SubscriptForm), for the array's upper bound `bound` there: the
// entry's type and where its value is stay as they are while the table
// does, and so do the array's bounds and OPTION BASE, which cannot change
// while an array is laid out.  False for the general form.
bool plan_subscript(SiteSubscript& s, int bound) {
    const int base = option.base;
    s.f.low = base > 0 ? base - 0.5 : 0.0;
    s.f.high = bound;
    const uint8_t type = VariableTable[s.found.entry].type & TYPE_BITS;
    s.value = scalar_target_value(s.found);
    s.form = SubscriptForm::general;
    const QuickOperator op = s.op ? s.quick : QuickOperator::none;
    const bool arithmetic = op == QuickOperator::add || op == QuickOperator::subtract || op == QuickOperator::multiply;
    if (s.op && !arithmetic) return false;
    if (type == TYPE_FLOAT) {
        const double n = !s.op ? 0.0 : s.number_type == TYPE_INTEGER ? static_cast<double>(s.number.i) : s.number.f;
        s.f.scale = op == QuickOperator::multiply ? n : 1.0;
        s.f.offset = op == QuickOperator::add ? n : op == QuickOperator::subtract ? -n : 0.0;
        s.form = SubscriptForm::float_;
    } else if (type == TYPE_INTEGER && (!s.op || s.number_type == TYPE_INTEGER)) {
        const int64_t n = !s.op ? 0 : s.number.i;
        s.i.scale = op == QuickOperator::multiply ? n : 1;
        s.i.offset = op == QuickOperator::add ? n : op == QuickOperator::subtract ? integer_difference(0, n) : 0;
        s.i.low = base;
        s.i.high = bound;
        s.form = SubscriptForm::integer;
    }
    return s.form != SubscriptForm::general;
}

}  // namespace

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
            if (ready) {
                bool quick = count >= 1 && count <= 2 && !site.long_name;
                const VariableEntry& e = VariableTable[site.slot];
                for (int k = 0; k < count; ++k) quick &= plan_subscript(site.subscripts[k], e.bounds[k]);
                site.quick = quick;
                site.element_type = e.type & TYPE_BITS;
                site.size = static_cast<int64_t>(element_size(e));
                site.stride = count == 2 ? (e.bounds[0] - option.base + 1) * site.size : 0;
                site.origin = option.base * (site.size + site.stride);
            }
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
        site.quick = false;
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

namespace {

// A subscript of the general form, as the reading takes it: a string one
// makes a count no array has, and no later subscript is evaluated.
[[gnu::noinline]] int64_t general_subscript(const SiteSubscript& s, int slot) {
    const uint8_t type = VariableTable[s.found.entry].type & TYPE_BITS;
    const void* value = scalar_target_value(s.found);
    Value v{};
    v.type = type;
    if (type == TYPE_STRING) v.s = static_cast<CountedString*>(const_cast<void*>(value));
    else if (type == TYPE_INTEGER) std::memcpy(&v.i, value, sizeof v.i);
    else std::memcpy(&v.f, value, sizeof v.f);
    apply_subscript_operator(s, v);
    if (v.type & TYPE_STRING) {
        last_found = slot;
        signal_error("Array dimensions");
    }
    return (v.type & TYPE_FLOAT) ? float_to_int32(v.f) : v.i;
}

// A subscript of a ready site, as evaluating it and taking it would give it;
// `quick` when the site has no subscript of the general form.  `within`
// says that it lies within the array's bounds; otherwise the caller checks.
// A float within its range is not negative, so its rounding half away from
// zero is the truncation of value + 0.5, and no more than the upper bound,
// so the rounding goes no higher.
template <bool quick>
[[gnu::always_inline]] inline int64_t ready_subscript(const SiteSubscript& s, int slot, bool* within) {
    int64_t value;
    if (s.form == SubscriptForm::float_) {
        double f;
        std::memcpy(&f, s.value, sizeof f);
        const double x = f * s.f.scale + s.f.offset;
        *within = x >= s.f.low && x <= s.f.high;
        if (*within) [[likely]]
            return static_cast<int32_t>(x + 0.5);
        value = float_to_int32(x);
    } else if (quick || s.form == SubscriptForm::integer) {
        int64_t i;
        std::memcpy(&i, s.value, sizeof i);
        value = wrap(bits(i) * bits(s.i.scale) + bits(s.i.offset));
        *within = value >= s.i.low && value <= s.i.high;
        if (*within) [[likely]]
            return value;
    } else {
        *within = false;
        value = general_subscript(s, slot);
    }
    if (value < option.base) signal_error("Dimensions");
    return value;
}

// The element of a quick site with `count` subscripts (one or two): what
// site_element does when every entry it looks at is current, without
// looking.  Every subscript is taken, in order, before any is checked
// against the bounds, the last one first.
template <int count>
[[gnu::always_inline]] inline void* quick_element(const ArraySite& site) {
    const int slot = site.slot;
    const VariableEntry& e = VariableTable[slot];
    if constexpr (count == 1) {
        bool within;
        const int64_t s = ready_subscript<true>(site.subscripts[0], slot, &within);
        last_found = slot;
        if (!within && s > e.bounds[0]) signal_error("Index out of bounds");
        return e.value.storage + s * site.size - site.origin;
    } else {
        bool within0, within1;
        const int64_t s0 = ready_subscript<true>(site.subscripts[0], slot, &within0);
        const int64_t s1 = ready_subscript<true>(site.subscripts[1], slot, &within1);
        last_found = slot;
        if (!(within0 && within1)) [[unlikely]] {
            if (s1 > e.bounds[1]) signal_error("Index out of bounds");
            if (s0 > e.bounds[0]) signal_error("Index out of bounds");
        }
        return e.value.storage + s0 * site.size + s1 * site.stride - site.origin;
    }
}
[[gnu::always_inline]] inline void* quick_element(const ArraySite& site) {
    return site.count == 1 ? quick_element<1>(site) : quick_element<2>(site);
}

// The element of a ready site with a subscript of the general form, or more
// than two: the same, through the general element address.
[[gnu::noinline]] void* general_ready_element(const ArraySite& site) {
    const int count = site.count;
    const int slot = site.slot;
    Reference ref;
    ref.count = count;
    bool within;
    for (int k = 0; k < count; ++k) ref.subscripts[k] = ready_subscript<false>(site.subscripts[k], slot, &within);
    last_found = slot;
    return element_address(VariableTable[slot], ref);
}

// Whether a site of the text and program looked up may be read ready, and
// quickly.
bool site_ready(const ArraySite& site) {
    return site.ready && site.variables == variable_generation && site.depth == calls.depth &&
           site.default_type == option.default_type;
}
bool site_quick(const ArraySite& site) {
    return site.quick && site.variables == variable_generation && site.depth == calls.depth &&
           site.default_type == option.default_type;
}

}  // namespace

FoundVariable locate_known_element(uint8_t* text) {
    ArraySite& site = array_site_of(text);
    if (site.text != text || site.program != program_generation) return {nullptr, -1};
    if (site_quick(site)) {
        void* value = quick_element(site);
        return {value, last_found};
    }
    if (site_ready(site)) {
        void* value = general_ready_element(site);
        return {value, last_found};
    }
    Reference ref;
    uint8_t* end;
    void* value = site_element(text, site, ref, &end);
    return {value, last_found};
}

namespace {
[[gnu::noinline]] bool read_unready_element(uint8_t* text, Value* v, bool no_function);
}

namespace {
// A quick site's element into v, out of line for two subscripts, so that
// the read of one needs no registers saved.
[[gnu::noinline]] void read_quick_pair(const ArraySite& site, Value* v) {
    load_value(static_cast<const uint8_t*>(quick_element<2>(site)), site.element_type, v);
}
}  // namespace

bool read_element(uint8_t* text, Value* v, bool no_function) {
    const ArraySite& site = array_site_of(text);
    if (site.text == text && site.program == program_generation && site.routines == routine_index_generation &&
        site_quick(site)) {
        if (site.count != 1) {
            read_quick_pair(site, v);
            return true;
        }
        load_value(static_cast<const uint8_t*>(quick_element<1>(site)), site.element_type, v);
        return true;
    }
    return read_unready_element(text, v, no_function);
}

namespace {

// read_element for a site that is not ready, or not there, or has a
// subscript of the general form, or a name too long (which the end of the
// reference refuses).
bool read_unready_element(uint8_t* text, Value* v, bool no_function) {
    ArraySite& site = array_site_of(text);
    const bool current = site.text == text && site.program == program_generation;
    if (current && site.routines == routine_index_generation && site_ready(site)) {
        load_value(static_cast<const uint8_t*>(general_ready_element(site)), v);
        if (site.long_name) skip_variable_reference(text);
        return true;
    }
    if (!no_function) {
        if (!current || site.routines != routine_index_generation) return false;
    } else {
        // The look-up that found no FUNCTION was made just now.
        const unsigned routines = routine_index_generation;
        if (!current) {
            read_variable(text, v);
            ArraySite& made = array_site_of(text);
            if (made.text == text && made.program == program_generation) made.routines = routines;
            return true;
        }
        site.routines = routines;
    }
    Reference ref;
    uint8_t* end;
    const uint8_t* value = static_cast<uint8_t*>(site_element(text, site, ref, &end));
    if (!end) skip_variable_reference(text);
    load_value(value, v);
    return true;
}

}  // namespace

