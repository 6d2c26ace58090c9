// Temporary blocks: the strings and copies one statement needs while it runs.
// Each is tagged with the call level that took it, so a FUNCTION running in
// the middle of an expression can release its own statements' blocks without
// touching the strings of the expression that called it.
#include "core/engine.h"
#include "core/errors.h"
#include "memory/memory.h"

TempSlot TempTable[MAX_TEMP_BLOCKS];
bool temp_in_use;

int temp_slots_used;

// Slots at and above temp_slots_used are all empty, so scans stop there:
// most statements take a block or two, and release runs after each of them.
static TempSlot* free_slot() {
    for (int i = 0; i < MAX_TEMP_BLOCKS; ++i)
        if (!TempTable[i].block) {
            if (i >= temp_slots_used) temp_slots_used = i + 1;
            return &TempTable[i];
        }
    return nullptr;
}

uint8_t* alloc_temp(size_t size, int level) {
    TempSlot* slot = free_slot();
    if (!slot) signal_error("Not enough memory");
    slot->depth = level;
    slot->nesting = calls.function_bodies;
    slot->block = heap_alloc(size);
    temp_in_use = true;
    return slot->block;
}

// Zero-filled, so it is at once an empty counted string and an empty C string.
uint8_t* alloc_temp_string() { return alloc_temp(256, calls.depth); }

// Blocks of outer levels survive a release; the flag stays set while any do,
// so the caller's next statement end still gives them back.
void release_temp() { release_temp_from(calls.depth); }

void release_temp_from(int depth) {
    bool outer_blocks_left = false;
    const int nesting = calls.function_bodies;
    for (int i = 0; i < temp_slots_used; ++i) {
        TempSlot& slot = TempTable[i];
        if (!slot.block) continue;
        if (slot.depth >= depth && slot.nesting >= nesting) {
            heap_free(slot.block);
            slot.block = nullptr;
        } else {
            outer_blocks_left = true;
        }
    }
    while (temp_slots_used > 0 && !TempTable[temp_slots_used - 1].block) --temp_slots_used;
    temp_in_use = outer_blocks_left;
}

void check_variable_space(size_t bytes) {
    if (bytes > VARIABLE_AREA_SIZE) signal_error("Not enough memory");
}
