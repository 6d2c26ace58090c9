// Assigning to variables that exist and printing them runs on every pass of
// a program's loops, so it must take nothing from the C heap, which is where
// every operator new of the test binary ends up as well.
//
// The count comes from standing in for malloc; under AddressSanitizer the
// sanitizer owns malloc, so the test is skipped there.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "statements_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define COUNTING_MALLOC 0
#else
#define COUNTING_MALLOC 1
#endif

#if COUNTING_MALLOC
extern "C" void* __libc_malloc(size_t size);
namespace {
bool counting_mallocs = false;
long malloc_calls = 0;
}  // namespace
extern "C" void* malloc(size_t size) {
    if (counting_mallocs) ++malloc_calls;
    return __libc_malloc(size);
}
#endif

namespace {

class StatementAllocationTest : public StatementTest {
protected:
    long mallocs_running(const char* line) {
#if COUNTING_MALLOC
        tokenise(line);
        error_state.message[0] = 0;
        malloc_calls = 0;
        counting_mallocs = true;
        run_statements(TokenBuffer);
        counting_mallocs = false;
        EXPECT_STREQ(error_state.message, "") << line;
        release_temp();
        return malloc_calls;
#else
        (void)line;
        return 0;
#endif
    }
};

TEST_F(StatementAllocationTest, CounterSeesAllocations) {
#if !COUNTING_MALLOC
    GTEST_SKIP() << "malloc belongs to the sanitizer";
#else
    // Stored through a volatile pointer, so the compiler cannot drop the
    // allocation as unused.
    malloc_calls = 0;
    counting_mallocs = true;
    std::string* volatile p = new std::string(100, 'x');
    counting_mallocs = false;
    delete p;
    EXPECT_GE(malloc_calls, 1);
#endif
}

TEST_F(StatementAllocationTest, AssignAndPrintExistingVariablesWithoutAllocating) {
#if !COUNTING_MALLOC
    GTEST_SKIP() << "malloc belongs to the sanitizer";
#else
    declare("V(4)");
    declare("W$(2)");
    set("A = 1: N% = 2: S$ = \"start\"");
    open_for_writing(2);
    set("PRINT #2, \"warm the stream's buffer\"");
    const char* lines[] = {
        "A = A + 1.5",
        "LET N% = A * 2",
        "S$ = \"abc\" + S$",
        "S$ = S$",
        "V(3) = N% + A",
        "W$(1) = S$",
        "PRINT #2, S$; A; N%, V(3); W$(1);",
        "PRINT #2",
        "? #2, -A; 1E10; 1/3",
    };
    for (const char* line : lines) EXPECT_EQ(mallocs_running(line), 0) << line;
#endif
}

}  // namespace
