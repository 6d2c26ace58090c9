// The general RAM: 2048 pages of 256 bytes with a two-bit state per page.
// Blocks are whole runs of pages placed as high as they fit, so long-lived
// storage and temporary strings pack towards the top and leave the largest
// free run at the bottom.
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "memory/memory.h"
#include "memory/pages.h"

#ifdef ZORVAN_POISON_HEAP
#include <sanitizer/asan_interface.h>
static void poison(const void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
static void unpoison(const void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
static void poison(const void*, size_t) {}
static void unpoison(const void*, size_t) {}
#endif

alignas(HEAP_PAGE_SIZE) uint8_t Heap[HEAP_SIZE];
uint32_t PageMap[HEAP_PAGES / 16];
int highest_free_page = HEAP_PAGES - 1;

void heap_init() {
    std::memset(PageMap, 0, sizeof PageMap);
    highest_free_page = HEAP_PAGES - 1;
    reset_temp_table();
    poison(Heap, sizeof Heap);
}

static void mark_block(int lowest, size_t pages) {
    int highest = lowest + static_cast<int>(pages) - 1;
    for (int page = lowest; page < highest; ++page) set_page_state(page, PAGE_USED);
    set_page_state(highest, PAGE_LAST);
}

// Running out of memory abandons the statement, so its temporary blocks are
// of no further use.  Only its own: when the error is trapped inside a
// FUNCTION the body goes on, and the caller's operands and the block that
// will hold the FUNCTION's result must stay; when it reaches the prompt, the
// prompt releases everything.
[[noreturn]] static void out_of_memory() {
    release_temp();
    signal_error("Not enough memory");
}

uint8_t* heap_alloc_unfilled(size_t size) {
    place_pending_blocks();
    size_t pages = size / HEAP_PAGE_SIZE + (size % HEAP_PAGE_SIZE != 0);
    if (pages <= 1) {
        if (uint8_t* block = take_top_page()) return block;
        pages = 1;
    }
    size_t run = 0;
    int first_free = -1;
    for (int page = highest_free_page; page >= LOWEST_USABLE_PAGE; --page) {
        if (page_in_use(page)) {
            run = 0;
            continue;
        }
        if (first_free < 0) first_free = page;
        if (++run < pages) continue;
        forget_pending_room();
        mark_block(page, pages);
        // The run that was found is the first free one when it starts at
        // first_free, and then nothing from its bottom page up is free.
        highest_free_page = first_free == page + static_cast<int>(pages) - 1 ? page - 1 : first_free;
        uint8_t* block = Heap + static_cast<size_t>(page) * HEAP_PAGE_SIZE;
        unpoison(block, size);  // the rest of the last page stays poisoned
        return block;
    }
    out_of_memory();
}

uint8_t* heap_alloc(size_t size) {
    uint8_t* block = heap_alloc_unfilled(size);
    std::memset(block, 0, size);
    return block;
}

// A block's pages run upward from its address to the page marked PAGE_LAST.
// The walk also stops at a page that is already free, so freeing a block a
// second time cannot release the block lying above it.
void heap_free(void* p) {
    place_pending_blocks();
    forget_pending_room();
    uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(Heap);
    if (offset >= HEAP_SIZE) return;  // also below the heap: the subtraction wraps
    for (int page = static_cast<int>(offset / HEAP_PAGE_SIZE); page < HEAP_PAGES; ++page) {
        uint32_t& word = PageMap[page / 16];
        const int shift = page % 16 * 2;
        const uint32_t state = (word >> shift) & 3;
        if (state == PAGE_FREE) return;
        word &= ~(3u << shift);
        if (page > highest_free_page) highest_free_page = page;
        poison(Heap + static_cast<size_t>(page) * HEAP_PAGE_SIZE, HEAP_PAGE_SIZE);
        if (state == PAGE_LAST) return;
    }
}

size_t heap_block_size(const void* p) {
    place_pending_blocks();
    uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(Heap);
    if (offset >= HEAP_SIZE || offset % HEAP_PAGE_SIZE != 0) return 0;
    size_t pages = 0;
    for (int page = static_cast<int>(offset / HEAP_PAGE_SIZE); page < HEAP_PAGES; ++page) {
        PageState state = page_state(page);
        if (state == PAGE_FREE) break;
        ++pages;
        if (state == PAGE_LAST) break;
    }
    return pages * HEAP_PAGE_SIZE;
}

size_t heap_used_bytes() {
    place_pending_blocks();
    size_t pages = 0;
    for (int page = 0; page < HEAP_PAGES; ++page) pages += page_in_use(page);
    return pages * HEAP_PAGE_SIZE;
}
