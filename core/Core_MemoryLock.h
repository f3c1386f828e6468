#pragma once

namespace Core {

// The global memory mutex: one non-recursive mutex around every pool allocation
// and release. The mutex itself is constant-initialised, so it can be taken from
// static initialisation to process exit: a worker thread that finishes after the
// Core has shut down (one adopted by the fallback thread manager, say) still
// serialises with the main thread. The Core initializer marks the span in which
// the Core is up, on the main thread.
void CreateMemoryLock();
// Waits for the current holder, then marks the Core as shut down.
void DestroyMemoryLock();
bool IsMemoryLockActive();

// Scope guard: holds the global memory mutex.
class MemoryLock {
public:
    MemoryLock();
    ~MemoryLock();
    MemoryLock(const MemoryLock&) = delete;
    MemoryLock& operator=(const MemoryLock&) = delete;
};

} // namespace Core
