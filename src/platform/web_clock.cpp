// Time in the browser: the page's monotonic clock, sleeps that hand control
// to the page, and the turns a running program gives it.
#include "platform/platform.h"
#include "platform/web_imports.h"

namespace {
// A program hands control back at least this often, so the page stays
// responsive and Ctrl-C is seen within a fraction of a second.
constexpr double TURN_INTERVAL_MS = 20;
double last_turn_ms;
// Reading the page's clock costs more than a short statement, so the clock
// is read at every 64th break check: a few microseconds apart.
constexpr int CHECKS_PER_READING = 64;
int checks_left = CHECKS_PER_READING;
}  // namespace

int64_t platform_milliseconds() { return static_cast<int64_t>(zv_now()); }

void platform_sleep_ms(int ms) {
    out_flush();
    if (ms <= 0) return;
    zv_sleep(ms);
    last_turn_ms = zv_now();
    web_take_break();
}

void platform_give_turn() {
    if (--checks_left > 0) return;
    checks_left = CHECKS_PER_READING;
    double now = zv_now();
    if (now - last_turn_ms < TURN_INTERVAL_MS) return;
    out_flush();
    zv_yield();
    last_turn_ms = zv_now();
    web_take_break();
}
