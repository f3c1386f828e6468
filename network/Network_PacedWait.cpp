/*
 * Sleeps for the asked time, then only yields until a stretch as long as that sleep's overrun has
 * passed.
 */
#include "network/Network_PacedWait.h"

#include "pal/PAL_Thread.h"

namespace Network {

void PacedWait::Wait(std::int32_t milliseconds, PAL::Thread* thread)
{
    if (stopwatch_.IsRunning() && stopwatch_.GetElapsedMilliseconds() <= allowance_) {
        PAL::Sleep(0, thread);
        return;
    }
    stopwatch_.Reset();
    stopwatch_.Start();
    PAL::Sleep(milliseconds, thread);
    // Example: asking 10 ms and sleeping 16 ms leaves 6, so waits in the next 6 ms only yield.
    allowance_ = stopwatch_.GetElapsedMilliseconds() - milliseconds;
    stopwatch_.Reset();
    stopwatch_.Start();
}

} // namespace Network
