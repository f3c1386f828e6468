/*
 * Reads the monotonic clock and returns milliseconds as a double; GetTime forwards to it.
 */
#include "core/Core_Time.h"

#include <ctime>

namespace Core {

double GetTime()
{
    return GetTimeHighResolution();
}

double GetTimeHighResolution()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1000000.0;
}

} // namespace Core
