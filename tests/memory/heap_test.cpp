/*
 * Checks which pages heap_alloc gives a block, how page states mark its extent, that its bytes
 * start at zero and what a failed request leaves behind. A block's pages are PAGE_USED except the
 * highest, which is PAGE_LAST, so a release can walk up from the first page and know where to
 * stop. The tests compare addresses, page states and heap_used_bytes with values worked out by
 * hand. Temporary blocks come from the same pages but are also listed in TempTable and released by
 * call depth; the last test mixes them with lasting blocks and follows both in a model.
 */
#include <cstring>
#include <random>
#include <vector>

#include "core/program.h"
#include "memory/memory_test_support.h"

using HeapTest = CleanHeap;

TEST_F(HeapTest, BlockTakesWholePagesAtTheTopOfTheArea) {
    struct Case {
        size_t size;
        int pages;
    };
    // Sizes round up to pages of 256 bytes: 256 fits one, 257 needs two, and 10000 / 256 = 39.06
    // needs 40.
    const Case cases[] = {{1, 1}, {255, 1}, {256, 1}, {257, 2}, {512, 2}, {513, 3}, {10000, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Each case starts from an empty heap, or its block would land below the one before.
        heap_init();
        uint8_t* block = heap_alloc(c.size);
        int lowest = HEAP_PAGES - c.pages;
        EXPECT_EQ(block, page_address(lowest));
        EXPECT_EQ(heap_used_bytes(), c.pages * HEAP_PAGE_SIZE);
        for (int page = lowest; page < HEAP_PAGES - 1; ++page) EXPECT_EQ(state_of(page), PAGE_USED) << page;
        EXPECT_EQ(state_of(HEAP_PAGES - 1), PAGE_LAST);
        EXPECT_EQ(state_of(lowest - 1), PAGE_FREE);
    }
}

TEST_F(HeapTest, BlocksAreAlignedToPages) {
    // Blocks start on page boundaries within Heap, so their addresses are aligned only if Heap
    // itself is.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Heap) % HEAP_PAGE_SIZE, 0u);
    uint8_t* a = heap_alloc(3);
    uint8_t* b = heap_alloc(300);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % HEAP_PAGE_SIZE, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % HEAP_PAGE_SIZE, 0u);
}

TEST_F(HeapTest, LaterBlocksStackDownwardWithoutOverlap) {
    uint8_t* a = heap_alloc(1);
    uint8_t* b = heap_alloc(300);
    uint8_t* c = heap_alloc(256);
    EXPECT_EQ(page_of(a), HEAP_PAGES - 1);
    // 300 bytes take two pages, HEAP_PAGES - 3 and - 2, and the pointer is to the lower one. With
    // one page each for a and c that makes four.
    EXPECT_EQ(page_of(b), HEAP_PAGES - 3);
    EXPECT_EQ(page_of(c), HEAP_PAGES - 4);
    EXPECT_EQ(state_of(HEAP_PAGES - 2), PAGE_LAST);  // b's top page ends b, not a
    EXPECT_EQ(heap_used_bytes(), 4 * HEAP_PAGE_SIZE);
}

TEST_F(HeapTest, FirstSizeBytesAreZeroEvenOverOldData) {
    uint8_t* dirty = heap_alloc(3 * HEAP_PAGE_SIZE);
    std::memset(dirty, 0xAA, 3 * HEAP_PAGE_SIZE);
    heap_free(dirty);
    const size_t sizes[] = {1, 200, 600, 768};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        uint8_t* block = heap_alloc(size);
        // A smaller block goes to the top end of the freed run: 200 bytes take one page, at 768 -
        // 256 = 512 bytes past dirty, while 600 take three and start at dirty itself.
        EXPECT_EQ(block, dirty + (3 * HEAP_PAGE_SIZE - ((size + 255) / 256) * HEAP_PAGE_SIZE));
        for (size_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
        // Makes the bytes dirty again, so the next size is not handed memory that was zero
        // already.
        std::memset(block, 0xAA, size);
        heap_free(block);
    }
}

TEST_F(HeapTest, FreedBlockIsReusedAtTheSameAddress) {
    heap_alloc(1);
    uint8_t* block = heap_alloc(700);
    heap_alloc(1);
    heap_free(block);
    // 700 bytes need three pages and the hole has exactly three, so it is the highest run that
    // fits. With the two single pages, five are in use.
    EXPECT_EQ(heap_alloc(700), block);
    EXPECT_EQ(heap_used_bytes(), 5 * HEAP_PAGE_SIZE);
}

TEST_F(HeapTest, HoleTooSmallIsPassedOverAndSmallRequestFillsIt) {
    uint8_t* top = heap_alloc(1);
    uint8_t* hole = heap_alloc(1);
    uint8_t* bottom = heap_alloc(1);
    heap_free(hole);
    uint8_t* big = heap_alloc(2 * HEAP_PAGE_SIZE);
    // The one-page hole cannot hold two pages, so the block goes below the lowest one. The next
    // single page takes the hole, which lies higher than the other free space.
    EXPECT_EQ(page_of(big), page_of(bottom) - 2);
    EXPECT_EQ(heap_alloc(1), hole);
    EXPECT_EQ(state_of(page_of(top)), PAGE_LAST);
}

TEST_F(HeapTest, FreeReleasesExactlyItsOwnPages) {
    uint8_t* above = heap_alloc(1);
    uint8_t* block = heap_alloc(3 * HEAP_PAGE_SIZE);
    uint8_t* below = heap_alloc(1);
    heap_free(block);
    EXPECT_EQ(heap_used_bytes(), 2 * HEAP_PAGE_SIZE);
    // The release walks upward, so it must stop at the block's own PAGE_LAST and not run on into
    // the block above.
    for (int page = page_of(block); page < page_of(above); ++page) EXPECT_EQ(state_of(page), PAGE_FREE);
    EXPECT_EQ(state_of(page_of(above)), PAGE_LAST);
    EXPECT_EQ(state_of(page_of(below)), PAGE_LAST);
}

TEST_F(HeapTest, SecondFreeOfABlockLeavesTheBlockAboveAlone) {
    uint8_t* above = heap_alloc(2 * HEAP_PAGE_SIZE);
    uint8_t* block = heap_alloc(1);
    heap_free(block);
    // The page is free by now, and the release has to stop there. Walking on to the next PAGE_LAST
    // would free both pages of the block above.
    heap_free(block);
    EXPECT_EQ(heap_used_bytes(), 2 * HEAP_PAGE_SIZE);
    EXPECT_EQ(state_of(page_of(above)), PAGE_USED);
    EXPECT_EQ(state_of(page_of(above) + 1), PAGE_LAST);
}

TEST_F(HeapTest, PointersOutsideTheHeapAreIgnored) {
    heap_alloc(HEAP_PAGE_SIZE);
    uint8_t local = 0;
    // Heap + HEAP_SIZE is the nearest address above the area, one past its last byte.
    void* const outside[] = {nullptr, &local, Heap + HEAP_SIZE, ProgramMemory + 1000};
    for (void* p : outside) {
        heap_free(p);
        EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE);
    }
}

TEST_F(HeapTest, AllButTheLowestPageCanBeHandedOut) {
    // The area has 2048 pages and page 0 is never handed out. With the other 2047 taken, even one
    // byte is refused, although page 0 still counts as free.
    uint8_t* block = heap_alloc(2047 * HEAP_PAGE_SIZE);
    EXPECT_EQ(block, page_address(1));
    EXPECT_EQ(heap_used_bytes(), 2047 * HEAP_PAGE_SIZE);
    EXPECT_EQ(state_of(0), PAGE_FREE);
    EXPECT_TRUE(fails_for_memory([] { heap_alloc(1); }));
    heap_free(block);
    EXPECT_EQ(heap_used_bytes(), 0u);
}

TEST_F(HeapTest, RequestsLargerThanAnyFreeRunFail) {
    struct Case {
        const char* what;
        size_t taken;  // bytes allocated before the request
        size_t request;
    };
    const Case cases[] = {
        {"the whole area", 0, 2048 * HEAP_PAGE_SIZE},
        {"one page more than is left", 2000 * HEAP_PAGE_SIZE, 48 * HEAP_PAGE_SIZE},
        {"a size near the top of size_t", 0, static_cast<size_t>(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heap_init();
        // A size of 0 must be skipped, since heap_alloc(0) takes a page. In the second case 2000
        // pages are taken and 48 are free, but page 0 is one of them, so only 47 can be used. In
        // the last, adding 255 to round up would wrap round to 254 and ask for no pages at all.
        if (c.taken) heap_alloc(c.taken);
        EXPECT_TRUE(fails_for_memory([&] { heap_alloc(c.request); }));
        EXPECT_EQ(heap_used_bytes(), c.taken);  // earlier blocks keep their pages
    }
}

TEST_F(HeapTest, FreeRunSplitByABlockDoesNotCountAsOne) {
    // 1000 free pages above a block and 1046 below: neither run holds 1500.
    heap_alloc(1000 * HEAP_PAGE_SIZE);
    // The first block fills pages 1048 to 2047, the wall is page 1047, and the third fills pages 1
    // to 1046. After both releases 2046 usable pages are free, more than the 1500 asked for, but
    // not in one run.
    uint8_t* wall = heap_alloc(1);
    heap_alloc(1046 * HEAP_PAGE_SIZE);
    heap_free(page_address(HEAP_PAGES - 1000));
    heap_free(page_address(1));
    EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE);
    EXPECT_TRUE(fails_for_memory([] { heap_alloc(1500 * HEAP_PAGE_SIZE); }));
    EXPECT_EQ(state_of(page_of(wall)), PAGE_LAST);
}

// Only the failing statement's blocks go: a FUNCTION that traps the error
// goes on, and the blocks of the levels that called it (its caller's
// operands, the block for its result) must stay.  The prompt releases the
// rest when the error reaches it.
TEST_F(HeapTest, FailedRequestFreesOnlyTheFailingLevelsTemporaryBlocks) {
    uint8_t* kept = heap_alloc(HEAP_PAGE_SIZE);
    uint8_t* caller = alloc_temp_string();
    // The one-page string above belongs to the outer level. The next two, of one page and three,
    // belong to depth 2 and are the ones the failure must release, leaving two pages in use.
    calls.depth = 2;
    alloc_temp_string();
    alloc_temp(600, calls.depth);
    EXPECT_TRUE(fails_for_memory([] { heap_alloc(HEAP_SIZE); }));
    EXPECT_EQ(temp_blocks_held(), 1);
    EXPECT_TRUE(temp_in_use);
    EXPECT_EQ(calls.depth, 2);
    EXPECT_EQ(heap_used_bytes(), 2 * HEAP_PAGE_SIZE);
    EXPECT_EQ(state_of(page_of(kept)), PAGE_LAST);
    EXPECT_EQ(state_of(page_of(caller)), PAGE_LAST);
    calls.depth = 0;
    // At depth 0 this releases the outer level's block too; kept is not a temporary block and is
    // not touched.
    release_temp();
    EXPECT_EQ(temp_blocks_held(), 0);
}

TEST_F(HeapTest, InitForgetsEveryBlock) {
    heap_alloc(5000);
    alloc_temp_string();
    // Nothing is freed one by one; the page states and the temporary slots are reset together, so
    // earlier pointers must not be used again. The next block goes to the top page, as on a new
    // heap.
    heap_init();
    EXPECT_EQ(heap_used_bytes(), 0u);
    EXPECT_EQ(temp_blocks_held(), 0);
    EXPECT_EQ(heap_alloc(1), page_address(HEAP_PAGES - 1));
}

// Blocks go where a search from the top for the highest free run of enough
// pages puts them, and temporary blocks into the lowest empty slot, however
// the heap got fragmented: a long seeded mix of long-lived blocks of every
// size, temporary strings (cleared and uncleared), larger temporary blocks
// and releases at several call levels, checked against a model that does
// exactly that search.
TEST_F(HeapTest, PlacementFollowsTheSearchFromTheTop) {
    std::vector<uint8_t> model(HEAP_PAGES, PAGE_FREE);
    auto model_take = [&](size_t size) {
        const int pages = size == 0 ? 1 : static_cast<int>((size + HEAP_PAGE_SIZE - 1) / HEAP_PAGE_SIZE);
        int run = 0;
        // Counts free pages downward and stops at the first run long enough, where page is its
        // lowest. With only page 2047 taken, a request for two pages counts 2046 and 2045 and
        // returns 2045. Page 0 is not looked at.
        for (int page = HEAP_PAGES - 1; page >= 1; --page) {
            run = model[page] == PAGE_FREE ? run + 1 : 0;
            if (run < pages) continue;
            for (int k = page; k < page + pages - 1; ++k) model[k] = PAGE_USED;
            model[page + pages - 1] = PAGE_LAST;
            return page;
        }
        return -1;
    };
    auto model_give = [&](int page) {
        // Follows the rule the heap must keep: free upward to the block's PAGE_LAST, or stop at a
        // page that is free already.
        for (; page < HEAP_PAGES && model[page] != PAGE_FREE; ++page) {
            const bool last = model[page] == PAGE_LAST;
            model[page] = PAGE_FREE;
            if (last) break;
        }
    };
    struct ModelSlot {
        // A page of -1 marks an empty slot.
        int page = -1;
        int depth = 0;
    };
    std::vector<ModelSlot> slots(MAX_TEMP_BLOCKS);
    std::vector<uint8_t*> lasting;
    int pages_used = 0;
    auto count_used = [&] {
        pages_used = 0;
        for (uint8_t state : model) pages_used += state != PAGE_FREE;
    };

    // A fixed seed gives the same steps on each run, so a failing step can be reached again. The
    // standard defines this generator's output but not that of its distributions, hence the plain
    // remainder below.
    std::mt19937 random(12345);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE(step);
        count_used();
        const int action = below(10);
        // From 1500 used pages on, steps that would allocate fall through to the release at the
        // end, which leaves room for the blocks to come.
        if (action <= 1 && pages_used < 1500) {
            // One block in four is 1 to 3000 bytes, up to 12 pages; the others are 0 to 256 bytes
            // and take one page, size 0 included.
            const size_t size = below(4) == 0 ? static_cast<size_t>(1 + below(3000)) : static_cast<size_t>(below(257));
            const int expected = model_take(size);
            uint8_t* block = heap_alloc(size);
            ASSERT_EQ(page_of(block), expected);
            lasting.push_back(block);
        } else if (action == 2 && !lasting.empty()) {
            const size_t k = static_cast<size_t>(below(static_cast<int>(lasting.size())));
            model_give(page_of(lasting[k]));
            heap_free(lasting[k]);
            lasting.erase(lasting.begin() + static_cast<std::ptrdiff_t>(k));
        } else if (action <= 7 && pages_used < 1500) {
            calls.depth = below(3);
            int slot = 0;
            while (slots[slot].page >= 0) ++slot;
            ASSERT_LT(slot, MAX_TEMP_BLOCKS);
            const int kind = below(3);
            const size_t size = kind == 2 ? static_cast<size_t>(1 + below(700)) : HEAP_PAGE_SIZE;
            const int expected = model_take(size);
            uint8_t* block = kind == 0 ? alloc_temp_string() : kind == 1 ? alloc_temp_string_unfilled()
                                                                       : alloc_temp(size, calls.depth);
            ASSERT_EQ(page_of(block), expected);
            // The new block must be in the lowest empty slot, the one the loop above found in the
            // model.
            ASSERT_EQ(TempTable[slot].block, block) << "slot " << slot;
            slots[slot] = {expected, calls.depth};
        } else {
            const int depth = below(3);
            calls.depth = depth;
            release_temp();
            // Releasing at a depth frees the blocks of that level and of deeper ones: at depth 1
            // those of 1 and 2 go and those of 0 stay.
            for (ModelSlot& s : slots)
                if (s.page >= 0 && s.depth >= depth) {
                    model_give(s.page);
                    s.page = -1;
                }
        }
        count_used();
        ASSERT_EQ(heap_used_bytes(), static_cast<size_t>(pages_used) * HEAP_PAGE_SIZE);
    }
    // The count checked after each step cannot tell PAGE_USED from PAGE_LAST; comparing every page
    // does.
    for (int page = 0; page < HEAP_PAGES; ++page) ASSERT_EQ(state_of(page), model[page]) << page;
}
