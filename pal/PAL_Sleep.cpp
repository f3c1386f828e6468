/*
 * Puts the calling thread to sleep with nanosleep, resuming after a signal with the time that was
 * left.
 */
#include "pal/PAL_Sleep.h"

#include <cerrno>
#include <ctime>

#include <sched.h>

namespace PAL {

bool Sleep(std::int32_t milliseconds)
{
    if (milliseconds <= 0) {
        sched_yield();
        return true;
    }
    // 1500 ms gives 1 second and 500000000 nanoseconds.
    timespec remaining{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
    return true;
}

void SleepFor(double milliseconds)
{
    if (milliseconds <= 0.0) {
        return;
    }
    const auto nanoseconds = static_cast<long long>(milliseconds * 1.0e6);
    // 2.5 ms is 2500000 ns, which is 0 seconds and 2500000 nanoseconds.
    timespec remaining{static_cast<time_t>(nanoseconds / 1000000000LL), static_cast<long>(nanoseconds % 1000000000LL)};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

} // namespace PAL
