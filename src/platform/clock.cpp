// Time: a monotonic millisecond count and a sleep that a break cuts short
// (callers sleep in short slices and look at the break flag in between).
#include <time.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/platform_internal.h"

int64_t platform_milliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + embedded_clock_offset_ms;
}

void platform_sleep_ms(int ms) {
    out_flush();
    if (ms <= 0) return;
    if (platform_embedded) {
        embedded_clock_offset_ms += ms;
        return;
    }
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}
