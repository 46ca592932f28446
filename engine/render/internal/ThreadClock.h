#pragma once
// CPU time of the calling thread in milliseconds: what the main thread itself spent, whatever
// other threads (the driver's rasterisers, other programs) did meanwhile.
#include <ctime>

namespace engine {

inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

}  // namespace engine
