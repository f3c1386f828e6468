/*
 * Starts detached threads, tracks each in its manager's list until it retires, and wraps pthread
 * mutexes, read-write locks and condition variables that each manager owns and releases. A
 * thread's record enters the list before the thread starts, and the thread removes it itself after
 * its finish callback, waking WaitForThread callers. A dying manager asks its threads to stop and
 * waits a bounded time. It then hands any still running to a fallback manager that is never
 * destroyed. handOverMutex keeps a retiring thread from reading an owner while it is being
 * swapped.
 */
#include "pal/PAL_ThreadManager.h"

#include "core/Core_Memory.h"
#include "pal/PAL_Sleep.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <new>

namespace PAL {

namespace {

// Held while a finished thread reads its owner and while a dying manager hands its
// threads over, so that a thread never locks the list of a manager that is gone.
// Lock order: this, then a manager's thread mutex, then the fallback's.
std::mutex handOverMutex;

struct PriorityLevels {
    std::int32_t lowest;
    std::int32_t highest;
};

const PriorityLevels& GetPriorityLevels()
{
    static const PriorityLevels levels{sched_get_priority_min(SCHED_OTHER), sched_get_priority_max(SCHED_OTHER)};
    return levels;
}

// Keeps a requested priority inside the SCHED_OTHER range before it reaches the system.
std::int32_t ClampPriority(std::int32_t priority)
{
    const PriorityLevels& levels = GetPriorityLevels();
    return std::clamp(priority, levels.lowest, levels.highest);
}

bool SetPriority(pthread_t thread, std::int32_t priority)
{
    const sched_param parameter{ClampPriority(priority)};
    return pthread_setschedparam(thread, SCHED_OTHER, &parameter) == 0;
}

// Detached, with either the creator's scheduling or the normal policy at the given priority.
bool InitialiseAttributes(pthread_attr_t& attributes, std::int32_t priority, bool inherit)
{
    if (pthread_attr_init(&attributes) != 0) {
        return false;
    }
    const sched_param parameter{ClampPriority(priority)};
    // With inherit, the creator's policy and priority are taken and the priority argument goes
    // unused; otherwise the thread gets SCHED_OTHER at the clamped priority.
    const bool ready = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
                       (inherit ? pthread_attr_setinheritsched(&attributes, PTHREAD_INHERIT_SCHED) == 0
                                : pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED) == 0 &&
                                      pthread_attr_setschedpolicy(&attributes, SCHED_OTHER) == 0 &&
                                      pthread_attr_setschedparam(&attributes, &parameter) == 0);
    // Destroyed here only on failure; on success the caller owns the attributes and destroys them
    // after creating the thread.
    if (!ready) {
        pthread_attr_destroy(&attributes);
    }
    return ready;
}

bool ReleaseMutex(pthread_mutex_t* mutex)
{
    // The trylock fails while another thread holds the mutex, so a mutex in use is not destroyed
    // and stays with its owner.
    if (pthread_mutex_trylock(mutex) != 0) {
        return false;
    }
    pthread_mutex_unlock(mutex);
    return pthread_mutex_destroy(mutex) == 0;
}

bool ReleaseRWLock(pthread_rwlock_t* lock)
{
    // Same rule for a read-write lock: any reader or writer makes the try fail.
    if (pthread_rwlock_trywrlock(lock) != 0) {
        return false;
    }
    pthread_rwlock_unlock(lock);
    return pthread_rwlock_destroy(lock) == 0;
}

bool ReleaseCondition(pthread_cond_t* condition)
{
    pthread_cond_broadcast(condition);
    return pthread_cond_destroy(condition) == 0;
}

// Thread records come from the engine pool.
void DeleteRecord(Thread* thread)
{
    // The destructor runs by hand because the record was built with placement new in memory from
    // Core::AllocateTracked.
    thread->~Thread();
    Core::Free(thread, sizeof(Thread));
}

} // namespace

template <class T>
template <class Initialise>
T* ThreadManager::Objects<T>::Create(Initialise initialise)
{
    // Initialised outside the list lock; initialise returns 0 on success, and on failure the
    // unique_ptr frees the object and nullptr is returned.
    auto object = std::make_unique<T>();
    if (initialise(object.get()) != 0) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

template <class T>
template <class Release>
bool ThreadManager::Objects<T>::Destroy(T* object, Release release)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = std::find_if(objects_.begin(), objects_.end(),
                                    [object](const std::unique_ptr<T>& owned) { return owned.get() == object; });
    // An object this collection did not make, or one whose release refuses, stays in the list, and
    // false is returned.
    if (found == objects_.end() || !release(object)) {
        return false;
    }
    objects_.erase(found);
    return true;
}

template <class T>
template <class Release>
void ThreadManager::Objects<T>::DestroyAll(Release release)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::unique_ptr<T>& object : objects_) {
        // An object whose release fails is detached from its unique_ptr first, so clearing the
        // list does not free it.
        if (!release(object.get())) {
            (void)object.release();
        }
    }
    objects_.clear();
}

ThreadManager::~ThreadManager()
{
    // Set first so that StopAllThreads waits for the threads and hands over the rest, instead of
    // only asking them to stop.
    shuttingDown_ = true;
    StopAllThreads(false);
    // Synchronisation objects go only after the threads have stopped or been handed over.
    mutexes_.DestroyAll(&ReleaseMutex);
    rwLocks_.DestroyAll(&ReleaseRWLock);
    conditions_.DestroyAll(&ReleaseCondition);
}

ThreadManager& ThreadManager::GetFallback()
{
    // Never destroyed: threads it adopted may still be running while the process exits.
    static ThreadManager* const fallback = new ThreadManager();
    return *fallback;
}

std::int32_t ThreadManager::GetPriority(ThreadPriority level)
{
    const PriorityLevels& levels = GetPriorityLevels();
    // With a range of 1 to 99: normal is 50, below normal 1 + 49 / 2 = 25, above normal 50 + 49 /
    // 2 = 74.
    const std::int32_t normal = (levels.lowest + levels.highest) / 2;
    switch (level) {
    case ThreadPriority::Lowest:
        return levels.lowest;
    case ThreadPriority::BelowNormal:
        return levels.lowest + (normal - levels.lowest) / 2;
    case ThreadPriority::Normal:
        return normal;
    case ThreadPriority::AboveNormal:
        return normal + (levels.highest - normal) / 2;
    case ThreadPriority::Highest:
        break;
    }
    return levels.highest;
}

Thread* ThreadManager::CreateThread(ThreadFunction main, ThreadFunction finish, void* data, std::int32_t priority,
                                    bool inherit)
{
    pthread_attr_t attributes;
    if (!InitialiseAttributes(attributes, priority, inherit)) {
        return nullptr;
    }
    auto* thread = new (Core::AllocateTracked(sizeof(Thread), __FILE__, __LINE__)) Thread();
    thread->main_ = main;
    thread->finish_ = finish;
    thread->data_.store(data);
    thread->manager_.store(this);

    // The list lock is held across pthread_create, so a thread that finishes at once blocks in
    // Retire until its record is listed and the creation outcome is settled.
    std::lock_guard<std::mutex> lock(threadsMutex_);
    threads_.push_back(thread);
    bool started = pthread_create(&thread->id_, &attributes, &ThreadEntry, thread) == 0;
    if (!started && !inherit) {
        // The system may refuse explicit scheduling; a priority never costs the thread.
        pthread_attr_setinheritsched(&attributes, PTHREAD_INHERIT_SCHED);
        started = pthread_create(&thread->id_, &attributes, &ThreadEntry, thread) == 0;
    }
    pthread_attr_destroy(&attributes);
    if (!started) {
        // The failed record was pushed last under a lock held since, so pop_back removes exactly
        // it.
        threads_.pop_back();
        DeleteRecord(thread);
        return nullptr;
    }
    return thread;
}

void* ThreadManager::ThreadEntry(void* record)
{
    auto* thread = static_cast<Thread*>(record);
    if (thread->main_ != nullptr) {
        thread->main_(thread);
    }
    if (thread->finish_ != nullptr) {
        thread->finish_(thread);
    }
    // Retire frees the record, so nothing may touch thread after it.
    Retire(thread);
    return nullptr;
}

void ThreadManager::Retire(Thread* thread)
{
    // Holding this keeps HandOverThreads from changing the owner between reading it and locking
    // its list, and keeps a dying manager's destructor from finishing meanwhile.
    std::lock_guard<std::mutex> handOver(handOverMutex);
    ThreadManager* owner = thread->GetManager();
    std::lock_guard<std::mutex> lock(owner->threadsMutex_);
    owner->threads_.erase(std::remove(owner->threads_.begin(), owner->threads_.end(), thread), owner->threads_.end());
    DeleteRecord(thread);
    // Still under the owner's list lock: a joiner that wakes may destroy the owner at once.
    owner->threadRetired_.notify_all();
}

// Only asks; the thread stops when it next polls. False for a thread not in this manager's list,
// including one already retired.
bool ThreadManager::StopThread(Thread* thread, bool lowestPriority)
{
    std::lock_guard<std::mutex> lock(threadsMutex_);
    if (!IsRunning(thread)) {
        return false;
    }
    RequestStop(*thread, lowestPriority);
    return true;
}

void ThreadManager::StopAllThreads(bool lowestPriority)
{
    {
        std::lock_guard<std::mutex> lock(threadsMutex_);
        for (Thread* thread : threads_) {
            RequestStop(*thread, lowestPriority);
        }
    }
    // Outside shutdown the call returns at once; the list lock is released before waiting because
    // retiring threads need it.
    if (shuttingDown_) {
        WaitForThreads();
        HandOverThreads();
    }
}

bool ThreadManager::WaitForThread(Thread* thread)
{
    std::unique_lock<std::mutex> lock(threadsMutex_);
    if (!IsRunning(thread)) {
        return false;
    }
    // Retire removes the record and notifies under this same lock, so the predicate sees the
    // removal; on return the record may already be freed.
    threadRetired_.wait(lock, [this, thread] { return !IsRunning(thread); });
    return true;
}

std::uint32_t ThreadManager::GetThreadCount() const
{
    std::lock_guard<std::mutex> lock(threadsMutex_);
    return static_cast<std::uint32_t>(threads_.size());
}

void ThreadManager::RequestStop(Thread& thread, bool lowestPriority)
{
    thread.stopRequested_.store(true, std::memory_order_release);
    if (lowestPriority) {
        SetPriority(thread.id_, GetPriority(ThreadPriority::Lowest));
    }
}

void ThreadManager::WaitForThreads()
{
    // Polls the count once per millisecond, at most kStopWaits times, so a thread that ignores the
    // request cannot hold the destructor forever.
    for (std::int32_t wait = 0; wait < kStopWaits && GetThreadCount() > 0; ++wait) {
        Sleep(1);
    }
}

void ThreadManager::HandOverThreads()
{
    ThreadManager& fallback = GetFallback();
    if (&fallback == this) {
        return;
    }
    std::lock_guard<std::mutex> handOver(handOverMutex);
    // Follows the stated lock order: hand-over first, then both lists together through
    // scoped_lock.
    std::scoped_lock lists(threadsMutex_, fallback.threadsMutex_);
    for (Thread* thread : threads_) {
        thread->manager_.store(&fallback, std::memory_order_release);
        fallback.threads_.push_back(thread);
    }
    threads_.clear();
}

bool ThreadManager::IsRunning(const Thread* thread) const
{
    // Callers hold threadsMutex_; the pointer is only compared, never dereferenced, so a freed
    // record reads as not running.
    return thread != nullptr && std::find(threads_.begin(), threads_.end(), thread) != threads_.end();
}

Mutex ThreadManager::CreateMutex(int type)
{
    return mutexes_.Create([type](pthread_mutex_t* mutex) {
        pthread_mutexattr_t attributes;
        if (pthread_mutexattr_init(&attributes) != 0) {
            return -1;
        }
        // type is a pthread mutex kind such as PTHREAD_MUTEX_RECURSIVE; a nonzero result makes
        // Create drop the object and return nullptr.
        int result = pthread_mutexattr_settype(&attributes, type);
        if (result == 0) {
            result = pthread_mutex_init(mutex, &attributes);
        }
        pthread_mutexattr_destroy(&attributes);
        return result;
    });
}

RWLock ThreadManager::CreateRWLock()
{
    return rwLocks_.Create([](pthread_rwlock_t* lock) { return pthread_rwlock_init(lock, nullptr); });
}

Condition ThreadManager::CreateCondition()
{
    return conditions_.Create([](pthread_cond_t* condition) {
        // Timed waits count on the monotonic clock, which no clock change moves.
        pthread_condattr_t attributes;
        pthread_condattr_init(&attributes);
        pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
        const int result = pthread_cond_init(condition, &attributes);
        pthread_condattr_destroy(&attributes);
        return result;
    });
}

bool ThreadManager::DestroyMutex(Mutex mutex)
{
    // False, keeping the mutex, when it is held or was not made by this manager.
    return mutexes_.Destroy(mutex, &ReleaseMutex);
}

bool ThreadManager::DestroyRWLock(RWLock lock)
{
    return rwLocks_.Destroy(lock, &ReleaseRWLock);
}

bool ThreadManager::DestroyCondition(Condition condition)
{
    return conditions_.Destroy(condition, &ReleaseCondition);
}

bool ThreadManager::LockMutex(Mutex mutex)
{
    return mutex != nullptr && pthread_mutex_lock(mutex) == 0;
}

bool ThreadManager::UnlockMutex(Mutex mutex)
{
    return mutex != nullptr && pthread_mutex_unlock(mutex) == 0;
}

bool ThreadManager::ReadLock(RWLock lock)
{
    return lock != nullptr && pthread_rwlock_rdlock(lock) == 0;
}

bool ThreadManager::WriteLock(RWLock lock)
{
    return lock != nullptr && pthread_rwlock_wrlock(lock) == 0;
}

bool ThreadManager::TryWriteLock(RWLock lock)
{
    return lock != nullptr && pthread_rwlock_trywrlock(lock) == 0;
}

bool ThreadManager::UnlockRWLock(RWLock lock)
{
    return lock != nullptr && pthread_rwlock_unlock(lock) == 0;
}

bool ThreadManager::Signal(Condition condition, bool all)
{
    return condition != nullptr && (all ? pthread_cond_broadcast(condition) : pthread_cond_signal(condition)) == 0;
}

bool ThreadManager::Wait(Condition condition, Mutex mutex)
{
    // The caller must hold the mutex, as pthread_cond_wait requires.
    return condition != nullptr && mutex != nullptr && pthread_cond_wait(condition, mutex) == 0;
}

bool ThreadManager::WaitFor(Condition condition, Mutex mutex, std::int32_t milliseconds)
{
    // A zero or negative timeout does not wait and returns false.
    if (condition == nullptr || mutex == nullptr || milliseconds <= 0) {
        return false;
    }
    timespec deadline{};
    // The deadline is read from CLOCK_MONOTONIC to match the clock that CreateCondition sets on
    // every condition.
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // Carries a nanosecond overflow: 900000000 ns now plus 250 ms gives 1150000000, so one second
    // is added and 150000000 remain.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    // False on timeout as well as on error.
    return pthread_cond_timedwait(condition, mutex, &deadline) == 0;
}

} // namespace PAL
