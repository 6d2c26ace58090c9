// The variable table's index (see its header).
#include "vars/variable_index.h"

#include <cstring>

uint16_t bucket_head[INDEX_BUCKETS];
uint16_t next_in_bucket[MAX_VARIABLES];
int free_slot_bound = MAX_VARIABLES;
int free_slot_floor;
uint16_t level_order[LEVELS][LEVEL_ORDER];
uint8_t level_made[LEVELS];
uint64_t level_buckets[LEVELS];
uint32_t level_form[LEVELS];
uint8_t level_form_count[LEVELS];
// Holds slot + 1, so that 0 can mean an empty list: slot 0 is stored as 1.
uint16_t level_head[LEVELS];
uint16_t next_at_level[MAX_VARIABLES];
uint8_t level_of[MAX_VARIABLES];
int deepest_level;

uint16_t chain_of[MAX_VARIABLES];

// Empties the lists of this level and the deeper ones, writes their slots to `slots` in ascending
// order and returns how many; the bucket chains are not touched.
int collect_locals(int level, int* slots) {
    int n = 0;
    for (int l = level; l <= deepest_level; ++l) {
        for (int s = level_head[l]; s; s = next_at_level[s - 1]) {
            // Keep the table order across levels: the lists are short.
            int k = n++;
            // With 2 and 7 held, s = 6 moves 7 up and puts slot 5 between them.
            for (; k > 0 && slots[k - 1] > s - 1; --k) slots[k] = slots[k - 1];
            slots[k] = s - 1;
        }
        level_head[l] = 0;
        level_made[l] = 0;
        level_buckets[l] = 0;
        // checked_site takes a matching stamp without comparing names, so a stamp must not outlive
        // the level's locals.
        level_form[l] = 0;
    }
    for (int k = 0; k < n; ++k) level_of[slots[k]] = 0;
    if (deepest_level >= level) deepest_level = level - 1;
    return n;
}

void clear_variable_index() {
    std::memset(bucket_head, 0, sizeof bucket_head);
    std::memset(chain_of, 0, sizeof chain_of);
    std::memset(level_head, 0, sizeof level_head);
    std::memset(level_of, 0, sizeof level_of);
    std::memset(level_made, 0, sizeof level_made);
    std::memset(level_buckets, 0, sizeof level_buckets);
    std::memset(level_form, 0, sizeof level_form);
    deepest_level = 0;
}

void mark_level_made_by(int level, uint32_t stamp, int count) {
    // Level 0 stays unstamped, as checked_site relies on; a level that made more or fewer locals
    // than `count` gets no stamp.
    if (level > 0 && level < LEVELS && count < LEVEL_ORDER && level_made[level] == count) {
        level_form[level] = stamp;
        level_form_count[level] = static_cast<uint8_t>(count);
    }
}
