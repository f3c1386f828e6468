#include "network/Network_EventQueue.h"

#include "pal/PAL_Sleep.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace Network {

using PAL::ThreadManager;

EventQueue::~EventQueue()
{
    Stop();
}

bool EventQueue::Start(Callback callback, bool threaded, std::uint32_t handlerThreads, std::int32_t priority,
                       std::int32_t idleSleepMilliseconds)
{
    if (callback == nullptr || queueMutex_ != nullptr) {
        return false;
    }
    queueMutex_ = threadManager_.CreateMutex();
    postCondition_ = threadManager_.CreateCondition();
    stopMutex_ = threadManager_.CreateMutex();
    stopCondition_ = threadManager_.CreateCondition();
    if (queueMutex_ == nullptr || postCondition_ == nullptr || stopMutex_ == nullptr || stopCondition_ == nullptr) {
        DestroyLocks();
        return false;
    }
    callback_ = callback;
    idleSleep_ = idleSleepMilliseconds;
    if (!threaded) {
        mode_ = kPolled;
        return true;
    }
    mode_ = handlerThreads == 0 ? kDispatcherThread : kHandlerThreads;
    maxHandlers_ = handlerThreads;
    worker_ = threadManager_.CreateThread(mode_ == kDispatcherThread ? &DispatcherThread : &HandlerPoolThread,
                                          nullptr, this, priority, false);
    if (worker_ == nullptr) {
        mode_ = kPolled;
        callback_ = nullptr;
        DestroyLocks();
        return false;
    }
    return true;
}

void EventQueue::DestroyLocks()
{
    threadManager_.DestroyMutex(queueMutex_);
    threadManager_.DestroyCondition(postCondition_);
    threadManager_.DestroyMutex(stopMutex_);
    threadManager_.DestroyCondition(stopCondition_);
    queueMutex_ = stopMutex_ = nullptr;
    postCondition_ = stopCondition_ = nullptr;
}

void EventQueue::Stop()
{
    if (stopped_ || worker_ == nullptr) {
        return;
    }
    ThreadManager::LockMutex(queueMutex_);
    stopped_ = true;
    ThreadManager::LockMutex(stopMutex_);
    // Every thread of the manager: the worker and, in mode 2, the handler threads,
    // whose finish then leaves the queue alone.
    threadManager_.StopAllThreads(false);
    ThreadManager::UnlockMutex(queueMutex_);
    while (!workerEnded_) {
        ThreadManager::Wait(stopCondition_, stopMutex_);
    }
    ThreadManager::UnlockMutex(stopMutex_);
    worker_ = nullptr;
}

bool EventQueue::Post(NetworkEvent&& event, PAL::Thread* poster)
{
    return PostEvents(&event, 1, poster);
}

bool EventQueue::PostAll(std::vector<NetworkEvent>& events, PAL::Thread* poster)
{
    const bool accepted = PostEvents(events.data(), events.size(), poster);
    if (accepted) {
        events.clear();
    }
    return accepted;
}

bool EventQueue::PostEvents(NetworkEvent* events, std::size_t count, PAL::Thread* poster)
{
    const auto refused = [&] { return stopped_ || poster == nullptr || poster->IsStopRequested(); };
    if (queueMutex_ == nullptr || refused() || !ThreadManager::LockMutex(queueMutex_)) {
        return false;
    }
    const bool accepted = !refused();
    if (accepted) {
        Append(events, count);
    }
    ThreadManager::UnlockMutex(queueMutex_);
    if (accepted) {
        SignalPost();
    }
    return accepted;
}

void EventQueue::Post(NetworkEvent&& event)
{
    if (queueMutex_ == nullptr || stopped_ || !ThreadManager::LockMutex(queueMutex_)) {
        return;
    }
    if (!stopped_) {
        Append(&event, 1);
    }
    ThreadManager::UnlockMutex(queueMutex_);
    SignalPost();
}

void EventQueue::Append(NetworkEvent* events, std::size_t count)
{
    std::uint64_t bytes = 0;
    for (std::size_t index = 0; index < count; ++index) {
        bytes += events[index].GetFootprint();
        incoming_.push_back(std::move(events[index]));
    }
    const std::uint32_t backlog = backlogEvents_.fetch_add(static_cast<std::uint32_t>(count)) +
                                  static_cast<std::uint32_t>(count);
    const std::uint64_t backlogBytes = backlogBytes_.fetch_add(bytes) + bytes;
    if (backlog > kHighWaterEvents || backlogBytes > kHighWaterBytes) {
        aboveHighWater_.store(true, std::memory_order_release);
    }
}

void EventQueue::SignalPost()
{
    // After the mutex is released, so that the woken dispatch does not wake only to
    // wait for it; it finds the events under the mutex either way.
    ThreadManager::Signal(postCondition_, false);
}

bool EventQueue::Refill()
{
    if (drainNext_ < draining_.size()) {
        return true;
    }
    // Both lists keep their storage: once they have grown to the largest batch,
    // neither side allocates.
    draining_.clear();
    drainNext_ = 0;
    if (!ThreadManager::LockMutex(queueMutex_)) {
        return false;
    }
    draining_.swap(incoming_);
    ThreadManager::UnlockMutex(queueMutex_);
    return !draining_.empty();
}

bool EventQueue::TakeNext(NetworkEvent& event, std::uint64_t& footprint)
{
    if (!Refill()) {
        return false;
    }
    event = std::move(draining_[drainNext_++]);
    footprint = event.GetFootprint();
    return true;
}

void EventQueue::Handle(NetworkEvent& event, std::uint64_t footprint)
{
    callback_(event);
    Forget(footprint);
}

void EventQueue::Forget(std::uint64_t footprint)
{
    backlogEvents_.fetch_sub(1);
    backlogBytes_.fetch_sub(footprint);
    ResumeUnderLowWater();
}

void EventQueue::ResumeUnderLowWater()
{
    if (!IsAboveHighWater() || !IsUnderLowWater() || !ThreadManager::LockMutex(queueMutex_)) {
        return;
    }
    // Checked again under the mutex, where the posts raise the flag: a resume is
    // never lost to a post that raised it meanwhile.
    const bool resumed = IsUnderLowWater() && aboveHighWater_.exchange(false);
    ThreadManager::UnlockMutex(queueMutex_);
    if (resumed && resumeSignal_ != nullptr) {
        resumeSignal_->Raise();
    }
}

bool EventQueue::IsUnderLowWater() const
{
    return backlogEvents_.load() < kLowWaterEvents && backlogBytes_.load() < kLowWaterBytes;
}

void EventQueue::WaitForPost(double milliseconds)
{
    if (YieldUntilPost(std::min(milliseconds, kYieldingWaitMilliseconds))) {
        return;
    }
    if (!ThreadManager::LockMutex(queueMutex_)) {
        return;
    }
    if (incoming_.empty()) {
        ThreadManager::WaitFor(postCondition_, queueMutex_, static_cast<std::int32_t>(std::ceil(milliseconds)));
    }
    ThreadManager::UnlockMutex(queueMutex_);
}

bool EventQueue::YieldUntilPost(double milliseconds)
{
    // Falling asleep and being woken cost more than a small message's round trip on
    // loopback; an event that comes this soon is taken without either. Yielding
    // lets the I/O thread that posts it run on the same core.
    Core::Stopwatch yielding;
    yielding.Start();
    while (backlogEvents_.load(std::memory_order_acquire) == 0) {
        if (yielding.GetElapsedMilliseconds() >= milliseconds) {
            return false;
        }
        PAL::Sleep(0);
    }
    return true;
}

void EventQueue::Dispatch(std::int32_t budgetMilliseconds, std::int32_t idleMilliseconds, std::int32_t& handled,
                          std::int32_t& remaining)
{
    budget_.Reset();
    budget_.Start();
    handled = 0;
    do {
        NetworkEvent event;
        std::uint64_t footprint = 0;
        if (TakeNext(event, footprint)) {
            remaining = static_cast<std::int32_t>(GetQueuedCount() - 1);
            Handle(event, footprint);
            ++handled;
        } else {
            const double idleLeft = idleMilliseconds - budget_.GetElapsedMilliseconds();
            if (idleLeft <= 0.0) {
                return;
            }
            // Asleep until a post, not polling: the event is handled as soon as it comes.
            WaitForPost(idleLeft);
        }
    } while (budget_.GetElapsedMilliseconds() < budgetMilliseconds);
}

void EventQueue::DeliverAll()
{
    NetworkEvent event;
    std::uint64_t footprint = 0;
    while (callback_ != nullptr && TakeNext(event, footprint)) {
        Handle(event, footprint);
    }
}

std::uint32_t EventQueue::GetActiveHandlerCount()
{
    std::uint32_t count = 0;
    if (ThreadManager::LockMutex(queueMutex_)) {
        count = activeHandlers_;
        ThreadManager::UnlockMutex(queueMutex_);
    }
    return count;
}

void EventQueue::DispatcherThread(PAL::Thread* thread)
{
    auto* queue = static_cast<EventQueue*>(thread->GetData());
    while (thread->ShouldContinue()) {
        NetworkEvent event;
        std::uint64_t footprint = 0;
        if (queue->TakeNext(event, footprint)) {
            queue->Handle(event, footprint);
        } else {
            PAL::Sleep(queue->idleSleep_, thread);
        }
    }
    queue->SignalWorkerEnded();
}

void EventQueue::HandlerPoolThread(PAL::Thread* thread)
{
    auto* queue = static_cast<EventQueue*>(thread->GetData());
    while (thread->ShouldContinue()) {
        if (!queue->StartHandler()) {
            PAL::Sleep(queue->idleSleep_, thread);
        }
    }
    queue->SignalWorkerEnded();
}

bool EventQueue::StartHandler()
{
    if (!Refill() || !ThreadManager::LockMutex(queueMutex_)) {
        return false;
    }
    bool started = false;
    if (activeHandlers_ < maxHandlers_) {
        NetworkEvent& next = draining_[drainNext_];
        const std::uint64_t footprint = next.GetFootprint();
        // A handler's event leaves the backlog as its thread starts: at most the
        // maximum run at once.
        backlogEvents_.fetch_sub(1);
        backlogBytes_.fetch_sub(footprint);
        auto* job = new HandlerJob{std::move(next), callback_, this};
        // The new thread takes its scheduling from this one.
        started = threadManager_.CreateThread(&HandlerThread, &HandlerThreadFinished, job, 0, true) != nullptr;
        if (started) {
            ++activeHandlers_;
            ++drainNext_;
        } else {
            // The event stays queued and the counts unchanged: the pool tries again later.
            next = std::move(job->event);
            delete job;
            backlogEvents_.fetch_add(1);
            backlogBytes_.fetch_add(footprint);
        }
    }
    ThreadManager::UnlockMutex(queueMutex_);
    if (started) {
        ResumeUnderLowWater();
    }
    return started;
}

void EventQueue::HandlerThread(PAL::Thread* thread)
{
    auto* job = static_cast<HandlerJob*>(thread->GetData());
    job->callback(job->event);
}

void EventQueue::HandlerThreadFinished(PAL::Thread* thread)
{
    auto* job = static_cast<HandlerJob*>(thread->GetData());
    // Once the pool stops, the queue may be on its way out: leave it alone.
    if (!thread->IsStopRequested() && ThreadManager::LockMutex(job->queue->queueMutex_)) {
        if (!thread->IsStopRequested()) {
            --job->queue->activeHandlers_;
        }
        ThreadManager::UnlockMutex(job->queue->queueMutex_);
    }
    delete job;
    thread->SetData(nullptr);
}

void EventQueue::SignalWorkerEnded()
{
    ThreadManager::LockMutex(stopMutex_);
    workerEnded_ = true;
    ThreadManager::Signal(stopCondition_, true);
    ThreadManager::UnlockMutex(stopMutex_);
}

} // namespace Network
