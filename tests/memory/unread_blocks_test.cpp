// Blocks that nothing reads are only counted until something could tell
// (take_unread_block).  The same seeded mix of takes, frees, releases and
// questions about the heap is run twice, once with such blocks taken at once
// and once counted, and everything that can be seen must be the same after
// every step: where each block lands, the page map, the temporary table,
// the bytes in use, and which step fails for want of memory.
#include <random>
#include <vector>

#include "memory/memory_test_support.h"
#include "memory/pages.h"

namespace {

using UnreadBlocksTest = CleanHeap;

struct Seen {
    std::vector<uintptr_t> seen;
    void note(uintptr_t v) { seen.push_back(v); }
    // What is left when nothing is waiting: after a release, a take that
    // gave an address, or a question about the heap.
    void note_state() {
        for (uint32_t word : PageMap) note(word);
        for (const TempSlot& slot : TempTable) {
            note(reinterpret_cast<uintptr_t>(slot.block));
            if (slot.block) {
                note(static_cast<uintptr_t>(slot.depth));
                note(static_cast<uintptr_t>(slot.nesting));
            }
        }
        note(static_cast<uintptr_t>(temp_slots_used));
        note(temp_in_use);
        note(static_cast<uintptr_t>(highest_free_page));
    }
};

// heap_fill: pages taken by lasting blocks before the mix, so that some
// takes fail.  With `strings_counted` the string blocks whose address is
// used are taken by take_string_block when `counted`, and the state is not
// looked at after them (taken at once, they leave it as a counted one would
// once placed).
Seen run_mix(bool counted, unsigned seed, int lasting_pages, bool strings_counted = false) {
    heap_init();
    calls.depth = 0;
    calls.function_bodies = 0;
    Seen run;
    std::vector<uint8_t*> lasting;
    for (int k = 0; k < lasting_pages; ++k) lasting.push_back(heap_alloc(HEAP_PAGE_SIZE));
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 4000; ++step) {
        const int action = below(20);
        // A take at another level or nesting than the blocks waiting.
        if (below(8) == 0) calls.depth = below(3);
        if (below(16) == 0) calls.function_bodies = below(2);
        try {
            if (action < 9) {
                if (counted)
                    take_unread_block();
                else
                    alloc_temp_string_unfilled();
                continue;  // nothing looked
            }
            if (action < 11 && strings_counted) {
                uint8_t* block = counted ? take_string_block() : alloc_temp_string_unfilled();
                run.note(reinterpret_cast<uintptr_t>(block));
                block[0] = static_cast<uint8_t>(step);  // its bytes are the caller's at once
                block[HEAP_PAGE_SIZE - 1] = static_cast<uint8_t>(step);
                continue;
            }
            if (action < 11) {
                run.note(reinterpret_cast<uintptr_t>(alloc_temp_string_unfilled()));
            } else if (action == 11) {
                run.note(reinterpret_cast<uintptr_t>(alloc_temp(static_cast<size_t>(1 + below(700)), calls.depth)));
            } else if (action == 12) {
                uint8_t* block = heap_alloc(static_cast<size_t>(1 + below(600)));
                lasting.push_back(block);
                run.note(reinterpret_cast<uintptr_t>(block));
            } else if (action == 13 && !lasting.empty()) {
                const size_t k = static_cast<size_t>(below(static_cast<int>(lasting.size())));
                heap_free(lasting[k]);
                lasting.erase(lasting.begin() + static_cast<std::ptrdiff_t>(k));
            } else if (action == 14) {
                run.note(heap_used_bytes());
            } else {
                release_temp_from(below(3));
            }
        } catch (PromptUnwind&) {
            run.note(0xdead);
            run.note(static_cast<uintptr_t>(step));
        }
        run.note_state();
    }
    heap_used_bytes();
    run.note_state();
    return run;
}

TEST_F(UnreadBlocksTest, CountedBlocksLeaveWhatTakenBlocksLeave) {
    const struct {
        unsigned seed;
        int lasting_pages;  // a nearly full heap makes takes fail
    } cases[] = {{1, 0}, {2, 0}, {3, 1500}, {4, 2000}, {5, 2040}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        Seen taken, counted;
        stdout_of([&] {  // the messages of failed takes
            taken = run_mix(false, c.seed, c.lasting_pages);
            counted = run_mix(true, c.seed, c.lasting_pages);
        });
        ASSERT_GT(taken.seen.size(), 4000u);
        ASSERT_EQ(taken.seen.size(), counted.seen.size());
        for (size_t k = 0; k < taken.seen.size(); ++k) ASSERT_EQ(taken.seen[k], counted.seen[k]) << "seen " << k;
    }
}

// String blocks counted the same way: each gets the address taking it at
// once would have given, and what is left once something looks is the same.
TEST_F(UnreadBlocksTest, CountedStringBlocksLandWhereTakenOnesDo) {
    const struct {
        unsigned seed;
        int lasting_pages;
    } cases[] = {{11, 0}, {12, 0}, {13, 1800}, {14, 2030}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        Seen taken, counted;
        stdout_of([&] {
            taken = run_mix(false, c.seed, c.lasting_pages, true);
            counted = run_mix(true, c.seed, c.lasting_pages, true);
        });
        ASSERT_GT(taken.seen.size(), 4000u);
        ASSERT_EQ(taken.seen.size(), counted.seen.size());
        for (size_t k = 0; k < taken.seen.size(); ++k) ASSERT_EQ(taken.seen[k], counted.seen[k]) << "seen " << k;
    }
}

// A statement end forgets its counted blocks and leaves the heap as it was,
// so the next statement's blocks may be counted from what the last one saw;
// a lasting block freed in between (above them, or with a used page below
// it) changes where they go.
TEST_F(UnreadBlocksTest, ABlockFreedBetweenStatementsMovesTheNextOnes) {
    const auto run = [](bool counted, int freed) {
        heap_init();
        calls.depth = 0;
        calls.function_bodies = 0;
        uint8_t* lasting[3];
        for (uint8_t*& block : lasting) block = heap_alloc(HEAP_PAGE_SIZE);
        std::vector<uintptr_t> seen;
        const auto take = [&] {
            uint8_t* block = counted ? take_string_block() : alloc_temp_string_unfilled();
            seen.push_back(reinterpret_cast<uintptr_t>(block));
        };
        take();
        take();
        release_temp();
        heap_free(lasting[freed]);
        take();
        take();
        take();
        seen.push_back(heap_used_bytes());
        for (uint32_t word : PageMap) seen.push_back(word);
        release_temp();
        seen.push_back(heap_used_bytes());
        return seen;
    };
    for (int freed = 0; freed < 3; ++freed) {
        SCOPED_TRACE(freed);
        EXPECT_EQ(run(false, freed), run(true, freed));
    }
}

// A take that would fail fails when it is asked for, not later: with one
// page left the second counted block is refused at once.
TEST_F(UnreadBlocksTest, AFullHeapRefusesAtTheTake) {
    for (int k = 0; k < HEAP_PAGES - 2; ++k) heap_alloc(HEAP_PAGE_SIZE);
    take_unread_block();
    EXPECT_TRUE(fails_for_memory([] { take_unread_block(); }));
}

}  // namespace
