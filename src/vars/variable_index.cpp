// The variable table's index (see its header).
#include "vars/variable_index.h"

#include <cstring>

uint16_t bucket_head[INDEX_BUCKETS];
uint16_t next_in_bucket[MAX_VARIABLES];
int free_slot_bound = MAX_VARIABLES;
uint16_t level_order[256][LEVEL_ORDER];
uint8_t level_made[256];
uint64_t level_buckets[256];

namespace {

constexpr int LEVELS = 256;  // an entry's level is one byte

// Bucket + 1 of the chain each slot is linked into; 0 when in none.
uint16_t chain_of[MAX_VARIABLES];
// The locals of each level: slot + 1 of the first, and of the next.
uint16_t level_head[LEVELS];
uint16_t next_at_level[MAX_VARIABLES];
uint8_t level_of[MAX_VARIABLES];  // the level list a slot is in; 0 when none
int deepest_level;                // no list above it holds anything

void unlink(uint16_t* head, uint16_t* next, int slot) {
    while (*head != slot + 1) head = &next[*head - 1];
    *head = next[slot];
}

void link_in_order(uint16_t* head, uint16_t* next, int slot) {
    while (*head && *head < slot + 1) head = &next[*head - 1];
    next[slot] = *head;
    *head = static_cast<uint16_t>(slot + 1);
}

}  // namespace

void index_entry(int slot, unsigned bucket, int level) {
    // A slot named again in the chain it is in keeps its place there: the
    // chain is in table order either way.
    if (chain_of[slot] != bucket + 1) {
        if (chain_of[slot]) unlink(&bucket_head[chain_of[slot] - 1], next_in_bucket, slot);
        link_in_order(&bucket_head[bucket], next_in_bucket, slot);
        chain_of[slot] = static_cast<uint16_t>(bucket + 1);
    }
    if (level_of[slot]) unlink(&level_head[level_of[slot]], next_at_level, slot);
    level_of[slot] = static_cast<uint8_t>(level);
    if (level == 0) return;
    if (level_made[level] < LEVEL_ORDER) level_order[level][level_made[level]++] = static_cast<uint16_t>(slot);
    level_buckets[level] |= bucket_bit(bucket);
    link_in_order(&level_head[level], next_at_level, slot);
    if (level > deepest_level) deepest_level = level;
}

namespace {

[[gnu::noinline]] int collect_locals(int level, int* slots) {
    int n = 0;
    if (level == deepest_level) {
        // One level: its list is in table order already.
        for (int s = level_head[level]; s; s = next_at_level[s - 1]) {
            slots[n++] = s - 1;
            level_of[s - 1] = 0;
        }
        level_head[level] = 0;
        level_made[level] = 0;
        level_buckets[level] = 0;
        deepest_level = level - 1;
        return n;
    }
    for (int l = level; l <= deepest_level; ++l) {
        for (int s = level_head[l]; s; s = next_at_level[s - 1]) {
            // Keep the table order across levels: the lists are short.
            int k = n++;
            for (; k > 0 && slots[k - 1] > s - 1; --k) slots[k] = slots[k - 1];
            slots[k] = s - 1;
        }
        level_head[l] = 0;
        level_made[l] = 0;
        level_buckets[l] = 0;
    }
    for (int k = 0; k < n; ++k) level_of[slots[k]] = 0;
    if (deepest_level >= level) deepest_level = level - 1;
    return n;
}

}  // namespace

// Most levels left are a GOSUB's or a call's without locals: those return
// before the collecting sets up its loops.
int local_slots_from(int level, int* slots) {
    if (level > deepest_level) return 0;
    return collect_locals(level, slots);
}

void clear_variable_index() {
    std::memset(bucket_head, 0, sizeof bucket_head);
    std::memset(chain_of, 0, sizeof chain_of);
    std::memset(level_head, 0, sizeof level_head);
    std::memset(level_of, 0, sizeof level_of);
    std::memset(level_made, 0, sizeof level_made);
    std::memset(level_buckets, 0, sizeof level_buckets);
    deepest_level = 0;
}
