// The remembered scalar sites: where the plain look-up of a scalar at a
// stored position led, so that reading it again (read_variable, the replay's
// variable step, locate_variable) skips reading the name and searching the
// table.  The current-site path of read_variable is the hottest in the
// interpreter: it and the small routines it inlines stay in this file.
#include <cstring>

#include "vars/vars_internal.h"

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
//
// `reading` is what the last reading at the site that passed its checks
// found (see VariableReading): the replay of an expression reads the value
// straight from it, and so does read_variable.
struct ScalarSite {
    mutable VariableReading reading;
    const uint8_t* text;
    unsigned program;
    unsigned variables;  // variable_generation when the entry was last checked
    int depth;           // the call level it was checked at
    int slot;
    int made;  // the entry's place in its level's order; -1 for none
    // The stamp of the level it was found at, when the entry is one of the
    // locals a known call made there (level_form); 0 otherwise.  A level of
    // the same stamp holds the same name at the same place in its order.
    uint32_t form;
    unsigned hash;
    int length;
    uint8_t suffix;
    uint8_t* end;                // of the reference
    char name[MAX_NAME_LENGTH];  // as an entry holds it: capitals, zero-filled
};
constexpr unsigned SCALAR_SITES = 1024;  // a power of two
ScalarSite scalar_sites[SCALAR_SITES];

ScalarSite& site_of(const uint8_t* text) { return scalar_sites[position_slot(text, SCALAR_SITES)]; }

}  // namespace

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
namespace {

bool site_holds(const ScalarSite& site, int slot) { return holds_name(site.name, site.length, site.hash, slot); }

// The entry's place among the first locals its level made, or -1.
int made_order(int slot) {
    const int level = VariableTable[slot].level;
    if (level == 0) return -1;
    for (int k = 0; k < level_made[level]; ++k)
        if (level_order[level][k] == slot) return k;
    return -1;
}

// The stamp of the level a local at `made` in its order was found at, when
// a known call made it there.
uint32_t form_of(int made, int depth) {
    return made >= 0 && depth < LEVELS && made < level_form_count[depth] ? level_form[depth] : 0;
}

// The site's entry, found at this level: what it says from now on.
inline const ScalarSite* found_at(ScalarSite& site, int slot, int depth) {
    site.slot = slot;
    site.variables = variable_generation;
    site.depth = depth;
    return &site;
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
    site.form = VariableTable[slot].level == depth ? form_of(site.made, depth) : 0;
    return found_at(site, slot, depth);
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
    // A level made by a known call of the routine whose call made the site's
    // entry holds it at the same place: nothing of the level has gone since
    // it was made.  level_form[0] is always 0, and so is a global's site's.
    if (depth < LEVELS && site.form == level_form[depth] && site.form != 0)
        return found_at(site, level_order[depth][site.made], depth);
    // level_made[0] is always 0, so a global's site (made < 0) never passes.
    if (site.made >= 0 && depth <= MAX_LOCAL_LEVEL && site.made < level_made[depth]) {
        const int slot = level_order[depth][site.made];
        const VariableEntry& e = VariableTable[slot];
        if (e.level == depth && e.type != 0 && slot < variable_count &&
            std::memcmp(e.name, site.name, MAX_NAME_LENGTH) == 0) {
            site.form = form_of(site.made, depth);
            return found_at(site, slot, depth);
        }
    }
    return refreshed_site(site);
}

}  // namespace

void forget_level_forms() {
    std::memset(level_form, 0, sizeof level_form);
    for (ScalarSite& site : scalar_sites) site.form = 0;
}

void remember_site(const uint8_t* key, const Reference& ref, uint8_t* end) {
    ScalarSite& site = site_of(key);
    site.text = key;
    site.program = program_generation;
    site.variables = variable_generation;
    site.depth = calls.depth;
    site.slot = last_found;
    site.made = made_order(last_found);
    site.form = VariableTable[last_found].level == calls.depth ? form_of(site.made, calls.depth) : 0;
    site.hash = ref.hash;
    site.length = ref.length;
    site.suffix = ref.suffix;
    site.end = end;
    std::memset(site.name, 0, sizeof site.name);
    std::memcpy(site.name, ref.name, static_cast<size_t>(ref.length));
}

namespace {

// The existing-variable checks of a scalar, for the entry a site names;
// always inlined, since the current-site read is made of little else.
// What they found is kept as the site's reading.
[[gnu::always_inline]] inline void* site_value(const ScalarSite& site) {
    last_found = site.slot;
    VariableEntry& e = VariableTable[site.slot];
    // existing_variable's checks of a scalar.
    if (e.bounds[0] != 0) signal_error("Array dimensions");
    check_entry_type(e, site.suffix);
    void* value = (e.type & (TYPE_STRING | VAR_REFERENCE)) ? static_cast<void*>(e.value.storage) : &e.value;
    VariableReading& r = site.reading;
    r.text = site.text;
    r.program = program_generation;
    r.variables = variable_generation;
    r.depth = calls.depth;
    r.default_type = option.default_type;
    r.type = static_cast<uint8_t>(e.type & TYPE_BITS);
    r.slot = site.slot;
    r.value = value;
    r.end = site.end;
    return value;
}

// The position a plain scalar look-up of `text` is remembered by: the text
// itself when it is stored, or null when it is not or the look-up is not
// plain.
const uint8_t* site_key(uint8_t* text, unsigned options, uint8_t explicit_type) {
    if ((options & ~LOOKUP_MUST_EXIST) != 0 || explicit_type != 0) return nullptr;
    return in_program_memory(text) ? text : nullptr;
}

}  // namespace

// A look-up no current or stamped site answers.
[[gnu::noinline]] static FoundVariable locate_variable_of_text(uint8_t* text, unsigned options, uint8_t explicit_type,
                                                               const uint8_t* key) {
    if (key)
        if (const ScalarSite* site = current_site(key)) {
            void* value = site_value(*site);
            return {value, last_found};
        }
    Reference ref;
    void* value = locate(text, options, explicit_type, ref, key);
    return {value, last_found};
}

FoundVariable locate_variable(uint8_t* text, unsigned options, uint8_t explicit_type) {
    const uint8_t* key = site_key(text, options, explicit_type);
    if (key) {
        ScalarSite& site = site_of(key);
        const int depth = calls.depth;
        if (site.text == key && site.program == program_generation) {
            if (site.variables == variable_generation && site.depth == depth) {
                void* value = site_value(site);
                return {value, last_found};
            }
            if (depth < LEVELS && site.form == level_form[depth] && site.form != 0) {
                found_at(site, level_order[depth][site.made], depth);
                void* value = site_value(site);
                return {value, last_found};
            }
        }
    }
    return locate_variable_of_text(text, options, explicit_type, key);
}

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
[[gnu::noinline]] static uint8_t* read_variable_of_checked_site(uint8_t* text, ScalarSite& site, Value* v) {
    if (const ScalarSite* checked = checked_site(site)) [[likely]] {
        load_value(static_cast<uint8_t*>(site_value(*checked)), v);
        return checked->end;
    }
    return read_variable_of_text(text, text, v);
}

// The same, first for a local of a level made like the one the site was
// found at (checked_site's first question), with nothing else to set up.
[[gnu::noinline]] static uint8_t* read_variable_of_stale_site(uint8_t* text, ScalarSite& site, Value* v) {
    const int depth = calls.depth;
    if (depth < LEVELS && site.form == level_form[depth] && site.form != 0) [[likely]] {
        found_at(site, level_order[depth][site.made], depth);
        load_value(static_cast<uint8_t*>(site_value(site)), v);
        return site.end;
    }
    return read_variable_of_checked_site(text, site, v);
}

// Only stored text is ever remembered, so a site naming `text` says it is
// stored.  The rest of current_site runs out of line, so that the plain case
// saves no registers.
inline uint8_t* read_variable_of_site(uint8_t* text, ScalarSite& site, Value* v) {
    if (reading_holds(site.reading, text, variable_generation)) [[likely]] {
        last_found = site.reading.slot;
        load_reading(site.reading, v);
        return site.reading.end;
    }
    if (site.text != text || site.program != program_generation) [[unlikely]]
        return read_variable_of_text(text, in_program_memory(text) ? text : nullptr, v);
    if (site.variables == variable_generation && site.depth == calls.depth) [[likely]] {
        load_value(static_cast<uint8_t*>(site_value(site)), v);
        return site.end;
    }
    return read_variable_of_stale_site(text, site, v);
}

uint8_t* read_variable(uint8_t* text, Value* v) { return read_variable_of_site(text, site_of(text), v); }

const VariableReading* variable_site(const uint8_t* text) { return &site_of(text).reading; }

// The replay reads a reading that holds itself: this is the rest.
uint8_t* read_variable_at(uint8_t* text, const VariableReading*, Value* v) {
    return read_variable_of_site(text, site_of(text), v);
}
