// The variable table's index, private to the variable modules.
//
// Every entry that new_variable names is linked into the chain of its
// (name, level) bucket, kept in table order, so a look-up visits only the
// entries that may be the one it wants, in the order a scan of the whole
// table would meet them; and every local is linked into the list of its
// level, so a call's release visits only that call's variables.  Entries are
// unlinked only when their slot is named again: a chain or a list may hold
// free or renamed entries, and readers check the entry before trusting it.
#pragma once
#include <cstdint>

#include "vars/vars.h"

constexpr unsigned INDEX_BUCKETS = 1024;  // a power of two

inline unsigned index_bucket(unsigned name_hash, int level) {
    return (name_hash + static_cast<unsigned>(level) * 0x9E37u) & (INDEX_BUCKETS - 1);
}

// Slot + 1 of each chain's first entry, and of the next entry; 0 ends.
extern uint16_t bucket_head[INDEX_BUCKETS];
extern uint16_t next_in_bucket[MAX_VARIABLES];

// Links `slot`, just named, into `bucket` and (for a local) into the list of
// `level`, first unlinking it from wherever it was.
void index_entry(int slot, unsigned bucket, int level);
// The first locals a level made since it was last released, in the order
// they were made: a routine's calls make their parameters in the same order
// each time, wherever the free-slot choice puts them.  And a mask of the
// buckets (their low bits) of every entry made at the level, so that a
// look-up from inside a call can tell at once that no local hides a global.
// Both may name entries gone since (readers check the entry); neither
// misses one.
constexpr int LEVEL_ORDER = 8;
extern uint16_t level_order[256][LEVEL_ORDER];
extern uint8_t level_made[256];
extern uint64_t level_buckets[256];
inline uint64_t bucket_bit(unsigned bucket) { return uint64_t{1} << (bucket & 63); }
// Fills `slots` with the entries still linked as locals of `level` or
// deeper, in table order; returns how many.
int local_slots_from(int level, int* slots);
// Forgets every link: the table is empty again.
void clear_variable_index();

// No free entry lies at or above this slot (below the table's end), so the
// search for the highest free slot starts under it: anything that makes an
// entry free raises it, and only the taking of a slot lowers it.
extern int free_slot_bound;
inline void note_free_slot(int slot) {
    if (slot >= free_slot_bound) free_slot_bound = slot + 1;
}
