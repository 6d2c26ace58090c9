// The general RAM: a 512 KB heap of 256-byte pages for BASIC data, the
// per-statement temporary blocks, and the variable table's space limit.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t HEAP_SIZE = 524288;
constexpr size_t HEAP_PAGE_SIZE = 256;
constexpr int HEAP_PAGES = 2048;
constexpr int MAX_TEMP_BLOCKS = 256;
constexpr size_t VARIABLE_AREA_SIZE = 32000;

enum PageState : uint8_t { PAGE_FREE = 0, PAGE_USED = 1, PAGE_LAST = 3 };

extern uint8_t Heap[HEAP_SIZE];
extern uint32_t PageMap[HEAP_PAGES / 16];

struct TempSlot {
    uint8_t* block;
    int depth;  // a whole int: calls nest deeper than a byte counts
};
extern TempSlot TempTable[MAX_TEMP_BLOCKS];
extern bool temp_in_use;
extern int temp_slots_used;  // one past the highest slot that may hold a block

void heap_init();
// A zero-filled block of ceil(size / 256) pages, placed as high as it fits;
// "Not enough memory" (after releasing every temporary block) when none.
uint8_t* heap_alloc(size_t size);
void heap_free(void* p);
size_t heap_used_bytes();

uint8_t* alloc_temp(size_t size);  // tagged with call_depth
uint8_t* alloc_temp_string();      // 256 zero bytes
void free_temp(void* p);
void release_temp();               // blocks of call_depth and deeper

// Fails with "Not enough memory" when the variable table would exceed its area.
void check_variable_space(size_t bytes);

