#pragma once

#include "core/Core_Stopwatch.h"
#include "network/Network_EventRing.h"
#include "network/Network_NetworkEvent.h"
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
// Locks: the queue mutex guards the events and the active handler count (the post
// condition, waited on with it, tells a polled dispatch that events came, once the
// dispatch's first 50 us of yielding watch of the queued count saw none); the stop
// mutex and condition carry the stop handshake (with workerEnded_). The callback
// never runs under a lock of the queue: the event is taken out first, so a
// handler may call any session operation and the I/O thread never waits on a
// handler to post. Handlers never overlap in mode 1, nor in mode 0 while one
// thread polls; in mode 2 they may overlap and finish in any order.
class EventQueue {
public:
    enum Mode : std::int32_t { kPolled = 0, kDispatcherThread = 1, kHandlerThreads = 2 };
    using Callback = void (*)(NetworkEvent& event);

    EventQueue() = default;
    // Runs the stop handshake, frees the data of events still queued, then destroys
    // the thread manager.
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

    // Appends a copy; false when stopped, not started, or when the poster is null or
    // asked to stop (the poster keeps the event and frees its data).
    bool Post(const NetworkEvent& event, PAL::Thread* poster);
    // Appends copies of every event in order under one lock; refused as Post is,
    // and then the poster keeps them all.
    bool PostAll(const std::vector<NetworkEvent>& events, PAL::Thread* poster);
    // Appends a copy unless stopped or not started.
    void Post(const NetworkEvent& event);

    // The polled dispatch: handles events for up to budget ms (each whole, even past
    // the budget); with nothing queued it waits at most idle ms, woken by the next
    // post (yielding for the first 50 us of the wait, asleep after). remaining is
    // written after each handled event.
    void Dispatch(std::int32_t budgetMilliseconds, std::int32_t idleMilliseconds, std::int32_t& handled,
                  std::int32_t& remaining);
    // Hands every queued event to the callback on the calling thread, in order.
    void DeliverAll();

    PAL::ThreadManager& GetThreadManager() { return threadManager_; }
    Mode GetMode() const { return mode_; }
    std::uint32_t GetQueuedCount();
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
    // Takes the front event out; false when none is queued or the lock failed.
    // remaining: the events left behind it.
    bool TakeFront(NetworkEvent& event, std::uint32_t& remaining);
    bool TakeFront(NetworkEvent& event);
    // Needs the queue mutex.
    void Append(const NetworkEvent* events, std::size_t count);
    // Ends the wait of a polled dispatch once events were appended.
    void SignalPost();
    bool PostEvents(const NetworkEvent* events, std::size_t count, PAL::Thread* poster);
    // Until an event is queued or the time (ms) has passed: yielding for the first
    // kYieldingWaitMilliseconds of it, asleep on the post condition after that.
    void WaitForPost(double milliseconds);
    // Yields until the queue holds an event (true) or the time (ms) has passed.
    bool YieldUntilPost(double milliseconds);
    // Needs the queue mutex: after every change of the events.
    void CountQueued();
    // Starts a handler thread for the front event when one may start. False when
    // nothing was started (the event then stays queued).
    bool StartHandlerLocked();
    // The worker's last act: tells Stop that it has ended.
    void SignalWorkerEnded();
    void DestroyLocks();

    // The polled dispatch's idle wait yields this long (ms) before it sleeps.
    static constexpr double kYieldingWaitMilliseconds = 0.05;

    EventRing events_;
    // The number of queued events, written under the queue mutex and read without
    // it by the yielding wait.
    std::atomic<std::uint32_t> queuedCount_{0};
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
