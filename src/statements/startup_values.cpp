// The values start-up gives the clock and the random generator: TIMER counts
// from the moment the interpreter started, and Rnd begins from seed 0 so a
// program that never calls RANDOMIZE sees the same numbers on every run.
#include "platform/platform.h"
#include "statements/statements.h"

int64_t timer_base_ms = 0;

void reset_timer_base() { timer_base_ms = platform_milliseconds(); }

void start_timer_and_random() {
    reset_timer_base();
    seed_random(0);
}
