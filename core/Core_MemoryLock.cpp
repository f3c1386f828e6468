#include "core/Core_MemoryLock.h"

#include <atomic>
#include <mutex>

namespace Core {

namespace {

// Constant-initialised and never destroyed in practice, so it is usable during
// static initialisation and after the Core has shut down.
std::mutex memoryMutex;
std::atomic<bool> memoryLockActive{false};

} // namespace

void CreateMemoryLock()
{
    memoryLockActive.store(true, std::memory_order_release);
}

void DestroyMemoryLock()
{
    std::lock_guard<std::mutex> holder(memoryMutex);
    memoryLockActive.store(false, std::memory_order_release);
}

bool IsMemoryLockActive()
{
    return memoryLockActive.load(std::memory_order_acquire);
}

MemoryLock::MemoryLock() : locked_(IsMemoryLockActive())
{
    if (locked_) {
        memoryMutex.lock();
    }
}

MemoryLock::~MemoryLock()
{
    if (locked_) {
        memoryMutex.unlock();
    }
}

} // namespace Core
