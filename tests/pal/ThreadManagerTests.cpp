/*
 * Tests PAL::ThreadManager: null and busy handles, condition hand-overs, priorities, stopping and
 * waiting for threads, what destruction does with running threads, and object lists used from
 * several threads. Each test thread gets a Probe as its data and sets started when its body
 * begins. Its finish callback, MarkFinished, copies the thread's result and sets finished. The
 * test thread therefore polls these atomics through WaitUntil instead of reading the thread
 * record. The condition tests share one mutex and one condition, made once by a static manager.
 */
#include "core/Core_Initializer.h"
#include "pal/PAL_Sleep.h"
#include "pal/PAL_ThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace {

using PAL::ThreadManager;

// Polls until the condition holds; false after twenty seconds, far longer than a busy
// machine takes.
bool WaitUntil(const std::function<bool()>& condition)
{
    // The condition is checked before the deadline, so one that already holds returns true at
    // once, and the one-millisecond sleep keeps the poll from spinning.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        PAL::Sleep(1);
    }
    return true;
}

// What a test thread reports back.
struct Probe {
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> release{false};
    std::atomic<int> sleepResult{-1};
    // The thread's result as its finish callback saw it.
    std::atomic<int> result{1};
};

Probe& ProbeOf(PAL::Thread* thread)
{
    // Works only for threads whose data is a Probe, which is every thread created here.
    return *static_cast<Probe*>(thread->GetData());
}

void MarkFinished(PAL::Thread* thread)
{
    // result is stored before finished, so a test that sees finished also sees the result.
    ProbeOf(thread).result = thread->GetResult();
    ProbeOf(thread).finished = true;
}

void SleepLong(PAL::Thread* thread)
{
    ProbeOf(thread).started = true;
    // A hundred seconds is far longer than any test waits, so the sleep ends early only when the
    // thread is stopped, which records 0.
    ProbeOf(thread).sleepResult = PAL::Sleep(100000, thread) ? 1 : 0;
}

void PollUntilStopped(PAL::Thread* thread)
{
    ProbeOf(thread).started = true;
    while (thread->ShouldContinue()) {
        PAL::Sleep(1);
    }
}

void IgnoreStopUntilReleased(PAL::Thread* thread)
{
    ProbeOf(thread).started = true;
    // Stop requests are never looked at; only the test's release flag ends the loop.
    while (!ProbeOf(thread).release) {
        PAL::Sleep(1);
    }
}

PAL::Thread* Start(ThreadManager& manager, PAL::ThreadFunction main, Probe& probe)
{
    PAL::Thread* thread = manager.CreateThread(main, &MarkFinished, &probe,
                                               ThreadManager::GetPriority(PAL::ThreadPriority::Normal), false);
    EXPECT_NE(thread, nullptr);
    // Waiting for started ensures the body is running before the test stops or waits on the
    // thread.
    EXPECT_TRUE(WaitUntil([&] { return probe.started.load(); }));
    return thread;
}

// What the condition tests share: the test takes the mutex before the signaller
// starts, and the signaller sets ready and signals under it, so its signal cannot
// come before the test waits.
struct Handover {
    PAL::Mutex mutex;
    PAL::Condition condition;
    bool ready;
};

Handover& SharedHandover()
{
    // Both statics are made on first use and live until the program ends, so the mutex and
    // condition outlive each test and every signaller thread that uses them.
    static ThreadManager manager;
    static Handover handover{manager.CreateMutex(), manager.CreateCondition(), false};
    return handover;
}

// The shared hand-over, not ready yet; before any signaller of the test starts.
Handover& FreshHandover()
{
    Handover& handover = SharedHandover();
    // ready is reset while no signaller runs, so a flag left over from an earlier test cannot end
    // the next wait early.
    handover.ready = false;
    return handover;
}

void SignalReady(PAL::Thread*)
{
    Handover& handover = SharedHandover();
    ThreadManager::LockMutex(handover.mutex);
    handover.ready = true;
    ThreadManager::Signal(handover.condition, false);
    ThreadManager::UnlockMutex(handover.mutex);
}

void StartSignaller(Probe& probe)
{
    // The manager is static so it outlives the test that starts the signaller; the returned thread
    // record is not kept.
    static ThreadManager signallers;
    signallers.CreateThread(&SignalReady, &MarkFinished, &probe, 0, true);
}

// Threads allocate their records from the pool, so the memory lock must be on.
class ThreadManagerTest : public testing::Test {
private:
    Core::Initializer core_;
};

} // namespace

TEST_F(ThreadManagerTest, NullHandlesReturnFalse)
{
    ThreadManager manager;
    EXPECT_FALSE(ThreadManager::LockMutex(nullptr));
    EXPECT_FALSE(ThreadManager::UnlockMutex(nullptr));
    EXPECT_FALSE(ThreadManager::ReadLock(nullptr));
    EXPECT_FALSE(ThreadManager::WriteLock(nullptr));
    EXPECT_FALSE(ThreadManager::TryWriteLock(nullptr));
    EXPECT_FALSE(ThreadManager::UnlockRWLock(nullptr));
    EXPECT_FALSE(ThreadManager::Signal(nullptr, true));
    // Each Wait call gets one valid handle and one null handle, so the check must fail on either
    // argument.
    EXPECT_FALSE(ThreadManager::Wait(nullptr, manager.CreateMutex()));
    EXPECT_FALSE(ThreadManager::Wait(manager.CreateCondition(), nullptr));
    EXPECT_FALSE(manager.DestroyMutex(nullptr));
    EXPECT_FALSE(manager.DestroyRWLock(nullptr));
    EXPECT_FALSE(manager.DestroyCondition(nullptr));
    EXPECT_FALSE(manager.StopThread(nullptr, true));
}

TEST_F(ThreadManagerTest, BusyObjectsAreNotDestroyed)
{
    ThreadManager manager;
    ThreadManager other;
    PAL::Mutex mutex = manager.CreateMutex();
    ASSERT_TRUE(ThreadManager::LockMutex(mutex));
    // A locked mutex is not destroyed, and a manager that did not make it refuses it as well.
    EXPECT_FALSE(manager.DestroyMutex(mutex));
    EXPECT_FALSE(other.DestroyMutex(mutex));
    // Still held by this thread: the failed destroy did not unlock it.
    EXPECT_TRUE(ThreadManager::UnlockMutex(mutex));
    EXPECT_TRUE(manager.DestroyMutex(mutex));

    PAL::RWLock lock = manager.CreateRWLock();
    ASSERT_TRUE(ThreadManager::ReadLock(lock));
    // A held read lock keeps the write lock from being taken and the lock from being destroyed.
    EXPECT_FALSE(ThreadManager::TryWriteLock(lock));
    EXPECT_FALSE(manager.DestroyRWLock(lock));
    EXPECT_TRUE(ThreadManager::UnlockRWLock(lock));
    EXPECT_TRUE(manager.DestroyRWLock(lock));
    EXPECT_TRUE(manager.DestroyCondition(manager.CreateCondition()));
}

TEST_F(ThreadManagerTest, ConditionHandsOverBetweenThreads)
{
    Handover& handover = FreshHandover();
    Probe probe;
    // The mutex is locked before the signaller starts, as Handover requires. Wait releases it
    // while sleeping, and the loop waits again after any wake-up that finds ready unset.
    ASSERT_TRUE(ThreadManager::LockMutex(handover.mutex));
    StartSignaller(probe);
    while (!handover.ready) {
        ASSERT_TRUE(ThreadManager::Wait(handover.condition, handover.mutex));
    }
    ThreadManager::UnlockMutex(handover.mutex);
    EXPECT_TRUE(WaitUntil([&] { return probe.finished.load(); }));
}

TEST_F(ThreadManagerTest, TimedWaitEndsAtItsTimeOrAtTheSignal)
{
    Handover& handover = FreshHandover();
    ASSERT_TRUE(ThreadManager::LockMutex(handover.mutex));
    // Nobody signals: the wait runs out; no time at all does not wait.
    EXPECT_FALSE(ThreadManager::WaitFor(handover.condition, handover.mutex, 1));
    EXPECT_FALSE(ThreadManager::WaitFor(handover.condition, handover.mutex, 0));
    EXPECT_FALSE(ThreadManager::WaitFor(nullptr, handover.mutex, 1));
    Probe probe;
    StartSignaller(probe);
    // Far longer than the hand-over takes: the signal ends the wait.
    bool signalled = true;
    // The loop ends when ready is set or a wait times out, so signalled stays true only when the
    // signal ended the wait.
    while (!handover.ready && signalled) {
        signalled = ThreadManager::WaitFor(handover.condition, handover.mutex, 60000);
    }
    ThreadManager::UnlockMutex(handover.mutex);
    EXPECT_TRUE(handover.ready);
    EXPECT_TRUE(signalled);
    EXPECT_TRUE(WaitUntil([&] { return probe.finished.load(); }));
}

TEST_F(ThreadManagerTest, PriorityLevelsAreOrderedAndNeverFailCreation)
{
    const PAL::ThreadPriority levels[] = {PAL::ThreadPriority::Lowest, PAL::ThreadPriority::BelowNormal,
                                          PAL::ThreadPriority::Normal, PAL::ThreadPriority::AboveNormal,
                                          PAL::ThreadPriority::Highest};
    ThreadManager manager;
    Probe probes[std::size(levels) + 1];
    for (std::size_t index = 0; index < std::size(levels); ++index) {
        const std::int32_t priority = ThreadManager::GetPriority(levels[index]);
        if (index > 0) {
            EXPECT_LE(ThreadManager::GetPriority(levels[index - 1]), priority);
        }
        // A null main function still gives a thread whose finish callback runs.
        EXPECT_NE(manager.CreateThread(nullptr, &MarkFinished, &probes[index], priority, false), nullptr);
    }
    EXPECT_NE(manager.CreateThread(nullptr, &MarkFinished, &probes[std::size(levels)], 99, false), nullptr);
    // A count of zero means every record is gone; each probe is then checked for its finish
    // callback.
    EXPECT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    for (const Probe& probe : probes) {
        EXPECT_TRUE(probe.finished);
    }
}

TEST_F(ThreadManagerTest, StopCutsASleepShortAndOnlyForItsOwnThreads)
{
    ThreadManager manager;
    ThreadManager other;
    Probe probe;
    PAL::Thread* thread = Start(manager, &SleepLong, probe);
    // A manager that did not create the thread refuses to stop it.
    EXPECT_FALSE(other.StopThread(thread, false));
    EXPECT_TRUE(manager.StopThread(thread, true));
    ASSERT_TRUE(WaitUntil([&] { return probe.finished.load(); }));
    EXPECT_EQ(probe.sleepResult, 0);
    // A stopped thread's result, as its finish callback saw it, is -1.
    EXPECT_EQ(probe.result, -1);
    EXPECT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_TRUE(PAL::Sleep(2, nullptr));
}

TEST_F(ThreadManagerTest, WaitForThreadReturnsOnceTheThreadHasFinished)
{
    ThreadManager manager;
    ThreadManager other;
    Probe probe;
    PAL::Thread* thread = Start(manager, &PollUntilStopped, probe);
    EXPECT_FALSE(other.WaitForThread(thread));
    EXPECT_FALSE(manager.WaitForThread(nullptr));
    manager.StopThread(thread, false);
    // This returns only after the thread has finished, so the checks below need no polling.
    EXPECT_TRUE(manager.WaitForThread(thread));
    // The finish callback has run and the record is gone: nothing is left to wait for.
    EXPECT_TRUE(probe.finished);
    EXPECT_EQ(manager.GetThreadCount(), 0u);
    EXPECT_FALSE(manager.WaitForThread(thread));
}

TEST_F(ThreadManagerTest, StopAllOutsideDestructionDoesNotWait)
{
    ThreadManager manager;
    Probe probe;
    PAL::Thread* thread = Start(manager, &IgnoreStopUntilReleased, probe);
    // The call returns while the thread still runs: the stop is flagged and the record stays
    // counted.
    manager.StopAllThreads(false);
    EXPECT_TRUE(thread->IsStopRequested());
    EXPECT_EQ(manager.GetThreadCount(), 1u);
    probe.release = true;
    EXPECT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
}

TEST_F(ThreadManagerTest, DestructionWaitsForCooperativeThreads)
{
    Probe probe;
    {
        ThreadManager manager;
        // The destructor returns only after the polling thread has seen the stop and finished.
        Start(manager, &PollUntilStopped, probe);
    }
    EXPECT_TRUE(probe.finished);
    EXPECT_EQ(probe.result, -1);
}

TEST_F(ThreadManagerTest, DestructionHandsStubbornThreadsToTheFallback)
{
    Probe probe;
    ThreadManager& fallback = ThreadManager::GetFallback();
    // The fallback may already hold threads adopted in earlier tests, so counts are taken relative
    // to this one.
    const std::uint32_t adopted = fallback.GetThreadCount();
    PAL::Thread* thread = nullptr;
    {
        ThreadManager manager;
        thread = Start(manager, &IgnoreStopUntilReleased, probe);
    }
    EXPECT_FALSE(probe.finished);
    // The record outlives its manager because the fallback took it over.
    EXPECT_EQ(thread->GetManager(), &fallback);
    EXPECT_EQ(fallback.GetThreadCount(), adopted + 1);
    probe.release = true;
    EXPECT_TRUE(WaitUntil([&] { return fallback.GetThreadCount() == adopted; }));
    EXPECT_TRUE(probe.finished);
}

// A network session makes and drops locks from its own threads while its owner
// opens sockets; the manager's object lists must take that (run under TSan).
TEST_F(ThreadManagerTest, SynchronisationObjectsMayBeMadeAndDestroyedFromAnyThread)
{
    static ThreadManager manager;
    // churn captures nothing, so everything it shares lives in statics. failures is reset because
    // statics keep their values between runs of the test.
    static std::atomic<int> failures;
    failures = 0;
    const auto churn = [](PAL::Thread*) {
        for (int round = 0; round < 200; ++round) {
            PAL::Mutex mutex = manager.CreateMutex();
            PAL::RWLock lock = manager.CreateRWLock();
            PAL::Condition condition = manager.CreateCondition();
            if (!manager.DestroyMutex(mutex) || !manager.DestroyRWLock(lock) ||
                !manager.DestroyCondition(condition)) {
                ++failures;
            }
        }
    };
    Probe probes[3];
    for (Probe& probe : probes) {
        ASSERT_NE(manager.CreateThread(churn, &MarkFinished, &probe, 0, true), nullptr);
    }
    // The test thread churns too, so four threads make and destroy objects at the same time.
    churn(nullptr);
    for (Probe& probe : probes) {
        EXPECT_TRUE(WaitUntil([&] { return probe.finished.load(); }));
    }
    EXPECT_EQ(failures.load(), 0);
}
