#pragma once

// Waiting for input that a test sent through the window system: the test pumps the
// messages until the event has arrived, however long a busy machine takes to deliver
// it, and gives up only after a bound no delivery comes near.

#include "pal/PAL_MessagePump.h"

#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport {

// Generous: the events only have to cross to a local server and back.
inline constexpr std::chrono::seconds kEventTimeout{20};

// Pumps the window system's messages until the condition holds or the bound passes;
// quitSeen (when given) notes a quit message the pump took meanwhile.
inline bool WaitUntil(const std::function<bool()>& condition, bool* quitSeen = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + kEventTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!PAL::PumpMessages() && quitSeen != nullptr) {
            *quitSeen = true;
        }
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace TestSupport
