// The output buffer's way out in the browser: the page's terminal, which
// draws when the page gets its turn.  The page is always a terminal of code
// page 437, so the shared buffer translates bytes above 0x7F as on Linux.
#include "platform/platform_internal.h"
#include "platform/web_imports.h"

void write_out(const char* bytes, size_t n) { zv_write(bytes, static_cast<int>(n)); }

// Reading the page's clock is a call into JavaScript, too dear for the end of
// every statement: the output waits for the program's next turn (at least
// every 20 ms, web_clock.cpp), its next key read or wait.
bool statement_flush_due(int64_t) { return false; }
