#pragma once

#include "pal/PAL_Thread.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace PAL {

// Handles to synchronisation objects owned by a ThreadManager; null means none.
using Mutex = pthread_mutex_t*;
using RWLock = pthread_rwlock_t*;
using Condition = pthread_cond_t*;

enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

// Creates and owns threads, mutexes, read-write locks and condition variables.
// Destroying a manager asks its threads to stop, waits for them at most
// kStopWaits x 1 ms, hands those still running to the fallback manager, and
// destroys every synchronisation object it made. Any thread may create and
// destroy threads and synchronisation objects: the thread list and each object
// list have a lock of their own (none is held while a thread runs user code).
class ThreadManager {
public:
    static constexpr std::int32_t kStopWaits = 500;

    ThreadManager() = default;
    ~ThreadManager();
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    // The manager that adopts threads outliving their own; it lives as long as the process.
    static ThreadManager& GetFallback();
    // The scheduling priority of a level; with the normal policy every level is
    // what the system accepts (0 on Linux).
    static std::int32_t GetPriority(ThreadPriority level);

    // Starts a detached thread on main, then finish, with the user data. The
    // priority is clamped to what the system accepts; inherit takes the creator's
    // scheduling instead. Null when the thread cannot be started.
    Thread* CreateThread(ThreadFunction main, ThreadFunction finish, void* data, std::int32_t priority, bool inherit);
    // Asks one of this manager's running threads to stop, optionally lowering its
    // priority. False for null or a thread this manager does not run.
    bool StopThread(Thread* thread, bool lowestPriority);
    // Asks every thread to stop; returns at once unless the manager is being destroyed.
    void StopAllThreads(bool lowestPriority);
    // Waits, without a time-out, until one of this manager's threads has finished
    // (its main function and finish callback returned and its record freed). False
    // at once for null or a thread this manager does not run, a finished one
    // included. The thread must be on its way out (asked to stop, or about to end),
    // and this manager must outlive the wait.
    bool WaitForThread(Thread* thread);
    std::uint32_t GetThreadCount() const;

    // Null when the platform refuses; type is a pthread mutex type.
    Mutex CreateMutex(int type = PTHREAD_MUTEX_DEFAULT);
    RWLock CreateRWLock();
    Condition CreateCondition();
    // Each destroys an object of this manager that nobody holds (nor waits on);
    // false, leaving it in place, for null, a foreign handle or a busy object.
    bool DestroyMutex(Mutex mutex);
    bool DestroyRWLock(RWLock lock);
    bool DestroyCondition(Condition condition);

    // The platform operations; false for null handles and platform errors.
    static bool LockMutex(Mutex mutex);
    static bool UnlockMutex(Mutex mutex);
    static bool ReadLock(RWLock lock);
    static bool WriteLock(RWLock lock);
    // False when the lock was not acquired.
    static bool TryWriteLock(RWLock lock);
    static bool UnlockRWLock(RWLock lock);
    // Wakes one waiter, or all.
    static bool Signal(Condition condition, bool all);
    static bool Wait(Condition condition, Mutex mutex);
    // Wait for at most the time (ms, 0 or less does not wait); false when it ran
    // out or failed. Waiters loop on their own flag (wake-ups may be spurious).
    static bool WaitFor(Condition condition, Mutex mutex, std::int32_t milliseconds);

private:
    // Synchronisation objects at stable addresses, the handles given out.
    template <class T>
    class Objects {
    public:
        template <class Initialise>
        T* Create(Initialise initialise);
        // Destroys the object when release succeeds; false leaves it registered.
        template <class Release>
        bool Destroy(T* object, Release release);
        // Objects still in use are left allocated rather than freed under their users.
        template <class Release>
        void DestroyAll(Release release);

    private:
        // Guards objects_.
        std::mutex mutex_;
        std::vector<std::unique_ptr<T>> objects_;
    };

    static void* ThreadEntry(void* record);
    // Takes a finished thread off its current owner's list and frees its record.
    static void Retire(Thread* thread);
    void RequestStop(Thread& thread, bool lowestPriority);
    void WaitForThreads();
    void HandOverThreads();
    bool IsRunning(const Thread* thread) const;

    mutable std::mutex threadsMutex_;
    std::vector<Thread*> threads_;
    // Notified under threadsMutex_ whenever a thread leaves threads_ by finishing.
    std::condition_variable threadRetired_;
    Objects<pthread_mutex_t> mutexes_;
    Objects<pthread_rwlock_t> rwLocks_;
    Objects<pthread_cond_t> conditions_;
    bool shuttingDown_ = false;
};

} // namespace PAL
