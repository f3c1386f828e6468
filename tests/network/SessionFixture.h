#pragma once

#include "network/Network_Session.h"
#include "tests/network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

namespace NetworkTest {

// An event as a test keeps it: the message bytes copied out of the block.
struct SeenEvent {
    std::int32_t kind = -1;
    Network::Qel_Session* session = nullptr;
    std::int32_t socketId = -1;
    bool hasExtra = false;
    Network::Address address;
    Bytes message;
    std::uint8_t flag = 0;
};

// Sessions on 127.0.0.1 whose handler records every event; polled sessions are
// dispatched by the waits. Every wait ends at the test deadline.
class SessionTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A running session with the I/O time-out of the game layer (1 ms).
    Network::Qel_Session* MakeSession(bool threadedDispatch = false, std::int32_t handlerThreads = 0);
    // Polls every polled session until an event matching the test has been seen.
    bool WaitForEvent(const std::function<bool(const SeenEvent&)>& match);
    bool WaitForKind(std::int32_t kind, std::int32_t socketId);
    std::size_t CountEvents(const std::function<bool(const SeenEvent&)>& match);
    std::vector<SeenEvent> EventsOfKind(std::int32_t kind);
    // Dispatches every polled session once.
    void Pump();

    // Runs for every event after it was recorded, on the handler's thread.
    static std::function<void(Network::NetworkEvent&)> onEvent;

private:
    static bool Record(Network::NetworkEvent* event);

    static std::mutex mutex_;
    static std::vector<SeenEvent> events_;
    std::vector<Network::Qel_Session*> sessions_;
    std::vector<Network::Qel_Session*> polled_;
};

} // namespace NetworkTest
