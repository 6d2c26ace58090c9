// Time in the browser: the page's monotonic clock, sleeps that hand control
// to the page, and the turns a running program gives it.
#include "platform/platform.h"
#include "platform/web_imports.h"

namespace {
// A program hands control back at least this often, so the page stays
// responsive and Ctrl-C is seen within a fraction of a second.
constexpr double TURN_INTERVAL_MS = 20;
double last_turn_ms;
// Reading the page's clock costs more than a short statement (it is a call
// into JavaScript), so the clock is read only every so many break checks:
// the count doubles while readings come less than a quarter of a
// millisecond apart, and falls back at once when one finds that more than
// two have gone by (slow statements), so a turn is never much late.
constexpr int FEWEST_CHECKS = 16;
constexpr int MOST_CHECKS = 1024;
int checks_per_reading = FEWEST_CHECKS;
int checks_left = FEWEST_CHECKS;
double last_reading_ms;

double read_clock() {
    double now = zv_now();
    double since = now - last_reading_ms;
    if (since > 2) checks_per_reading = FEWEST_CHECKS;
    else if (since < 0.25 && checks_per_reading < MOST_CHECKS) checks_per_reading *= 2;
    last_reading_ms = now;
    return now;
}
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
    double now = read_clock();
    checks_left = checks_per_reading;
    if (now - last_turn_ms < TURN_INTERVAL_MS) return;
    out_flush();
    zv_yield();
    last_turn_ms = last_reading_ms = zv_now();
    web_take_break();
}
