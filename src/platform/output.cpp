// The output buffer's way out on Linux: the whole buffer goes to standard
// output, whatever it takes (a pipe that is full, a signal in between).
#include <poll.h>
#include <unistd.h>

#include <cerrno>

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
