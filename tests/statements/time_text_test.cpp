// DATE$ and TIME$ from a clock reading: the far end of the C library's
// calendar and readings it cannot convert at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "statements/statements.h"

namespace {

class TimeTextTest : public testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        had_tz_ = tz != nullptr;
        if (had_tz_) saved_tz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (had_tz_) setenv("TZ", saved_tz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static std::string date(std::time_t when) {
        char text[32];
        date_text(when, text, sizeof text);
        return text;
    }
    static std::string time_of_day(std::time_t when) {
        char text[32];
        time_text(when, text, sizeof text);
        return text;
    }

private:
    bool had_tz_ = false;
    std::string saved_tz_;
};

TEST_F(TimeTextTest, GivesTheCalendarDateAndTime) {
    EXPECT_EQ(date(0), "01-01-1970");
    EXPECT_EQ(time_of_day(0), "00:00:00");
    EXPECT_EQ(date(951782400), "29-02-2000");
    EXPECT_EQ(time_of_day(951782400 + 3723), "01:02:03");
}

TEST_F(TimeTextTest, TheLastYearTheLibraryHoldsIsPrintedInFull) {
    if (sizeof(std::time_t) < 8) GTEST_SKIP() << "32-bit time_t";
    // 23:59:59 on the last day of the year whose tm_year is the largest int:
    // adding 1900 to it overflowed int.
    const std::time_t last = static_cast<std::time_t>(67768036191676799LL);
    EXPECT_EQ(date(last), "31-12-2147485547");
    EXPECT_EQ(time_of_day(last), "23:59:59");
}

TEST_F(TimeTextTest, AReadingThatCannotBeConvertedGivesZeros) {
    if (sizeof(std::time_t) < 8) GTEST_SKIP() << "32-bit time_t";
    for (long long when : {67768036191676800LL, 0x7FFFFFFFFFFFFFFFLL}) {
        EXPECT_EQ(date(static_cast<std::time_t>(when)), "00-00-0000") << when;
        EXPECT_EQ(time_of_day(static_cast<std::time_t>(when)), "00:00:00") << when;
    }
}

}  // namespace
