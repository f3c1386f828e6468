#pragma once

#include "pal/PAL_ThreadManager.h"

namespace Network {

// Holds a mutex, or a read-write lock for reading or writing, until the end of
// the scope. IsHeld tells whether taking it succeeded (a null handle never is).
class ScopedLock {
public:
    enum class Access { kRead, kWrite };

    explicit ScopedLock(PAL::Mutex mutex) : mutex_(mutex), held_(PAL::ThreadManager::LockMutex(mutex)) {}
    ScopedLock(PAL::RWLock lock, Access access)
        : lock_(lock), held_(access == Access::kWrite ? PAL::ThreadManager::WriteLock(lock)
                                                      : PAL::ThreadManager::ReadLock(lock))
    {
    }
    ~ScopedLock() { Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    bool IsHeld() const { return held_; }
    // Releases early; the destructor then does nothing.
    void Unlock()
    {
        if (held_) {
            if (mutex_ != nullptr) {
                PAL::ThreadManager::UnlockMutex(mutex_);
            } else {
                PAL::ThreadManager::UnlockRWLock(lock_);
            }
            held_ = false;
        }
    }

private:
    PAL::Mutex mutex_ = nullptr;
    PAL::RWLock lock_ = nullptr;
    bool held_ = false;
};

} // namespace Network
