// Releasing variables when a call level ends, or all of them on CLEAR, RUN and
// the other resets.  Entries are marked free in place; the table only shrinks
// from its end, and free entries inside it are reused by later look-ups.
#include "core/engine.h"
#include "core/keywords.h"
#include "memory/memory.h"
#include "vars/variable_index.h"
#include "vars/vars.h"

namespace {

// A reference borrows another variable's storage (a parameter, a STATIC's
// visible name, a FUNCTION's string result), so only the owner frees it.
bool owns_storage(const VariableEntry& e) {
    if (e.type & VAR_REFERENCE) return false;
    return (e.type & TYPE_STRING) || e.bounds[0] != 0;
}

void release_entry(int i) {
    VariableEntry& e = VariableTable[i];
    if (owns_storage(e)) heap_free(e.value.storage);
    e.type = 0;
    e.name[0] = 0;
    e.bounds[0] = 0;
    e.level = 0;
    if (i == variable_count - 1) --variable_count;
    ++variable_generation;
}

// The hash the look-up gives the name (its capitals, no suffix).
unsigned name_hash(const VariableEntry& e) {
    unsigned hash = 0;
    for (int i = 0; i < MAX_NAME_LENGTH && e.name[i]; ++i) hash = hash * 31 + static_cast<uint8_t>(e.name[i]);
    return hash;
}

}  // namespace

// The index chains are keyed by level, so they are built again for the
// levels that moved.  This runs at the prompt, not on the statement loop.
void release_variable_levels_through(int through) {
    for (int i = 0; i < variable_count; ++i) {
        VariableEntry& e = VariableTable[i];
        if (e.type == 0 || e.level == 0) continue;
        if (e.level <= through) release_entry(i);
        else e.level = static_cast<uint8_t>(e.level - through);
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

// A call's release visits only the locals of its levels, in table order, so
// the table shrinks from its end exactly as a scan of it would leave it.
void release_variables(int level) {
    if (level != 0) {
        int slots[MAX_VARIABLES];
        const int n = local_slots_from(level, slots);
        for (int k = 0; k < n; ++k) {
            const int i = slots[k];
            if (i < variable_count && VariableTable[i].type != 0 && VariableTable[i].level >= level) release_entry(i);
        }
        return;
    }
    for (int i = 0; i < variable_count; ++i)
        if (VariableTable[i].type != 0) release_entry(i);
    clear_variable_index();
    ++variable_generation;
    call_depth = 0;
    release_temp();
    variable_count = 0;
    option_base = 0;
    dim_used = false;
}

void reset_variables() {
    release_variables(0);
    option_explicit = false;
    option_default_type = TYPE_FLOAT;
}
