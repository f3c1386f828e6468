#pragma once

#include "core/Core_Stopwatch.h"

#include <cstdint>

namespace PAL {
class Thread;
}

namespace Network {

// Idle waits that do not add up oversleeps: after a sleep that lasted longer than
// asked, the following waits only yield until the excess has passed.
class PacedWait {
public:
    // One idle wait of about milliseconds; with a thread, the sleep ends early when
    // the thread is asked to stop.
    void Wait(std::int32_t milliseconds, PAL::Thread* thread);

private:
    Core::Stopwatch stopwatch_;
    // Milliseconds the last sleep overran.
    double allowance_ = 0.0;
};

} // namespace Network
