/*
 * Records every event that sessions hand to Record in a mutex-guarded static list, so tests can
 * count and filter events whatever thread delivered them. Sessions made for polled dispatch
 * deliver only when a test calls Pump, which WaitForEvent does on every poll. Threaded sessions
 * deliver on their own threads. SetUp fixes the local host address and clears the record; TearDown
 * closes and deletes each session the test made, then clears the address.
 */
#include "tests/network/SessionFixture.h"

#include "network/Network_LocalHost.h"
#include "network/Network_Message.h"

namespace NetworkTest {

// These members are static because Record is a plain function handed to the session and has no
// fixture instance to reach.
std::function<void(Network::NetworkEvent&)> SessionTest::onEvent;
std::mutex SessionTest::mutex_;
std::vector<SeenEvent> SessionTest::events_;

void SessionTest::SetUp()
{
    Network::LocalHost::SetAddress("127.0.0.1");
    std::lock_guard<std::mutex> lock(mutex_);
    // The record and onEvent are static, so they are reset at the start of every test.
    events_.clear();
    onEvent = nullptr;
}

void SessionTest::TearDown()
{
    // Each session is closed before it is deleted.
    for (Network::Qel_Session* session : sessions_) {
        session->Close();
        delete session;
    }
    sessions_.clear();
    polled_.clear();
    onEvent = nullptr;
    Network::LocalHost::SetAddress(nullptr);
}

Network::Qel_Session* SessionTest::MakeSession(bool threadedDispatch, std::int32_t handlerThreads)
{
    auto* session = QEL_NEW Network::Qel_Session();
    // Record is passed as the handler. A failed Initialize fails the test, but the session is
    // still kept and returned.
    EXPECT_TRUE(session->Initialize("test", "", false, &Record, 0, threadedDispatch, handlerThreads, 0, 1));
    sessions_.push_back(session);
    if (!threadedDispatch) {
        polled_.push_back(session);
    }
    return session;
}

bool SessionTest::Record(Network::NetworkEvent* event)
{
    SeenEvent seen;
    seen.kind = event->kind;
    seen.session = event->session;
    seen.socketId = event->socketId;
    seen.hasExtra = event->extra != nullptr;
    seen.address = event->address;
    seen.flag = event->flag;
    if (event->data) {
        // The bytes are copied by totalLength so the record outlives the block.
        seen.message.assign(event->data.Get(), event->data.Get() + event->totalLength);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The lock is released before onEvent runs, so a handler whose actions cause more events
        // does not wait on the lock it would need.
        events_.push_back(seen);
    }
    if (onEvent) {
        onEvent(*event);
    }
    // Returning true lets the session release the block.
    return true;
}

void SessionTest::Pump()
{
    for (Network::Qel_Session* session : polled_) {
        std::int32_t handled = 0;
        std::int32_t remaining = 0;
        // The handled and remaining counts are not used.
        session->DispatchEvents(5, 1, handled, remaining);
    }
}

std::size_t SessionTest::CountEvents(const std::function<bool(const SeenEvent&)>& match)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), match));
}

bool SessionTest::WaitForEvent(const std::function<bool(const SeenEvent&)>& match)
{
    // Each poll pumps first, so polled sessions make progress while the test waits.
    return WaitUntil([&] {
        Pump();
        return CountEvents(match) > 0;
    });
}

bool SessionTest::WaitForKind(std::int32_t kind, std::int32_t socketId)
{
    return WaitForEvent(
        [=](const SeenEvent& event) { return event.kind == kind && event.socketId == socketId; });
}

std::vector<SeenEvent> SessionTest::EventsOfKind(std::int32_t kind)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SeenEvent> found;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(found),
                 [kind](const SeenEvent& event) { return event.kind == kind; });
    return found;
}

} // namespace NetworkTest
