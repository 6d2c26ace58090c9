// Shared by the memory tests: a clean heap for every test, the console output
// of a call, and the check that a call fails for want of memory.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/engine.h"
#include "core/errors.h"
#include "memory/memory.h"
#include "platform/platform.h"
#include "support/console_capture.h"


// True when `body` raised "Not enough memory" as an untrapped error.
template <typename Body>
::testing::AssertionResult fails_for_memory(Body&& body) {
    error_state.trap_count = 0;
    error_state.message[0] = 0;
    bool unwound = false;
    stdout_of([&] {
        try {
            body();
        } catch (PromptUnwind&) {
            unwound = true;
        }
    });
    if (!unwound) return ::testing::AssertionFailure() << "the call returned normally";
    if (std::string(error_state.message) != "Not enough memory")
        return ::testing::AssertionFailure() << "failed with \"" << error_state.message << "\"";
    return ::testing::AssertionSuccess();
}

class CleanHeap : public ::testing::Test {
protected:
    void SetUp() override {
        heap_init();
        calls.depth = 0;
        running.line = nullptr;
        error_state.trap_count = 0;
    }
    void TearDown() override {
        heap_init();
        calls.depth = 0;
    }

    static uint8_t* page_address(int page) { return Heap + static_cast<size_t>(page) * HEAP_PAGE_SIZE; }
    static int page_of(const uint8_t* p) { return static_cast<int>((p - Heap) / HEAP_PAGE_SIZE); }
    static int state_of(int page) { return (PageMap[page / 16] >> (page % 16 * 2)) & 3; }
    static int temp_blocks_held() {
        int n = 0;
        for (const TempSlot& slot : TempTable) n += slot.block != nullptr;
        return n;
    }
};
