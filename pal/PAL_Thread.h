#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace PAL {

class Thread;
class ThreadManager;

// The main function and the finish callback of a managed thread.
using ThreadFunction = void (*)(Thread* thread);

// The record of one thread started by a ThreadManager. Threads are cooperative:
// their loops poll ShouldContinue (or sleep through PAL::Sleep with the thread),
// which turns false once their manager asked them to stop. The record lives
// until the thread's main function and finish callback have returned.
class Thread {
public:
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // True while no stop was requested; otherwise sets the result to -1.
    bool ShouldContinue();
    bool IsStopRequested() const { return stopRequested_.load(std::memory_order_acquire); }
    // 0, or -1 once the thread has noticed a stop request.
    std::int32_t GetResult() const { return result_.load(std::memory_order_acquire); }

    // Sets the user data and returns it.
    void* SetData(void* data);
    void* GetData() const { return data_.load(std::memory_order_acquire); }

    // The manager that owns the thread now: its creator, or the fallback manager
    // once the creator was destroyed while the thread still ran.
    ThreadManager* GetManager() const { return manager_.load(std::memory_order_acquire); }

private:
    friend class ThreadManager;
    Thread() = default;

    pthread_t id_{};
    ThreadFunction main_ = nullptr;
    ThreadFunction finish_ = nullptr;
    std::atomic<void*> data_{nullptr};
    std::atomic<ThreadManager*> manager_{nullptr};
    std::atomic<bool> stopRequested_{false};
    std::atomic<std::int32_t> result_{0};
};

// Sleeps in 1 ms steps until the time has passed (true) or the thread is asked to
// stop (false, with its result set to -1). Without a thread, or for 0 ms, a plain
// PAL::Sleep.
bool Sleep(std::int32_t milliseconds, Thread* thread);

} // namespace PAL
