#pragma once
// Local wall-clock time as ticks of 100 ns since 0001-01-01 00:00, the unit the profile
// stores its daily-gift claim time in.
#include <chrono>
#include <cstdint>

using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

class LocalTicks {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    // 1970-01-01 00:00 in ticks.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    // Now, in the device's local time zone.
    static int64_t Now();
    // A moment given as Unix time, shifted by a time-zone offset east of UTC.
    static int64_t FromUnix(std::chrono::system_clock::time_point moment, std::chrono::seconds utcOffset);
};
