// The evaluator is a hot path: evaluating an expression must not touch the
// C++ heap.  Every operator new of the test binary is counted while an
// evaluation runs.
#include <atomic>
#include <cstdlib>
#include <new>

#include "expr_fixture.h"

namespace {
// Off except around the code being measured, so what the test framework and the fixtures allocate
// is not counted.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* counted_allocation(std::size_t size) {
    // Zero-byte requests ask malloc for 1 byte, because malloc(0) may return null, which would be
    // taken here for exhausted memory, while operator new must return a non-null pointer.
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// These replace the global operators for the whole binary; memory comes from malloc, so every
// delete form must hand it to free.
void* operator new(std::size_t size) { return counted_allocation(size); }
void* operator new[](std::size_t size) { return counted_allocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class AllocationTest : public ExprTest {
protected:
    // Heap allocations made by one evaluation of the tokenised text.
    long allocations_during(uint8_t* text) {
        Value v{0, 0, nullptr, 0};
        // Zeroed before counting starts, so each call reports its own evaluation alone.
        allocations = 0;
        counting = true;
        evaluate_expression(text, v, false);
        counting = false;
        return allocations;
    }
};

// Proves the hook is in effect: without it the count would stay 0 and the zero checks below would
// pass for nothing.
TEST_F(AllocationTest, CounterSeesAllocations) {
    allocations = 0;
    counting = true;
    int* p = new int(3);
    counting = false;
    delete p;
    EXPECT_EQ(allocations, 1);
}

TEST_F(AllocationTest, LiteralsAndOperatorsAllocateNothing) {
    const char* expressions[] = {
        "1 + 2 * 3 ^ 2 - 7 / 2 + (4 Mod 3) << 2",
        "-1.5E3 * 2.25 + .5 >= &HFF And Not 0 Or 3 Xor 1",
        "9223372036854775808 \\ 7 = 12345678901234567890",
        "\"abc\" + \"def\" < \"abd\"",
    };
    for (const char* e : expressions) {
        // Tokenised before the counted stretch, so only evaluation is measured.
        uint8_t* text = tokens(e);
        EXPECT_EQ(allocations_during(text), 0) << e;
    }
}

TEST_F(AllocationTest, VariablesAllocateNothing) {
    // Variables are set up front, which keeps the cost of storing them out of the count.
    set_float_variable("A", 1.5);
    set_float_variable("B", 2.0);
    set_integer_variable("N%", 4);
    set_string_variable("S$", "x");
    for (const char* e : {"A + B * 2", "A + N% * 2", "S$ + S$ = \"xx\""}) {
        uint8_t* text = tokens(e);
        EXPECT_EQ(allocations_during(text), 0) << e;
    }
}

}  // namespace
