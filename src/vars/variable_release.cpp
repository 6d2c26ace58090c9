// Releasing variables: when a call level ends, all of them on CLEAR, RUN and
// the other resets, and one at a time for ERASE.  Entries are marked free in
// place; the table only shrinks from its end, and free entries inside it are
// reused by later look-ups.
//
// A statement holds on to what it found (an entry, a value field, storage)
// while it evaluates an expression, and the expression may call a FUNCTION
// whose body ERASEs or CLEARs that very variable.  So while a FUNCTION body
// runs, ERASE and CLEAR only unlink: the name is gone at once (the entry's
// name is emptied, and no look-up matches an empty name), but the entry keeps
// its type, so no new variable takes it, and its storage stays allocated.
// When the outermost statement ends (no FUNCTION body running any more),
// release_erased_variables gives them back.  The statement's own store into
// an erased variable is lost with it; everything else stays where it was.
#include <cstring>

#include "core/engine.h"
#include "core/keywords.h"
#include "memory/memory.h"
#include "vars/variable_index.h"
#include "vars/vars.h"

bool erased_variables_waiting;
uint32_t current_body;
static uint32_t bodies_numbered;

namespace {

// A reference borrows another variable's storage (a parameter, a STATIC's
// visible name, a FUNCTION's string result), so only the owner frees it.
bool owns_storage(const VariableEntry& e) {
    if (e.type & VAR_REFERENCE) return false;
    return (e.type & TYPE_STRING) || e.bounds[0] != 0;
}

bool is_erased(const VariableEntry& e) { return e.type != 0 && e.name[0] == 0; }

// Whether a statement outside the running FUNCTION body may hold the entry.
bool may_be_held(const VariableEntry& e) { return calls.function_bodies > 0 && e.body != current_body; }

[[gnu::always_inline]] inline void free_entry(int index) {
    VariableEntry& e = VariableTable[index];
    if (owns_storage(e)) heap_free(e.value.storage);
    level_form[e.level] = 0;
    e.type = 0;
    note_free_slot(index);
    e.name[0] = 0;
    std::memset(e.bounds, 0, sizeof e.bounds);
    e.level = 0;
    ++variable_generation;
}

// Hidden from every look-up (no name is empty) but kept, type and storage.
void unlink_entry(VariableEntry& e) {
    level_form[e.level] = 0;
    e.name[0] = 0;
    erased_variables_waiting = true;
    ++variable_generation;
}

// The hash the look-up gives the name (its capitals, no suffix).
unsigned name_hash(const VariableEntry& e) {
    unsigned hash = 0;
    for (int i = 0; i < MAX_NAME_LENGTH && e.name[i]; ++i) hash = hash * 31 + static_cast<uint8_t>(e.name[i]);
    return hash;
}

// The table shrinks only when its last entry goes.
void shrink_past(int index) {
    if (index == variable_count - 1 && VariableTable[index].type == 0) --variable_count;
}

size_t element_count(const VariableEntry& e) {
    size_t n = 1;
    for (int k = 0; k < MAX_DIMENSIONS && e.bounds[k] != 0; ++k) n *= static_cast<size_t>(e.bounds[k] - option.base + 1);
    return n;
}


// The bytes that others may hold on to: the whole block a string or an array
// owns (whatever OPTION BASE says by now), or the value field of a number.
// A reference holds nothing of its own, since it passes on the address of
// what it refers to.
struct Held {
    const uint8_t* begin;
    const uint8_t* end;
    bool contains(const void* p) const { return p >= begin && p < end; }
};

Held held_by(const VariableEntry& e) {
    if ((e.type & VAR_REFERENCE) || e.bounds[0] < 0) return {nullptr, nullptr};
    if (owns_storage(e)) return {e.value.storage, e.value.storage + heap_block_size(e.value.storage)};
    const uint8_t* field = reinterpret_cast<const uint8_t*>(&e.value);
    return {field, field + sizeof e.value};
}

// A by-reference parameter, a STATIC's visible name or a FOR loop that held
// on to an erased variable would go on writing into freed pages, or into an
// entry that another variable has taken since.  So such loops end, and such
// references become ordinary empty variables of their own, keeping their
// name, level, type, bounds and length.  While the erased storage is given
// back the references are marked free: should the storage of their own not
// fit, they are gone rather than left pointing at nothing.  With `keep` the
// entry is only unlinked (see the top of this file).
void give_back(int index, bool keep) {
    VariableEntry& e = VariableTable[index];
    const Held held = held_by(e);
    if (variable_storage_erased) variable_storage_erased(held.begin, held.end);
    uint8_t detached[MAX_VARIABLES] = {};
    for (int i = 0; i < variable_count; ++i) {
        VariableEntry& r = VariableTable[i];
        if (i == index || is_erased(r) || !(r.type & VAR_REFERENCE) || !held.contains(r.value.storage)) continue;
        detached[i] = r.type & ~VAR_REFERENCE;
        level_form[r.level] = 0;
        r.type = 0;
        note_free_slot(i);
    }

    if (keep) {
        unlink_entry(e);
        temp_in_use = true;  // so the statement's end comes to release_erased_variables
    } else {
        free_entry(index);
    }

    for (int i = 0; i < variable_count; ++i) {
        if (!detached[i]) continue;
        VariableEntry& r = VariableTable[i];
        r.value.i = 0;
        r.type = detached[i];
        const bool owns = owns_storage(r);
        const size_t size = element_count(r) * element_size(r);  // a string's size needs its type
        r.type = 0;
        note_free_slot(i);
        if (owns) r.value.storage = heap_alloc(size);
        r.type = detached[i];
    }
    shrink_past(index);
}

// Every variable of level L and deeper; 0: all of them, and the settings
// that go with them.  A call's release visits only the locals of its
// levels, in table order, so the table shrinks from its end exactly as a
// scan of it would leave it.
void release_levels(int level, bool keep) {
    if (level != 0) {
        take_locals_from(level, [level](int i) {
            if (i < variable_count && VariableTable[i].type != 0 && VariableTable[i].level >= level) {
                free_entry(i);
                shrink_past(i);
            }
        });
        return;
    }
    for (int i = 0; i < variable_count; ++i) {
        VariableEntry& e = VariableTable[i];
        if (e.type == 0) continue;
        if (keep && may_be_held(e)) {
            unlink_entry(e);
        } else {
            free_entry(i);
            shrink_past(i);
        }
    }
    if (keep) {
        // The unlinked entries stay in the index's chains, where no name
        // matches them, and in their levels' lists, which free them if the
        // level ends first.
        erased_variables_waiting = true;
    } else {
        erased_variables_waiting = false;
        clear_variable_index();
        variable_count = 0;
    }
    ++variable_generation;
    release_temp_from(0);
    if (keep) temp_in_use = true;
    option.base = 0;
    option.dim_used = false;
}

}  // namespace

// The index chains are keyed by level, so they are built again for the
// levels that moved.  This runs at the prompt, not on the statement loop.
void release_variable_levels_through(int through) {
    for (int i = 0; i < variable_count; ++i) {
        VariableEntry& e = VariableTable[i];
        if (e.type == 0 || e.level == 0) continue;
        if (e.level <= through) {
            free_entry(i);
            shrink_past(i);
        } else {
            e.level = static_cast<uint8_t>(e.level - through);
        }
    }
    clear_variable_index();
    for (int i = 0; i < variable_count; ++i) {
        const VariableEntry& e = VariableTable[i];
        if (e.type != 0) index_entry(i, index_bucket(name_hash(e), e.level), e.level);
    }
    // Entries that moved to another level are not what a remembered look-up
    // of that level found.
    ++variable_generation;
}

// A level's own variables are held only by statements of that level, which
// have all ended when it is left, so erased or not they go at once.
//
// Most levels left are a GOSUB's or a call's without locals, or one a call
// is about to take: nothing of theirs is linked, and they leave at once.
void release_variables(int level) {
    if (level > deepest_level) return;
    release_levels(level, level == 0 && calls.function_bodies > 0);
}

void erase_variable(int index) { give_back(index, may_be_held(VariableTable[index])); }

// A number is not reused while an entry may carry it: when the count grows
// large, the next outermost body (no other runs) makes every entry forget
// its number, which only makes it count as made outside, and starts again.
uint32_t next_body_number() {
    if (bodies_numbered > 0x7FFFFFFFu && calls.function_bodies == 1) {
        for (int i = 0; i < variable_count; ++i) VariableTable[i].body = 0;
        bodies_numbered = 0;
    }
    return ++bodies_numbered;
}

void release_erased_variables() {
    if (!erased_variables_waiting || calls.function_bodies > 0) return;
    erased_variables_waiting = false;
    for (int i = 0; i < variable_count; ++i)
        if (is_erased(VariableTable[i])) give_back(i, false);
}

// The resets run at the prompt, or before a program restarts from inside a
// FUNCTION body whose statements are then all abandoned: nothing holds on.
void reset_variables() {
    release_levels(0, false);
    option.must_declare = false;
    option.default_type = TYPE_FLOAT;
}
