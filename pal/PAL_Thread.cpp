/*
 * Implements the polling side of a managed thread and the stoppable sleep built on it.
 */
#include "pal/PAL_Thread.h"

#include "core/Core_Stopwatch.h"
#include "pal/PAL_Sleep.h"

namespace PAL {

bool Thread::ShouldContinue()
{
    if (IsStopRequested()) {
        result_.store(-1, std::memory_order_release);
        return false;
    }
    return true;
}

void* Thread::SetData(void* data)
{
    data_.store(data, std::memory_order_release);
    return data;
}

bool Sleep(std::int32_t milliseconds, Thread* thread)
{
    if (thread == nullptr || milliseconds <= 0) {
        return Sleep(milliseconds);
    }
    Core::Stopwatch stopwatch;
    stopwatch.Start();
    // The stop check comes before the time check, so a thread asked to stop returns false even
    // when the span has already passed.
    while (thread->ShouldContinue()) {
        if (stopwatch.GetElapsedMilliseconds() >= milliseconds) {
            return true;
        }
        Sleep(1);
    }
    return false;
}

} // namespace PAL
