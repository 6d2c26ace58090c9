// Time in the browser: the page's monotonic clock, sleeps that hand control
// to the page, and the turns a running program gives it.
#include "platform/platform.h"
#include "platform/web_imports.h"

namespace {
// A program hands control back at least this often, so the page stays
// responsive and Ctrl-C is seen within a fraction of a second.
constexpr double TURN_INTERVAL_MS = 20;
double last_turn_ms;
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
    double now = zv_now();
    if (now - last_turn_ms < TURN_INTERVAL_MS) return;
    out_flush();
    zv_yield();
    last_turn_ms = zv_now();
    web_take_break();
}
