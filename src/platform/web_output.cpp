// The output buffer's way out in the browser: the page's terminal, which
// draws when the page gets its turn.  The page is always a terminal of code
// page 437, so the shared buffer translates bytes above 0x7F as on Linux.
#include "platform/platform_internal.h"
#include "platform/web_imports.h"

void write_out(const char* bytes, size_t n) { zv_write(bytes, static_cast<int>(n)); }
