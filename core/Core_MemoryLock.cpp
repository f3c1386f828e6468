#include "core/Core_MemoryLock.h"

#include <atomic>
#include <mutex>

namespace Core {

namespace {

// Constant-initialised with a trivial destructor, so it is usable during static
// initialisation and after the Core has shut down.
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

MemoryLock::MemoryLock()
{
    memoryMutex.lock();
}

MemoryLock::~MemoryLock()
{
    memoryMutex.unlock();
}

} // namespace Core
