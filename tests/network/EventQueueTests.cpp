/*
 * Tests the network event queue and the message pool behind its message blocks. During each
 * fixture test the global seen points at the fixture's Seen record, and the plain callback Record
 * reaches it through that pointer to log socket ids and count how many callbacks run at once;
 * tests can hold callbacks by clearing release. A queue is started either polled, with the test
 * calling Dispatch, or with its own dispatcher thread and a handler-thread limit. Events are
 * posted directly or from a PAL thread through PostFromThread. The tests check order, concurrency,
 * refusal after Stop or a stop request, and the high and low water marks with their resume signal.
 */
#include "network/Network_EventQueue.h"
#include "network/Network_Message.h"
#include "network/Network_MessagePool.h"
#include "tests/network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Network::EventQueue;
using Network::NetworkEvent;

// Builds a SendResult event that carries only id as its socketId and no message block, so it adds
// to the queue's event count only.
NetworkEvent EventWithId(std::int32_t id)
{
    return NetworkEvent(NetworkEvent::SendResult, nullptr, id, nullptr, Network::Address(), {}, 0);
}

// What the callbacks of a test saw.
struct Seen {
    // Guards ids, which handler threads append to concurrently.
    std::mutex mutex;
    std::vector<std::int32_t> ids;
    // Callbacks currently inside Record.
    std::atomic<int> running{0};
    // Highest value running has reached.
    std::atomic<int> mostAtOnce{0};
    // While false, each callback blocks before recording, so handlers stay counted in running.
    std::atomic<bool> release{true};
};
// Set by the fixture's SetUp and cleared in TearDown; only fixture tests may start a queue whose
// callback is Record.
Seen* seen = nullptr;

void Record(NetworkEvent& event)
{
    const int now = ++seen->running;
    int most = seen->mostAtOnce;
    // Lock-free maximum: on failure compare_exchange_weak reloads most, and the loop ends once now
    // is stored or another thread stored a value at least as large. With running going 0, 1, 2,
    // mostAtOnce ends at 2.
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

    // Posts events with the ids from a thread of the queue's own manager, as the I/O thread does.
    static std::vector<bool> PostFromThread(EventQueue& queue, const std::vector<std::int32_t>& ids)
    {
        std::vector<NetworkEvent> events;
        for (std::int32_t id : ids) {
            events.push_back(EventWithId(id));
        }
        struct Job {
            EventQueue* queue;
            std::vector<NetworkEvent>* events;
            std::vector<bool> results;
            std::atomic<bool> done{false};
        } job{&queue, &events, {}, {}};
        PAL::ThreadManager poster;
        poster.CreateThread(
            [](PAL::Thread* thread) {
                auto* job = static_cast<Job*>(thread->GetData());
                for (NetworkEvent& event : *job->events) {
                    // The poster thread passes itself so the queue can refuse posts from a thread
                    // asked to stop.
                    job->results.push_back(job->queue->Post(std::move(event), thread));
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

    const NetworkEvent bare(NetworkEvent::SocketOpened, nullptr, 4, nullptr, Network::Address(), {}, 0);
    EXPECT_EQ(bare.totalLength, 0);
    EXPECT_EQ(bare.messageType, -1);
    EXPECT_EQ(bare.payload, nullptr);
    EXPECT_EQ(bare.payloadSize, 0);

    // Build(12, "abc", 3) yields an 8-byte header plus 3 payload bytes: totalLength 11, and
    // payload starts 8 bytes into the block.
    NetworkEvent message(NetworkEvent::MessageReceived, nullptr, 1, nullptr, Network::Address(),
                         Network::Message::Build(12, "abc", 3), 0);
    EXPECT_EQ(message.totalLength, 11);
    EXPECT_EQ(message.messageType, 12);
    EXPECT_EQ(message.payloadSize, 3);
    EXPECT_EQ(message.payload, message.data.Get() + 8);
    // Moving hands the block on whole; the event moved from holds none.
    const std::uint8_t* block = message.data.Get();
    NetworkEvent moved = std::move(message);
    EXPECT_EQ(moved.data.Get(), block);
    EXPECT_FALSE(message.data);
    // TakeData hands the block out and clears the payload view along with it.
    const Network::MessageBuffer taken = moved.TakeData();
    EXPECT_EQ(taken.Get(), block);
    EXPECT_FALSE(moved.data);
    EXPECT_EQ(moved.payload, nullptr);
    EXPECT_EQ(moved.payloadSize, 0);
}

TEST(MessagePool, SlotsComeBackAndOutliveTheirOwner)
{
    Network::MessagePool* pool = Network::MessagePool::Create();
    const std::uint8_t bytes[100] = {};
    const std::uint8_t* first = nullptr;
    {
        // Requests are rounded up to a slot size: 8 bytes get 64, 100 get 512.
        const Network::MessageBuffer small = pool->Copy(bytes, 8);
        const Network::MessageBuffer large = pool->Copy(bytes, 100);
        EXPECT_EQ(small.GetCapacity(), 64u);
        EXPECT_EQ(large.GetCapacity(), 512u);
        EXPECT_EQ(pool->GetLentCount(), 2u);
        first = small.Get();
    }
    // Both buffers went back to the pool when the scope ended.
    EXPECT_EQ(pool->GetLentCount(), 0u);
    EXPECT_EQ(pool->GetIdleCount(), 2u);
    // A slot given back is the next one lent: a steady stream allocates nothing.
    EXPECT_EQ(pool->Take(60).Get(), first);
    // Messages of several KiB take slots too, and come back to be lent again.
    const std::uint8_t* large = pool->Take(4096).Get();
    // The Take(4096) temporary is released at the end of its statement, so 5000, which also fits
    // the 8192 slot, gets that same slot.
    const Network::MessageBuffer again = pool->Take(5000);
    EXPECT_EQ(again.Get(), large);
    EXPECT_EQ(again.GetCapacity(), 8192u);
    // A message longer than every slot gets a block of its own.
    const Network::MessageBuffer own = pool->Take(Network::MessagePool::kSlotSizes.back() + 1);
    EXPECT_FALSE(own.IsPooled());
    // A block kept past its pool's owner stays valid; the pool goes with the last one.
    Network::MessageBuffer kept = pool->Copy(bytes, 16);
    // After Abandon the kept block is still writable; its Release is the last one and ends the
    // pool.
    pool->Abandon();
    kept.Get()[0] = 1;
    kept.Release();
}

// However large the messages a peer sends, the slots waiting unused stay bounded:
// of each size at most kMaxIdleBytes' worth (and at least one) are kept.
TEST(MessagePool, IdleLargeSlotsAreBounded)
{
    Network::MessagePool* pool = Network::MessagePool::Create();
    constexpr std::uint32_t kLargest = Network::MessagePool::kSlotSizes.back();
    // At least one largest slot is kept even when kMaxIdleBytes is smaller than a slot.
    constexpr std::size_t kKept = std::max<std::size_t>(Network::MessagePool::kMaxIdleBytes / kLargest, 1);
    {
        std::vector<Network::MessageBuffer> lent;
        // Three more than may stay idle, all returned when lent goes out of scope.
        for (std::size_t count = 0; count < kKept + 3; ++count) {
            lent.push_back(pool->Take(kLargest));
        }
    }
    EXPECT_EQ(pool->GetLentCount(), 0u);
    EXPECT_EQ(pool->GetIdleCount(), kKept);
    pool->Abandon();
}

TEST_F(EventQueueTest, PolledDispatchWaitsOnlyIdleWhenEmptyAndHonoursTheBudget)
{
    EventQueue queue;
    ASSERT_TRUE(queue.Start(&Record, false, 0, 0, 0));
    std::int32_t handled = -1;
    std::int32_t remaining = -1;
    // Dispatch takes a time budget in ms and then an idle wait in ms. On an empty queue it waits,
    // handles nothing and leaves remaining untouched at -1.
    queue.Dispatch(5, 3, handled, remaining);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(remaining, -1);

    for (std::int32_t id = 0; id < 3; ++id) {
        queue.Post(EventWithId(id));
    }
    // A zero budget still handles one event, leaving 2 of 3.
    queue.Dispatch(0, 3, handled, remaining);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(remaining, 2);
    queue.Dispatch(1000, 0, handled, remaining);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(seen_.ids, (std::vector<std::int32_t>{0, 1, 2}));

    // Stopping a polled queue changes nothing.
    queue.Stop();
    EXPECT_EQ(PostFromThread(queue, {7}), std::vector<bool>{true});
    queue.Dispatch(1000, 0, handled, remaining);
    EXPECT_EQ(handled, 1);
}

TEST_F(EventQueueTest, StartNeedsACallback)
{
    EventQueue queue;
    // Without a callback Start fails, and later posts are not queued.
    EXPECT_FALSE(queue.Start(nullptr, true, 0, 0, 0));
    queue.Post(EventWithId(1));
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

TEST_F(EventQueueTest, DispatcherThreadHandlesInOrderAndRefusesPostsOnceStopped)
{
    EventQueue queue;
    ASSERT_TRUE(queue.Start(&Record, true, 0, 0, 0));
    EXPECT_EQ(queue.GetMode(), EventQueue::kDispatcherThread);
    std::vector<std::int32_t> ids;
    for (std::int32_t id = 0; id < 50; ++id) {
        ids.push_back(id);
    }
    EXPECT_EQ(PostFromThread(queue, ids), std::vector<bool>(50, true));
    ASSERT_TRUE(NetworkTest::WaitUntil([] { return SeenCount() == 50; }));
    // The dispatcher thread runs the callback for one event at a time, in posting order.
    EXPECT_EQ(seen_.mostAtOnce.load(), 1);
    for (std::int32_t id = 0; id < 50; ++id) {
        EXPECT_EQ(seen_.ids[static_cast<std::size_t>(id)], id);
    }
    queue.Stop();
    // Once stopped, the dispatcher-thread queue refuses posts, whether they come from a thread or
    // directly.
    EXPECT_EQ(PostFromThread(queue, {99}), std::vector<bool>{false});
    queue.Post(EventWithId(98));
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

TEST_F(EventQueueTest, HandlerThreadsRunAtMostTheMaximumAtOnce)
{
    // Handlers block inside Record so the queue backs up.
    seen_.release = false;
    EventQueue queue;
    ASSERT_TRUE(queue.Start(&Record, true, 2, 0, 0));
    for (std::int32_t id = 0; id < 5; ++id) {
        queue.Post(EventWithId(id));
    }
    ASSERT_TRUE(NetworkTest::WaitUntil([this] { return seen_.running.load() == 2; }));
    // Two handlers are held and the other three events wait.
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
    // An explicit null thread is refused, unlike the one-argument Post.
    EXPECT_FALSE(queue.Post(EventWithId(1), nullptr));
    struct Job {
        EventQueue* queue;
        std::atomic<int> result{-1};
    } job{&queue, {}};
    PAL::ThreadManager poster;
    PAL::Thread* thread = poster.CreateThread(
        [](PAL::Thread* self) {
            auto* job = static_cast<Job*>(self->GetData());
            // The thread posts only after StopThread has flagged it.
            NetworkTest::WaitUntil([self] { return self->IsStopRequested(); });
            job->result = job->queue->Post(EventWithId(1), self) ? 1 : 0;
        },
        nullptr, &job, 0, true);
    poster.StopThread(thread, false);
    ASSERT_TRUE(NetworkTest::WaitUntil([&] { return job.result.load() >= 0; }));
    EXPECT_EQ(job.result.load(), 0);
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

TEST_F(EventQueueTest, HighWaterLastsUntilHandlingReachesTheLowMarks)
{
    EventQueue queue;
    ASSERT_TRUE(queue.Start(&Record, false, 0, 0, 0));
    Network::WakeSignal resume;
    ASSERT_TRUE(resume.Open());
    queue.SetResumeSignal(&resume);
    std::int32_t handled = 0;
    std::int32_t remaining = 0;
    const auto resumed = [&] {
        // A zero timeout checks without blocking whether the resume signal was raised.
        pollfd entry{resume.GetHandle(), POLLIN, 0};
        return poll(&entry, 1, 0) == 1;
    };

    // Counted in events: one past the high mark, handled down to one under the low mark.
    for (std::uint32_t id = 0; id <= EventQueue::kHighWaterEvents; ++id) {
        queue.Post(EventWithId(static_cast<std::int32_t>(id)));
        // The mark is passed only by the post that brings the count to kHighWaterEvents + 1.
        EXPECT_EQ(queue.IsAboveHighWater(), id == EventQueue::kHighWaterEvents);
    }
    // The count comes down to exactly kLowWaterEvents, and the queue stays above high water there.
    while (queue.GetQueuedCount() > EventQueue::kLowWaterEvents) {
        queue.Dispatch(0, 0, handled, remaining);
    }
    EXPECT_TRUE(queue.IsAboveHighWater());
    EXPECT_FALSE(resumed());
    // One more event handled takes the count below the low mark, which clears the flag and raises
    // the resume signal.
    queue.Dispatch(0, 0, handled, remaining);
    EXPECT_FALSE(queue.IsAboveHighWater());
    EXPECT_TRUE(resumed());
    // Cleared so the byte check below sees a fresh signal.
    resume.Clear();

    // Counted in bytes: two of the longest messages pass the high mark, one is above the low.
    queue.Dispatch(1000, 0, handled, remaining);
    // Sized so that header plus payload is kMaxLength, the longest message.
    const std::vector<std::uint8_t> payload(Network::Message::kMaxLength - Network::Message::kHeaderSize);
    for (int message = 0; message < 2; ++message) {
        queue.Post(NetworkEvent(NetworkEvent::MessageReceived, nullptr, 1, nullptr, Network::Address(),
                                Network::Message::Build(1, payload.data(), static_cast<std::int32_t>(payload.size())),
                                0));
    }
    EXPECT_TRUE(queue.IsAboveHighWater());
    // One long message left still exceeds the low byte mark.
    queue.Dispatch(0, 0, handled, remaining);
    EXPECT_TRUE(queue.IsAboveHighWater());
    queue.Dispatch(0, 0, handled, remaining);
    EXPECT_FALSE(queue.IsAboveHighWater());
    EXPECT_EQ(queue.GetQueuedBytes(), 0u);
    EXPECT_TRUE(resumed());
}
