// The creation of named locals for known calls: a call whose parameters
// were read once makes each local from the name read then, with the checks,
// messages, slot and storage new_variable would give it, without reading
// the text again.
#include <cstring>

#include "vars/vars_internal.h"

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

