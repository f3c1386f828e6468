#include "network/Network_EventQueue.h"
#include "network/Network_Message.h"
#include "tests/network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Network::EventQueue;
using Network::NetworkEvent;

NetworkEvent EventWithId(std::int32_t id)
{
    return NetworkEvent(NetworkEvent::SendResult, nullptr, nullptr, id, nullptr, Network::Address(), nullptr, 0);
}

// What the callbacks of a test saw.
struct Seen {
    std::mutex mutex;
    std::vector<std::int32_t> ids;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<bool> release{true};
};
Seen* seen = nullptr;

void Record(NetworkEvent& event)
{
    const int now = ++seen->running;
    int most = seen->mostAtOnce;
    while (now > most && !seen->mostAtOnce.compare_exchange_weak(most, now)) {
    }
    NetworkTest::WaitUntil([] { return seen->release.load(); });
    {
        std::lock_guard<std::mutex> lock(seen->mutex);
        seen->ids.push_back(event.socketId);
    }
    --seen->running;
}

std::size_t SeenCount()
{
    std::lock_guard<std::mutex> lock(seen->mutex);
    return seen->ids.size();
}

class EventQueueTest : public testing::Test {
protected:
    void SetUp() override { seen = &seen_; }
    void TearDown() override { seen = nullptr; }

    // Posts the events from a thread of the queue's own manager, as the I/O thread does.
    static std::vector<bool> PostFromThread(EventQueue& queue, const std::vector<NetworkEvent>& events)
    {
        struct Job {
            EventQueue* queue;
            const std::vector<NetworkEvent>* events;
            std::vector<bool> results;
            std::atomic<bool> done{false};
        } job{&queue, &events, {}, {}};
        PAL::ThreadManager poster;
        poster.CreateThread(
            [](PAL::Thread* thread) {
                auto* job = static_cast<Job*>(thread->GetData());
                for (const NetworkEvent& event : *job->events) {
                    job->results.push_back(job->queue->Post(event, thread));
                }
                job->done = true;
            },
            nullptr, &job, 0, true);
        EXPECT_TRUE(NetworkTest::WaitUntil([&] { return job.done.load(); }));
        return job.results;
    }

    Seen seen_;
};

} // namespace

TEST(NetworkEvent, FieldsFollowTheBlock)
{
    const NetworkEvent empty;
    EXPECT_EQ(empty.kind, NetworkEvent::kNone);
    EXPECT_EQ(empty.socketId, -1);
    EXPECT_EQ(empty.messageType, -1);
    EXPECT_EQ(empty.totalLength, 0);
    EXPECT_EQ(empty.payload, nullptr);
    EXPECT_EQ(empty.payloadSize, 0);

    const NetworkEvent bare(NetworkEvent::SocketOpened, nullptr, nullptr, 4, nullptr, Network::Address(), nullptr, 0);
    EXPECT_EQ(bare.totalLength, 0);
    EXPECT_EQ(bare.messageType, -1);
    EXPECT_EQ(bare.payload, nullptr);
    EXPECT_EQ(bare.payloadSize, 0);

    NetworkEvent message(NetworkEvent::MessageReceived, nullptr, nullptr, 1, nullptr, Network::Address(),
                         Network::Message::Build(12, "abc", 3), 0);
    EXPECT_EQ(message.totalLength, 11);
    EXPECT_EQ(message.messageType, 12);
    EXPECT_EQ(message.payloadSize, 3);
    EXPECT_EQ(message.payload, message.data + 8);
    message.FreeData();
    EXPECT_EQ(message.data, nullptr);
    EXPECT_EQ(message.payload, nullptr);
    EXPECT_EQ(message.payloadSize, 0);
}

TEST_F(EventQueueTest, PolledDispatchWaitsOnlyIdleWhenEmptyAndHonoursTheBudget)
{
    EventQueue queue;
    ASSERT_TRUE(queue.Start(&Record, false, 0, 0, 0));
    std::int32_t handled = -1;
    std::int32_t remaining = -1;
    queue.Dispatch(5, 3, handled, remaining);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(remaining, -1);

    for (std::int32_t id = 0; id < 3; ++id) {
        queue.Post(EventWithId(id));
    }
    queue.Dispatch(0, 3, handled, remaining);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(remaining, 2);
    queue.Dispatch(1000, 0, handled, remaining);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(seen_.ids, (std::vector<std::int32_t>{0, 1, 2}));

    // Stopping a polled queue changes nothing.
    queue.Stop();
    EXPECT_EQ(PostFromThread(queue, {EventWithId(7)}), std::vector<bool>{true});
    queue.Dispatch(1000, 0, handled, remaining);
    EXPECT_EQ(handled, 1);
}

TEST_F(EventQueueTest, StartNeedsACallback)
{
    EventQueue queue;
    EXPECT_FALSE(queue.Start(nullptr, true, 0, 0, 0));
    queue.Post(EventWithId(1));
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

TEST_F(EventQueueTest, DispatcherThreadHandlesInOrderAndRefusesPostsOnceStopped)
{
    EventQueue queue;
    ASSERT_TRUE(queue.Start(&Record, true, 0, 0, 0));
    EXPECT_EQ(queue.GetMode(), EventQueue::kDispatcherThread);
    std::vector<NetworkEvent> events;
    for (std::int32_t id = 0; id < 50; ++id) {
        events.push_back(EventWithId(id));
    }
    EXPECT_EQ(PostFromThread(queue, events), std::vector<bool>(50, true));
    ASSERT_TRUE(NetworkTest::WaitUntil([] { return SeenCount() == 50; }));
    EXPECT_EQ(seen_.mostAtOnce.load(), 1);
    for (std::int32_t id = 0; id < 50; ++id) {
        EXPECT_EQ(seen_.ids[static_cast<std::size_t>(id)], id);
    }
    queue.Stop();
    EXPECT_EQ(PostFromThread(queue, {EventWithId(99)}), std::vector<bool>{false});
    queue.Post(EventWithId(98));
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

TEST_F(EventQueueTest, HandlerThreadsRunAtMostTheMaximumAtOnce)
{
    seen_.release = false;
    EventQueue queue;
    ASSERT_TRUE(queue.Start(&Record, true, 2, 0, 0));
    for (std::int32_t id = 0; id < 5; ++id) {
        queue.Post(EventWithId(id));
    }
    ASSERT_TRUE(NetworkTest::WaitUntil([this] { return seen_.running.load() == 2; }));
    EXPECT_EQ(queue.GetQueuedCount(), 3u);
    EXPECT_EQ(queue.GetActiveHandlerCount(), 2u);
    seen_.release = true;
    ASSERT_TRUE(NetworkTest::WaitUntil([&] { return SeenCount() == 5 && queue.GetActiveHandlerCount() == 0; }));
    EXPECT_EQ(seen_.mostAtOnce.load(), 2);
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

TEST_F(EventQueueTest, PostsFromAThreadAskedToStopAreRefused)
{
    EventQueue queue;
    ASSERT_TRUE(queue.Start(&Record, false, 0, 0, 0));
    EXPECT_FALSE(queue.Post(EventWithId(1), nullptr));
    struct Job {
        EventQueue* queue;
        std::atomic<int> result{-1};
    } job{&queue, {}};
    PAL::ThreadManager poster;
    PAL::Thread* thread = poster.CreateThread(
        [](PAL::Thread* self) {
            auto* job = static_cast<Job*>(self->GetData());
            NetworkTest::WaitUntil([self] { return self->IsStopRequested(); });
            job->result = job->queue->Post(EventWithId(1), self) ? 1 : 0;
        },
        nullptr, &job, 0, true);
    poster.StopThread(thread, false);
    ASSERT_TRUE(NetworkTest::WaitUntil([&] { return job.result.load() >= 0; }));
    EXPECT_EQ(job.result.load(), 0);
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}
