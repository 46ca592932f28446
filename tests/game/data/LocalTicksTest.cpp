// Local time in ticks of 100 ns since 0001-01-01.
#include <gtest/gtest.h>

#include "game/data/LocalTicks.h"

TEST(LocalTicks, CountsFromTheFirstDayOfYearOne) {
    using namespace std::chrono;
    const system_clock::time_point epoch{};
    EXPECT_EQ(LocalTicks::FromUnix(epoch, seconds(0)), 621355968000000000);
    // 2024-01-01 00:00 UTC is 638396640000000000 ticks; two hours east reads two hours later.
    const system_clock::time_point newYear = epoch + seconds(1704067200);
    EXPECT_EQ(LocalTicks::FromUnix(newYear, seconds(0)), 638396640000000000);
    EXPECT_EQ(LocalTicks::FromUnix(newYear, hours(2)),
              638396640000000000 + 2 * 3600 * LocalTicks::TICKS_PER_SECOND);

    const int64_t now = LocalTicks::Now();
    const int64_t utcNow = LocalTicks::FromUnix(system_clock::now(), seconds(0));
    EXPECT_LE(std::abs(now - utcNow), 15 * 3600 * LocalTicks::TICKS_PER_SECOND);
}
