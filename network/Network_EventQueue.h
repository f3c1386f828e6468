#pragma once

#include "core/Core_Stopwatch.h"
#include "network/Network_NetworkEvent.h"
#include "network/Network_WakeSignal.h"
#include "pal/PAL_ThreadManager.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Network {

// A session's queue of events and the way they reach its callback: polled by the
// owner (mode 0), one dispatcher thread (mode 1) or one handler thread per event,
// up to a maximum at once (mode 2). The queue's thread manager makes every thread
// and lock of its session, so destroying the queue ends them all.
//
// Posters append to the incoming list under the queue mutex; the one consumer
// (the polled dispatch, the dispatcher, the pool thread, or DeliverAll once the
// worker has stopped) swaps the whole list out under the same lock and works
// through it without any lock, so a batch costs one lock on either side.
//
// Water marks: the backlog (events posted and not yet handled, counted in events
// and in bytes, blocks included) rising above a high mark sets the queue above
// high water until handling brings it under both low marks; the session's I/O
// thread stops reading while it is set, so a peer that sends faster than the
// owner handles is held back by its own transport instead of filling memory.
//
// Locks: the queue mutex guards the incoming list, the above-high-water flag's
// changes and the active handler count (the post condition, waited on with it,
// tells a polled dispatch that events came, once the dispatch's first 50 us of
// yielding watch of the backlog saw none); the stop mutex and condition carry the
// stop handshake (with workerEnded_). The callback never runs under a lock of the
// queue, so a handler may call any session operation and the I/O thread never
// waits on a handler to post. Handlers never overlap in mode 1, nor in mode 0
// while one thread polls; in mode 2 they may overlap and finish in any order.
class EventQueue {
public:
    enum Mode : std::int32_t { kPolled = 0, kDispatcherThread = 1, kHandlerThreads = 2 };
    using Callback = void (*)(NetworkEvent& event);

    static constexpr std::uint32_t kHighWaterEvents = 8192;
    static constexpr std::uint32_t kLowWaterEvents = 2048;
    static constexpr std::uint64_t kHighWaterBytes = 8u * 1024 * 1024;
    static constexpr std::uint64_t kLowWaterBytes = 2u * 1024 * 1024;

    EventQueue() = default;
    // Runs the stop handshake, releases the events still queued, then destroys the
    // thread manager.
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // False for a null callback or when a lock or the worker cannot be made (nothing
    // is kept then). Threaded with 0 handler threads: mode 1; with more: mode 2.
    bool Start(Callback callback, bool threaded, std::uint32_t handlerThreads, std::int32_t priority,
               std::int32_t idleSleepMilliseconds);
    // Ends the worker of modes 1 and 2; afterwards those modes take no posts. Does
    // nothing in mode 0 or when stopped.
    void Stop();

    // Takes the event; false when stopped, not started, or when the poster is null
    // or asked to stop (the event then stays with the poster).
    bool Post(NetworkEvent&& event, PAL::Thread* poster);
    // Takes every event of the list, in order, under one lock, and empties the
    // list; refused as Post is, and then the list stays as it was.
    bool PostAll(std::vector<NetworkEvent>& events, PAL::Thread* poster);
    // Takes the event unless stopped or not started.
    void Post(NetworkEvent&& event);

    // The polled dispatch: handles events for up to budget ms (each whole, even past
    // the budget); with nothing queued it waits at most idle ms, woken by the next
    // post (yielding for the first 50 us of the wait, asleep after). remaining is
    // written after each handled event.
    void Dispatch(std::int32_t budgetMilliseconds, std::int32_t idleMilliseconds, std::int32_t& handled,
                  std::int32_t& remaining);
    // Hands every queued event to the callback on the calling thread, in order.
    void DeliverAll();

    // True from a post that took the backlog above a high mark until handling
    // brought it under both low marks. Any thread.
    bool IsAboveHighWater() const { return aboveHighWater_.load(std::memory_order_acquire); }
    // Raised when the backlog falls back under the low marks (the I/O thread's wake).
    void SetResumeSignal(WakeSignal* signal) { resumeSignal_ = signal; }

    PAL::ThreadManager& GetThreadManager() { return threadManager_; }
    Mode GetMode() const { return mode_; }
    // The backlog: events posted and not yet handled (in mode 2, not yet handed to
    // a handler thread), and their bytes.
    std::uint32_t GetQueuedCount() const { return backlogEvents_.load(std::memory_order_acquire); }
    std::uint64_t GetQueuedBytes() const { return backlogBytes_.load(std::memory_order_acquire); }
    std::uint32_t GetActiveHandlerCount();

private:
    struct HandlerJob {
        NetworkEvent event;
        Callback callback;
        EventQueue* queue;
    };

    static void DispatcherThread(PAL::Thread* thread);
    static void HandlerPoolThread(PAL::Thread* thread);
    static void HandlerThread(PAL::Thread* thread);
    static void HandlerThreadFinished(PAL::Thread* thread);
    // Consumer side: true when the drained batch has an event left, swapping in
    // what was posted meanwhile when it had none.
    bool Refill();
    // Takes the next event and its footprint; false when none is queued.
    bool TakeNext(NetworkEvent& event, std::uint64_t& footprint);
    // Hands the event to the callback and takes it off the backlog.
    void Handle(NetworkEvent& event, std::uint64_t footprint);
    // Takes a handled event's share off the backlog; below the low marks, ends
    // the high water.
    void Forget(std::uint64_t footprint);
    void ResumeUnderLowWater();
    bool IsUnderLowWater() const;
    // Needs the queue mutex.
    void Append(NetworkEvent* events, std::size_t count);
    // Ends the wait of a polled dispatch once events were appended.
    void SignalPost();
    bool PostEvents(NetworkEvent* events, std::size_t count, PAL::Thread* poster);
    // Until an event is queued or the time (ms) has passed: yielding for the first
    // kYieldingWaitMilliseconds of it, asleep on the post condition after that.
    void WaitForPost(double milliseconds);
    // Yields until the queue holds an event (true) or the time (ms) has passed.
    bool YieldUntilPost(double milliseconds);
    // Starts a handler thread for the next event when one may start. False when
    // nothing was started (the event then stays queued).
    bool StartHandler();
    // The worker's last act: tells Stop that it has ended.
    void SignalWorkerEnded();
    void DestroyLocks();

    // The polled dispatch's idle wait yields this long (ms) before it sleeps.
    static constexpr double kYieldingWaitMilliseconds = 0.05;

    // Posted and not yet taken by the consumer; guarded by the queue mutex.
    std::vector<NetworkEvent> incoming_;
    // The consumer's batch, handled from drainNext_ on; no lock.
    std::vector<NetworkEvent> draining_;
    std::size_t drainNext_ = 0;
    // Raised under the queue mutex by the posts, lowered by the consumer once handled.
    std::atomic<std::uint32_t> backlogEvents_{0};
    std::atomic<std::uint64_t> backlogBytes_{0};
    // Changed under the queue mutex only, read anywhere.
    std::atomic<bool> aboveHighWater_{false};
    WakeSignal* resumeSignal_ = nullptr;
    Core::Stopwatch budget_;
    Mode mode_ = kPolled;
    std::atomic<bool> stopped_{false};
    // Declared before the handles it makes; destroyed after the worker has stopped.
    PAL::ThreadManager threadManager_;
    PAL::Mutex queueMutex_ = nullptr;
    // Signalled, after the queue mutex is released, whenever events were appended.
    PAL::Condition postCondition_ = nullptr;
    PAL::Mutex stopMutex_ = nullptr;
    PAL::Condition stopCondition_ = nullptr;
    bool workerEnded_ = false;
    PAL::Thread* worker_ = nullptr;
    Callback callback_ = nullptr;
    std::uint32_t activeHandlers_ = 0;
    std::uint32_t maxHandlers_ = 0;
    std::int32_t idleSleep_ = 0;
};

} // namespace Network
