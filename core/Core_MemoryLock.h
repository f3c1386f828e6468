#pragma once

namespace Core {

// The global memory mutex: one non-recursive mutex around every pool allocation
// and release. It exists from CreateMemoryLock until DestroyMemoryLock; outside
// that span (static initialisation, after shutdown) locking does nothing.
// The Core initializer creates and destroys it on the main thread.
void CreateMemoryLock();
// Waits for the current holder, then turns the lock off.
void DestroyMemoryLock();
bool IsMemoryLockActive();

// Scope guard: holds the global memory mutex while the lock exists. It remembers
// whether it locked, so a lock created or destroyed meanwhile never unbalances it.
class MemoryLock {
public:
    MemoryLock();
    ~MemoryLock();
    MemoryLock(const MemoryLock&) = delete;
    MemoryLock& operator=(const MemoryLock&) = delete;

private:
    bool locked_;
};

} // namespace Core
