// The output buffer's way out on Linux: the whole buffer goes to standard
// output, whatever it takes (a pipe that is full, a signal in between).
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/platform_internal.h"

void write_out(const char* bytes, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t k = write(STDOUT_FILENO, bytes + done, n - done);
        if (k > 0) {
            done += static_cast<size_t>(k);
        } else if (k < 0 && errno == EINTR) {
            continue;
        } else if (k < 0 && errno == EAGAIN) {
            pollfd p{STDOUT_FILENO, POLLOUT, 0};
            poll(&p, 1, -1);
        } else {
            break;  // output that cannot be written is dropped
        }
    }
}

// On a terminal the statement loop asks after every statement whether output
// is waiting.  A program printing one character per statement would then cost
// a write per character; bytes that follow a write by less than this are held
// back until a later statement, read or wait, which no eye can tell apart.
constexpr int64_t STATEMENT_FLUSH_GAP_MS = 10;

bool statement_flush_due(int64_t last_write_ms) {
    return platform_milliseconds() - last_write_ms >= STATEMENT_FLUSH_GAP_MS;
}
