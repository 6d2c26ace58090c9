// Elapsed time and the calendar: TIMER as a value and as a command, PAUSE,
// DATE$ and TIME$.
//
// TIMER counts milliseconds from timer_base_ms, a reading of the platform's
// monotonic clock, so TIMER = n only moves the base and the count goes on
// from n without any other state.
#include <cstdio>
#include <ctime>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "expr/expr.h"
#include "memory/memory.h"
#include "platform/platform.h"
#include "statements/statements.h"

// The count wraps like all integer arithmetic: TIMER = n takes any integer,
// so base and reading may lie at opposite ends of the range.
static int64_t wrapping_difference(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

void fn_timer() {
    return_integer(wrapping_difference(platform_milliseconds(), timer_base_ms));
}

// TIMER = n: everything up to the "=" token is passed over; without one the
// statement is no assignment at all.
void cmd_timer() {
    uint8_t* p = running.arguments;
    while (*p != 0 && *p != codes.equals) ++p;
    if (*p == 0) signal_error("Invalid syntax");
    int64_t n = get_integer(p + 1);
    timer_base_ms = wrapping_difference(platform_milliseconds(), n);
}

// Waits in short slices so that Ctrl-C ends the wait within a slice; the
// break itself is left to the statement loop, which stops the program after
// this statement.  A count of zero or less does not wait at all.
void cmd_pause() {
    int64_t start = platform_milliseconds();
    int64_t n = get_integer(running.arguments);
    out_flush();
    if (n <= 0) return;
    // Measured from the start, so even the largest count needs no end time
    // that could overflow: it simply waits until Ctrl-C.
    for (;;) {
        if (break_requested) return;
        int64_t left = n - (platform_milliseconds() - start);
        if (left <= 0) return;
        platform_sleep_ms(left < 20 ? static_cast<int>(left) : 20);
    }
}

// The calendar fields of a clock reading in the local time zone; false when
// the reading cannot be converted (a year beyond what the C library holds).
static bool local_time(std::time_t when, std::tm* parts) {
    *parts = std::tm{};
    return localtime_r(&when, parts) != nullptr;
}


// The year is worked out in 64 bits: tm_year + 1900 leaves int near the end
// of the C library's range.  A reading that cannot be converted gives zeros.
void date_text(std::time_t when, char* out, size_t size) {
    std::tm t;
    if (!local_time(when, &t)) {
        std::snprintf(out, size, "00-00-0000");
        return;
    }
    long long year = static_cast<long long>(t.tm_year) + 1900;
    std::snprintf(out, size, "%02d-%02d-%04lld", t.tm_mday, t.tm_mon + 1, year);
}

void time_text(std::time_t when, char* out, size_t size) {
    std::tm t;
    if (!local_time(when, &t)) {
        std::snprintf(out, size, "00:00:00");
        return;
    }
    std::snprintf(out, size, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
}

void fn_date_s() {
    char text[32];
    date_text(std::time(nullptr), text, sizeof text);
    return_text(text);
}

void fn_time_s() {
    char text[32];
    time_text(std::time(nullptr), text, sizeof text);
    return_text(text);
}
