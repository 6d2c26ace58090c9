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

// Blocks that nothing reads (take_unread_block), and the evaluator's string
// blocks (take_string_block), are only counted while nothing looks at the
// heap or the table: every one of them would land where the usual case puts it,
// at the next empty slot and the next page down from the top, so placing
// them later, in order, leaves what taking them at once would have left.
// Every other take or release of a page or slot, and every question about
// the heap, places them first; a release that would free them all (the end
// of the statement that took them) just forgets them, because taking a
// block there and freeing it again changes nothing that is ever read: the
// page map, highest_free_page, lowest_free_slot and temp_slots_used come
// back to what they were (an empty slot's depth and nesting are never read).
int pending_blocks;
static int pending_depth;
static int pending_nesting;

void reset_temp_table() {
    pending_blocks = 0;
    forget_pending_room();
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
static uint8_t* take_temp_for(size_t size, int level, int nesting, bool zero_filled) {
    forget_pending_room();
    int i = free_slot();
    if (i == MAX_TEMP_BLOCKS) signal_error("Not enough memory");
    TempSlot& slot = TempTable[i];
    if (i >= temp_slots_used) temp_slots_used = i + 1;
    slot.depth = level;
    slot.nesting = nesting;
    uint8_t* block = size <= HEAP_PAGE_SIZE ? take_top_page() : nullptr;
    if (!block) block = heap_alloc_unfilled(size);
    if (zero_filled) std::memset(block, 0, size);
    slot.block = block;
    lowest_free_slot = i + 1;
    temp_in_use = true;
    return slot.block;
}

[[gnu::noinline]] static uint8_t* take_temp(size_t size, int level, bool zero_filled) {
    place_pending_blocks();
    return take_temp_for(size, level, calls.function_bodies, zero_filled);
}

[[gnu::noinline]] void place_waiting_blocks() {
    const int n = pending_blocks;
    pending_blocks = 0;
    for (int k = 0; k < n; ++k) {
        // Each lands at the lowest empty slot and the top page, as counted;
        // where the top page has no short way (a poisoned heap) the general
        // take finds the same slot and page.
        const int i = lowest_free_slot;
        uint8_t* block = take_top_page();
        if (!block) {
            take_temp_for(HEAP_PAGE_SIZE, pending_depth, pending_nesting, false);
            continue;
        }
        TempSlot& slot = TempTable[i];
        slot.block = block;
        slot.depth = pending_depth;
        slot.nesting = pending_nesting;
        if (i >= temp_slots_used) temp_slots_used = i + 1;
        lowest_free_slot = i + 1;
    }
    temp_in_use = true;
}

// Counted from the first block that found it so, and kept over the
// statement ends that forget the blocks, which leave everything it depends
// on as it was.
int pending_room;

// Free pages from `page` down, as far as its word of the page map shows
// (at least the page itself, which is free).
static int free_pages_below(int page) {
    const int index = page % 16;
    const uint32_t mask = index == 15 ? ~0u : (1u << (2 * index + 2)) - 1;
    const uint32_t used = PageMap[page / 16] & mask;
    int n = used ? index - (31 - __builtin_clz(used)) / 2 : index + 1;
    if (page - n + 1 < LOWEST_USABLE_PAGE) n = page - LOWEST_USABLE_PAGE + 1;
    return n;
}

// The page the next block would land on when it lands where the waiting
// ones would, counted with them; -1 (nothing counted) when it would not: the
// slot after theirs is taken, the page below theirs is, or the running level
// or nesting is not theirs.
[[gnu::noinline]] static int count_block_looked_at() {
    const int n = pending_blocks;
    const int depth = calls.depth, nesting = calls.function_bodies;
    if (n == 0) {
        pending_depth = depth;
        pending_nesting = nesting;
    } else if (pending_depth != depth || pending_nesting != nesting) {
        return -1;
    }
    const int slot = lowest_free_slot + n;
    const int page = highest_free_page - n;
    if (slot >= MAX_TEMP_BLOCKS || TempTable[slot].block || page < LOWEST_USABLE_PAGE || page_in_use(page)) return -1;
    if (n == 0) {
        const int slots = slot >= temp_slots_used ? MAX_TEMP_BLOCKS - slot : 1;
        const int pages = free_pages_below(page);
        pending_room = slots < pages ? slots : pages;
    } else {
        pending_room = n + 1;
    }
    pending_blocks = n + 1;
    temp_in_use = true;
    return page;
}

// The usual case: room left, and the level and nesting of the blocks
// waiting (or none waiting).  Counts the block and gives its page.
static inline bool count_block_in_room(int* page) {
    const int n = pending_blocks;
    if (n >= pending_room) return false;
    const int depth = calls.depth, nesting = calls.function_bodies;
    if (n == 0) {
        pending_depth = depth;
        pending_nesting = nesting;
    } else if (pending_depth != depth || pending_nesting != nesting) {
        return false;
    }
    pending_blocks = n + 1;
    temp_in_use = true;
    *page = highest_free_page - n;
    return true;
}

// Everything else, out of the way of the usual case.
[[gnu::noinline]] static void take_unread_block_looked_at() {
    if (count_block_looked_at() < 0) alloc_temp_string_unfilled();
}
[[gnu::noinline]] static uint8_t* take_string_block_looked_at() {
#ifndef ZORVAN_POISON_HEAP
    const int page = count_block_looked_at();
    if (page >= 0) return Heap + static_cast<size_t>(page) * HEAP_PAGE_SIZE;
#endif
    return alloc_temp_string_unfilled();
}

void take_unread_block() {
    int page;
    if (!count_block_in_room(&page)) take_unread_block_looked_at();
}

uint8_t* take_string_block() {
#ifndef ZORVAN_POISON_HEAP
    int page;
    if (count_block_in_room(&page)) return Heap + static_cast<size_t>(page) * HEAP_PAGE_SIZE;
#endif
    return take_string_block_looked_at();
}

// The usual case of take_temp for a string block, which every temporary
// string is: the lowest empty slot is the one the search starts at, and
// the top of the free space has a page.  Null when it is not so.
static inline uint8_t* take_string_block_at_once() {
    place_pending_blocks();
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

// The blocks held in the table, of `depth` and deeper, of this nesting and
// deeper, given back.
[[gnu::noinline]] static void release_held_blocks(int depth);

void release_temp_from(int depth) {
    if (pending_blocks) {
        if (pending_depth >= depth && pending_nesting >= calls.function_bodies) {
            pending_blocks = 0;
            // The usual statement end: its blocks were all counted, and
            // nothing else is held.
            if (temp_slots_used == 0) {
                temp_in_use = false;
                return;
            }
        } else {
            place_waiting_blocks();
        }
    }
    release_held_blocks(depth);
}

void release_held_blocks(int depth) {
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
