// Temporary blocks: the strings and copies one statement needs while it runs.
// Each is tagged with the call level that took it, so a FUNCTION running in
// the middle of an expression can release its own statements' blocks without
// touching the strings of the expression that called it.
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "memory/memory.h"
#include "memory/pages.h"

TempSlot TempTable[MAX_TEMP_BLOCKS];
bool temp_in_use;

int temp_slots_used;

// Slots at and above temp_slots_used are all empty, so scans stop there:
// most statements take a block or two, and release runs after each of them.
// No slot below lowest_free_slot is empty, so the search for the lowest
// empty one starts there.
static int lowest_free_slot;

void reset_temp_table() {
    std::memset(TempTable, 0, sizeof TempTable);
    temp_in_use = false;
    temp_slots_used = 0;
    lowest_free_slot = 0;
}

static int free_slot() {
    int i = lowest_free_slot;
    while (i < MAX_TEMP_BLOCKS && TempTable[i].block) ++i;
    lowest_free_slot = i;
    return i;
}

// The slot holds the block only once the heap has given it: when the heap
// has none, the slot stays empty.
[[gnu::noinline]] static uint8_t* take_temp(size_t size, int level, bool zero_filled) {
    int i = free_slot();
    if (i == MAX_TEMP_BLOCKS) signal_error("Not enough memory");
    TempSlot& slot = TempTable[i];
    if (i >= temp_slots_used) temp_slots_used = i + 1;
    slot.depth = level;
    slot.nesting = calls.function_bodies;
    uint8_t* block = size <= HEAP_PAGE_SIZE ? take_top_page() : nullptr;
    if (!block) block = heap_alloc_unfilled(size);
    if (zero_filled) std::memset(block, 0, size);
    slot.block = block;
    lowest_free_slot = i + 1;
    temp_in_use = true;
    return slot.block;
}

// The usual case of take_temp for a string block, which every temporary
// string is: the lowest empty slot is the one the search starts at, and
// the top of the free space has a page.  Null when it is not so.
static inline uint8_t* take_string_block_at_once() {
    const int i = lowest_free_slot;
    if (i >= MAX_TEMP_BLOCKS || TempTable[i].block) return nullptr;
    uint8_t* block = take_top_page();
    if (!block) return nullptr;
    TempSlot& slot = TempTable[i];
    slot.block = block;
    slot.depth = calls.depth;
    slot.nesting = calls.function_bodies;
    if (i >= temp_slots_used) temp_slots_used = i + 1;
    lowest_free_slot = i + 1;
    temp_in_use = true;
    return block;
}

uint8_t* alloc_temp(size_t size, int level) { return take_temp(size, level, true); }

// Zero-filled, so it is at once an empty counted string and an empty C string.
uint8_t* alloc_temp_string() {
    if (uint8_t* block = take_string_block_at_once()) {
        std::memset(block, 0, HEAP_PAGE_SIZE);
        return block;
    }
    return take_temp(HEAP_PAGE_SIZE, calls.depth, true);
}

uint8_t* alloc_temp_string_unfilled() {
    if (uint8_t* block = take_string_block_at_once()) return block;
    return take_temp(HEAP_PAGE_SIZE, calls.depth, false);
}

// Blocks of outer levels survive a release; the flag stays set while any do,
// so the caller's next statement end still gives them back.
void release_temp() { release_temp_from(calls.depth); }

void release_temp_from(int depth) {
    bool outer_blocks_left = false;
    int used = 0;                   // one past the last slot still holding a block
    int first_freed = MAX_TEMP_BLOCKS;
    const int nesting = calls.function_bodies;
    for (int i = 0, n = temp_slots_used; i < n; ++i) {
        TempSlot& slot = TempTable[i];
        uint8_t* block = slot.block;
        if (!block) continue;
        if (slot.depth >= depth && slot.nesting >= nesting) {
            if (!free_one_page(block)) heap_free(block);
            slot.block = nullptr;
            if (i < first_freed) first_freed = i;
        } else {
            outer_blocks_left = true;
            used = i + 1;
        }
    }
    if (first_freed < lowest_free_slot) lowest_free_slot = first_freed;
    temp_slots_used = used;
    temp_in_use = outer_blocks_left;
}

void check_variable_space(size_t bytes) {
    if (bytes > VARIABLE_AREA_SIZE) signal_error("Not enough memory");
}
