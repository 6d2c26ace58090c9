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
constexpr int LEVELS = 256;               // an entry's level is one byte

inline unsigned index_bucket(unsigned name_hash, int level) {
    return (name_hash + static_cast<unsigned>(level) * 0x9E37u) & (INDEX_BUCKETS - 1);
}

// Slot + 1 of each chain's first entry, and of the next entry; 0 ends.
extern uint16_t bucket_head[INDEX_BUCKETS];
extern uint16_t next_in_bucket[MAX_VARIABLES];

// The first locals a level made since it was last released, in the order
// they were made: a routine's calls make their parameters in the same order
// each time, wherever the free-slot choice puts them.  And a mask of the
// buckets (their low bits) of every entry made at the level, so that a
// look-up from inside a call can tell at once that no local hides a global.
// Both may name entries gone since (readers check the entry); neither
// misses one.
constexpr int LEVEL_ORDER = 8;
extern uint16_t level_order[LEVELS][LEVEL_ORDER];
extern uint8_t level_made[LEVELS];
extern uint64_t level_buckets[LEVELS];
// What made a level's first locals, when a known call made them into the
// empty level in the order every call of its routine makes them (see
// mark_level_made_by): a stamp of the routine's form, and how many.  Any
// entry of the level freed, unlinked or moved clears it, as does the
// level's release, so while it is set the entry at level_order[L][k] (k below
// the count) holds the name every level of that stamp holds there.
extern uint32_t level_form[LEVELS];
extern uint8_t level_form_count[LEVELS];
inline uint64_t bucket_bit(unsigned bucket) { return uint64_t{1} << (bucket & 63); }
// The lists of locals: slot + 1 of each level's first, and of the next, in
// table order; the level list a slot is in (0: none); and the deepest level
// whose list may hold anything.
extern uint16_t level_head[LEVELS];
extern uint16_t next_at_level[MAX_VARIABLES];
extern uint8_t level_of[MAX_VARIABLES];
extern int deepest_level;
// Fills `slots` with the entries still linked as locals of `level` or
// deeper, in table order, and empties those lists; returns how many.
int collect_locals(int level, int* slots);
// Calls visit(slot) for each entry still linked as a local of `level` or
// deeper, in table order, having taken it out of its list.  Most levels
// left are a GOSUB's or a call's without locals, or the deepest one, whose
// list is in table order already and is visited where it stands.
template <class Visit>
[[gnu::always_inline]] inline void take_locals_from(int level, Visit visit) {
    if (level > deepest_level) return;
    if (level == deepest_level) {
        for (int s = level_head[level]; s; s = next_at_level[s - 1]) {
            level_of[s - 1] = 0;
            visit(s - 1);
        }
        level_head[level] = 0;
        level_made[level] = 0;
        level_buckets[level] = 0;
        level_form[level] = 0;
        deepest_level = level - 1;
        return;
    }
    int slots[MAX_VARIABLES];
    const int n = collect_locals(level, slots);
    for (int k = 0; k < n; ++k) visit(slots[k]);
}
// Bucket + 1 of the chain each slot is linked into; 0 when in none.
extern uint16_t chain_of[MAX_VARIABLES];

inline void unlink_slot(uint16_t* head, uint16_t* next, int slot) {
    while (*head != slot + 1) head = &next[*head - 1];
    *head = next[slot];
}

inline void link_in_order(uint16_t* head, uint16_t* next, int slot) {
    while (*head && *head < slot + 1) head = &next[*head - 1];
    next[slot] = *head;
    *head = static_cast<uint16_t>(slot + 1);
}

// Links `slot`, just named, into `bucket` and (for a local) into the list of
// `level`, first unlinking it from wherever it was.  Inline: every variable
// made, and a call's locals each time, pass here.
inline void index_entry(int slot, unsigned bucket, int level) {
    // A slot named again in the chain it is in keeps its place there: the
    // chain is in table order either way.
    if (chain_of[slot] != bucket + 1) {
        if (chain_of[slot]) unlink_slot(&bucket_head[chain_of[slot] - 1], next_in_bucket, slot);
        link_in_order(&bucket_head[bucket], next_in_bucket, slot);
        chain_of[slot] = static_cast<uint16_t>(bucket + 1);
    }
    if (level_of[slot]) unlink_slot(&level_head[level_of[slot]], next_at_level, slot);
    level_of[slot] = static_cast<uint8_t>(level);
    if (level == 0) return;
    if (level_made[level] < LEVEL_ORDER) level_order[level][level_made[level]++] = static_cast<uint16_t>(slot);
    level_buckets[level] |= bucket_bit(bucket);
    link_in_order(&level_head[level], next_at_level, slot);
    if (level > deepest_level) deepest_level = level;
}

// Forgets every link: the table is empty again.
void clear_variable_index();

// No free entry lies at or above this slot (below the table's end), so the
// search for the highest free slot starts under it: anything that makes an
// entry free raises it, and only the taking of a slot lowers it.
extern int free_slot_bound;
// And none lies below this one, so the search stops there: anything that
// makes an entry free lowers it, and a search that found nothing free
// raises it to the table's end.  A call's locals are made at the table's end
// again and again, and without it each would look at every entry below.
extern int free_slot_floor;
inline void note_free_slot(int slot) {
    if (slot >= free_slot_bound) free_slot_bound = slot + 1;
    if (slot < free_slot_floor) free_slot_floor = slot;
}
