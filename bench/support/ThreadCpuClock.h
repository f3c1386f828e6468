#pragma once

#include <chrono>
#include <ctime>

namespace BenchSupport {

// The calling thread's CPU time as a std::chrono clock. With LP_NUM_THREADS=0 llvmpipe
// rasterises on the drawing thread, so a frame's CPU time holds the driver's work too,
// while other processes of a loaded machine, which wall time would count, do not.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;

    static time_point now()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

} // namespace BenchSupport
