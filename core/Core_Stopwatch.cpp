/*
 * Tracks a span from start_ against GetTime while running, or against stop_ otherwise.
 */
#include "core/Core_Stopwatch.h"

#include "core/Core_Time.h"

namespace Core {

void Stopwatch::Start()
{
    if (running_) {
        return;
    }
    running_ = true;
    // Resuming keeps the earlier start_, so paused time counts as elapsed.
    if (paused_) {
        paused_ = false;
    } else {
        start_ = GetTime();
    }
}

bool Stopwatch::Reset()
{
    *this = Stopwatch();
    return false;
}

double Stopwatch::GetElapsedMilliseconds() const
{
    return running_ ? GetTime() - start_ : stop_ - start_;
}

} // namespace Core
