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
    int depth;    // a whole int: calls nest deeper than a byte counts
    int nesting;  // calls.function_bodies when it was taken
};
extern TempSlot TempTable[MAX_TEMP_BLOCKS];
extern bool temp_in_use;
extern int temp_slots_used;  // one past the highest slot that may hold a block

void heap_init();
// A zero-filled block of ceil(size / 256) pages, placed as high as it fits;
// "Not enough memory" when none, after releasing the temporary blocks of the
// failing statement (release_temp): the strings of the expression around a
// FUNCTION, and its result, stay valid for a FUNCTION that traps the error.
uint8_t* heap_alloc(size_t size);
// The same block with whatever its pages held before, for a block that
// nothing reads.
uint8_t* heap_alloc_unfilled(size_t size);
void heap_free(void* p);
// Bytes of whole pages in the block at p (0 when p is not a block's start).
size_t heap_block_size(const void* p);
size_t heap_used_bytes();


// A temporary block of `size` bytes for call level `level` (and this
// nesting): released at the end of a statement of that level or an outer one.
uint8_t* alloc_temp(size_t size, int level);
uint8_t* alloc_temp_string();      // 256 zero bytes, for the running level
// The same block, its bytes left as they were: for a block that is taken
// only because one always was there (MEMORY and the depth at which memory
// runs out count it), and that nothing reads.
uint8_t* alloc_temp_string_unfilled();
// alloc_temp_string_unfilled for a block whose address nobody keeps: the
// same block in the same place, placed only when something could tell.
void take_unread_block();
// alloc_temp_string_unfilled for the evaluator's strings: the same block at
// the same address, its slot and page marked only when something could
// tell (any other take or release, any question about the heap).
uint8_t* take_string_block();
void release_temp_from(int level);  // blocks of `level` and deeper, of this nesting and deeper
void release_temp();                // release_temp_from(calls.depth)
void reset_temp_table();            // no blocks held: part of heap_init

// Fails with "Not enough memory" when the variable table would exceed its area.
void check_variable_space(size_t bytes);

