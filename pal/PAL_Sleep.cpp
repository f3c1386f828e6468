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
    timespec remaining{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
    return true;
}

} // namespace PAL
