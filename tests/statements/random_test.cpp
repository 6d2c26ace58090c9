// Rnd must draw from one exact generator, so that a seed always gives the
// same numbers: a 32-bit linear congruential step (multiplier 1103515245,
// increment 12345), bits 16..30 of the new seed, divided by 32767.032767.
// The reference below is written out independently of the interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "statements/statements.h"
#include "expr/expr.h"
#include "platform/platform.h"
#include "statements/statements.h"

namespace {

std::vector<double> reference_sequence(uint64_t seed, int count) {
    std::vector<double> values;
    uint64_t state = seed % 4294967296ull;
    for (int k = 0; k < count; k++) {
        state = (state * 1103515245ull + 12345ull) % 4294967296ull;
        uint64_t draw = (state / 65536ull) % 32768ull;
        values.push_back(static_cast<double>(draw) / 32767.032767);
    }
    return values;
}

// Text that would fail in every way if it were evaluated.
uint8_t unevaluable_text[] = "\"open quote ) ( + *";

double draw(bool bracketed) {
    regs.result_type = 0;
    if (bracketed) {
        regs.func_args = unevaluable_text;
        fn_rnd_args();
    } else {
        fn_rnd();
    }
    EXPECT_EQ(regs.result_type, TYPE_FLOAT);
    return regs.result_float;
}

std::vector<double> draws(int count, bool bracketed) {
    std::vector<double> values;
    for (int k = 0; k < count; k++) values.push_back(draw(bracketed));
    return values;
}

}  // namespace

TEST(RandomGenerator, FollowsTheReferenceSequenceForEachSeed) {
    struct Case {
        int64_t seed;
        bool bracketed;
    } cases[] = {
        {5, false}, {5, true}, {0, false}, {1, true}, {2147483647, false}, {123456789, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << (c.bracketed ? " Rnd(" : " Rnd"));
        seed_random(c.seed);
        // Long enough for the state to wrap through the high bits many times.
        EXPECT_EQ(draws(2000, c.bracketed), reference_sequence(static_cast<uint64_t>(c.seed), 2000));
    }
}

TEST(RandomGenerator, BothFormsAdvanceTheSameSequence) {
    seed_random(5);
    std::vector<double> expected = reference_sequence(5, 6);
    std::vector<double> mixed = {draw(false), draw(true), draw(true), draw(false), draw(true), draw(false)};
    EXPECT_EQ(mixed, expected);
}

TEST(RandomGenerator, ReseedingRestartsTheSequence) {
    seed_random(5);
    std::vector<double> first = draws(10, false);
    draws(37, false);
    seed_random(5);
    EXPECT_EQ(draws(10, false), first);
}

TEST(RandomGenerator, ValuesStayFromZeroUpToJustBelowOne) {
    seed_random(77);
    double lowest = 1, highest = 0;
    for (double x : draws(200000, false)) {
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_EQ(lowest, 0.0);
    EXPECT_LT(highest, 1.0);
    EXPECT_EQ(highest, 32767 / 32767.032767);
}

TEST(StartupValues, SeedRandomWithZeroAndRecordTheTimerBase) {
    seed_random(99);
    draws(3, false);
    int64_t before = platform_milliseconds();
    start_timer_and_random();
    int64_t after = platform_milliseconds();
    EXPECT_GE(timer_base_ms, before);
    EXPECT_LE(timer_base_ms, after);
    EXPECT_EQ(draws(20, false), reference_sequence(0, 20));
}
