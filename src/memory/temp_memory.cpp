// Temporary blocks: the strings and copies one statement needs while it runs.
// Each is tagged with the call level that took it, so a FUNCTION running in
// the middle of an expression can release its own statements' blocks without
// touching the strings of the expression that called it.
#include "core/engine.h"
#include "core/errors.h"
#include "memory/memory.h"

TempSlot TempTable[MAX_TEMP_BLOCKS];
bool temp_in_use;

static TempSlot* free_slot() {
    for (TempSlot& slot : TempTable)
        if (!slot.block) return &slot;
    return nullptr;
}

uint8_t* alloc_temp(size_t size) {
    TempSlot* slot = free_slot();
    if (!slot) signal_error("Not enough memory");
    slot->depth = call_depth;
    slot->block = heap_alloc(size);
    temp_in_use = true;
    return slot->block;
}

// Zero-filled, so it is at once an empty counted string and an empty C string.
uint8_t* alloc_temp_string() { return alloc_temp(256); }

void free_temp(void* p) {
    if (!p) return;
    for (TempSlot& slot : TempTable) {
        if (slot.block != p) continue;
        heap_free(slot.block);
        slot.block = nullptr;
        return;
    }
}

// Blocks of outer levels survive a release; the flag stays set while any do,
// so the caller's next statement end still gives them back.
void release_temp() {
    bool outer_blocks_left = false;
    int depth = call_depth;
    for (TempSlot& slot : TempTable) {
        if (!slot.block) continue;
        if (slot.depth >= depth) {
            heap_free(slot.block);
            slot.block = nullptr;
        } else {
            outer_blocks_left = true;
        }
    }
    temp_in_use = outer_blocks_left;
}

void check_variable_space(size_t bytes) {
    if (bytes > VARIABLE_AREA_SIZE) signal_error("Not enough memory");
}
