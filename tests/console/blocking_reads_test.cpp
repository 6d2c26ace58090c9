// Key reads that wait: whichever reader meets the end of standard input ends
// the session, so no caller is left spinning on a key that never comes.
#include "console/console_test_support.h"

namespace console_test {
namespace {

using WaitingReadTest = ConsoleTest;

TEST_F(WaitingReadTest, EndOfInputEndsTheSessionFromEveryBlockingReader) {
    struct Case {
        const char* reader;
        int (*read)();
    } cases[] = {
        {"console_read_key", console_read_key},
    };
    for (const Case& c : cases) {
        keys({ch('a')});
        quit_requested = 0;
        EXPECT_EQ(c.read(), 'a') << c.reader;
        EXPECT_THROW(c.read(), PromptUnwind) << c.reader;
        EXPECT_EQ(quit_requested, 1) << c.reader;
    }
}

}  // namespace
}  // namespace console_test
