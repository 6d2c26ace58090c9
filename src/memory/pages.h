// The page map's primitives, shared by the heap and the temporary blocks
// (inside the memory module only): a page's two-bit state, and the one-page
// block taken from or given back to the top of the free space without the
// general search, which is most of what temporary strings do.
#pragma once
#include <cstddef>
#include <cstdint>

#include "memory/memory.h"

// Under AddressSanitizer the heap's free pages and the unused tail of every
// block are poisoned; the short ways below then leave every block to the
// general ones, which poison and unpoison.
#if defined(__SANITIZE_ADDRESS__)
#define ZORVAN_POISON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVAN_POISON_HEAP 1
#endif
#endif

// Unread blocks not yet placed (temp_memory.cpp); place_pending_blocks puts
// them where they would have gone, before anything looks at the heap or the
// temporary table.
extern int pending_blocks;
void place_waiting_blocks();
inline void place_pending_blocks() {
    if (pending_blocks) place_waiting_blocks();
}

// How many blocks may be counted from the lowest empty slot and the top page
// on with nothing looked at (temp_memory.cpp).  It holds while the page map,
// highest_free_page and the slots stay as they were when it was measured,
// so whatever changes them drops it.
extern int pending_room;
inline void forget_pending_room() { pending_room = 0; }

// The lowest page is never handed out: a block address is never the start of
// the area, and the scan always has a page below it to stop at.
constexpr int LOWEST_USABLE_PAGE = 1;

// Every page above this one is in use, so the search for the highest free
// run can start here instead of at the top: temporary blocks come and go at
// the top of the free space, where this points, statement after statement.
extern int highest_free_page;

inline PageState page_state(int page) {
    return static_cast<PageState>((PageMap[page / 16] >> (page % 16 * 2)) & 3);
}

inline void set_page_state(int page, PageState state) {
    uint32_t& word = PageMap[page / 16];
    int shift = page % 16 * 2;
    word = (word & ~(3u << shift)) | (static_cast<uint32_t>(state) << shift);
}

inline bool page_in_use(int page) { return page_state(page) & PAGE_USED; }

// The block heap_alloc_unfilled would give for a one-page request when that
// is the page below the used ones at the top (the usual case), else null.
inline uint8_t* take_top_page() {
#ifdef ZORVAN_POISON_HEAP
    return nullptr;
#else
    const int top = highest_free_page;
    if (top < LOWEST_USABLE_PAGE) return nullptr;
    const unsigned page = static_cast<unsigned>(top);
    uint32_t& word = PageMap[page / 16];
    const unsigned shift = page % 16 * 2;
    if (word & (PAGE_USED << shift)) return nullptr;
    word |= static_cast<uint32_t>(PAGE_LAST) << shift;
    highest_free_page = top - 1;
    forget_pending_room();
    return Heap + static_cast<size_t>(page) * HEAP_PAGE_SIZE;
#endif
}

// Frees the block at p, a block's start, as heap_free does when it is one
// page long; false (and nothing done) otherwise.
inline bool free_one_page(const uint8_t* p) {
#ifdef ZORVAN_POISON_HEAP
    (void)p;
    return false;
#else
    const unsigned page = static_cast<unsigned>(static_cast<size_t>(p - Heap) / HEAP_PAGE_SIZE);
    uint32_t& word = PageMap[page / 16];
    const unsigned shift = page % 16 * 2;
    if (((word >> shift) & 3) != PAGE_LAST) return false;
    word &= ~(3u << shift);
    if (static_cast<int>(page) > highest_free_page) highest_free_page = static_cast<int>(page);
    forget_pending_room();
    return true;
#endif
}
