/*
 * Gives local wall-clock time as a tick count by shifting the system clock's moment by the zone's
 * UTC offset.
 */
#include "game/data/LocalTicks.h"

#include <ctime>

int64_t LocalTicks::Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset is the one in force at `now`, daylight saving included, so ticks jump when the
    // clocks change.
    return FromUnix(now, std::chrono::seconds(local.tm_gmtoff));
}

int64_t LocalTicks::FromUnix(std::chrono::system_clock::time_point moment, std::chrono::seconds utcOffset) {
    const auto sinceEpoch = std::chrono::duration_cast<TimeSpan>(moment.time_since_epoch() + utcOffset);
    return UNIX_EPOCH_TICKS + sinceEpoch.count();
}
