#include <cstring>

#include "memory/memory_test_support.h"

using TempMemoryTest = CleanHeap;

static const char kGreeting[] = "\005HELLO";

TEST_F(TempMemoryTest, StringBlockIsZeroFilledAndTaggedWithTheCallLevel) {
    uint8_t* dirty = heap_alloc(HEAP_PAGE_SIZE);
    std::memset(dirty, 'x', HEAP_PAGE_SIZE);
    heap_free(dirty);
    calls.depth = 3;
    uint8_t* s = alloc_temp_string();
    EXPECT_EQ(s, dirty);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(s[i], 0) << "byte " << i;
    EXPECT_TRUE(temp_in_use);
    EXPECT_EQ(temp_blocks_held(), 1);
    EXPECT_EQ(TempTable[0].block, s);
    EXPECT_EQ(TempTable[0].depth, 3);
}

TEST_F(TempMemoryTest, TheTwoHundredAndFiftySeventhBlockFailsWithoutTouchingTheHeap) {
    for (int i = 0; i < MAX_TEMP_BLOCKS; ++i) alloc_temp(1, calls.depth);
    size_t used = heap_used_bytes();
    EXPECT_EQ(used, MAX_TEMP_BLOCKS * HEAP_PAGE_SIZE);
    EXPECT_TRUE(fails_for_memory([] { alloc_temp_string(); }));
    EXPECT_EQ(heap_used_bytes(), used);
    EXPECT_EQ(temp_blocks_held(), MAX_TEMP_BLOCKS);
}

TEST_F(TempMemoryTest, ReleaseFreesTheCurrentLevelAndDeeper) {
    // One block at each of the levels 0..3; a release at level d keeps those below d.
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        heap_init();
        uint8_t* blocks[4];
        for (int depth = 0; depth < 4; ++depth) {
            calls.depth = depth;
            blocks[depth] = alloc_temp_string();
            std::memcpy(blocks[depth], kGreeting, sizeof kGreeting);
        }
        calls.depth = level;
        release_temp();
        EXPECT_EQ(temp_blocks_held(), level < 4 ? level : 4);
        EXPECT_EQ(heap_used_bytes(), static_cast<size_t>(level < 4 ? level : 4) * HEAP_PAGE_SIZE);
        for (int depth = 0; depth < 4 && depth < level; ++depth) {
            EXPECT_EQ(state_of(page_of(blocks[depth])), PAGE_LAST) << depth;
            EXPECT_EQ(std::memcmp(blocks[depth], kGreeting, sizeof kGreeting), 0) << depth;
        }
    }
}

// A FUNCTION called in the middle of an expression: its statements release
// their temporaries one level down, and the caller's strings survive.
TEST_F(TempMemoryTest, FunctionReleaseLeavesTheCallersStringsIntact) {
    uint8_t* caller_string = alloc_temp_string();
    std::memcpy(caller_string, kGreeting, sizeof kGreeting);

    calls.depth = 1;
    for (int statement = 0; statement < 3; ++statement) {
        uint8_t* inner = alloc_temp_string();
        std::memset(inner, 'z', 256);  // a result the function builds
        release_temp();
    }
    calls.depth = 0;

    EXPECT_EQ(temp_blocks_held(), 1);
    EXPECT_EQ(TempTable[0].block, caller_string);
    EXPECT_EQ(std::memcmp(caller_string, kGreeting, sizeof kGreeting), 0);
    EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE);

    // The caller's statement end must still give the block back.
    EXPECT_TRUE(temp_in_use);
    release_temp();
    EXPECT_EQ(temp_blocks_held(), 0);
    EXPECT_EQ(heap_used_bytes(), 0u);
    EXPECT_FALSE(temp_in_use);
}

TEST_F(TempMemoryTest, RepeatedFunctionCallsDoNotExhaustTheSlots) {
    // Each outer statement takes one string and calls a function whose body
    // releases its own; the caller's release at its statement end must come.
    for (int statement = 0; statement < 2 * MAX_TEMP_BLOCKS; ++statement) {
        alloc_temp_string();
        calls.depth = 1;
        alloc_temp_string();
        release_temp();
        calls.depth = 0;
        if (temp_in_use) release_temp();
    }
    EXPECT_EQ(temp_blocks_held(), 0);
    EXPECT_EQ(heap_used_bytes(), 0u);
}

TEST_F(TempMemoryTest, VariableAreaHoldsFiveHundredEntries) {
    struct Case {
        size_t bytes;
        bool fits;
    };
    const Case cases[] = {{64, true}, {31999, true}, {32000, true}, {32001, false}, {501 * 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        if (c.fits) {
            EXPECT_NO_THROW(check_variable_space(c.bytes));
        } else {
            EXPECT_TRUE(fails_for_memory([&] { check_variable_space(c.bytes); }));
        }
    }
}
