#include "core/Core_Memory.h"

#include "core/Core_MemoryLock.h"
#include "core/Core_PoolAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace Core {

namespace {

class BadAllocation : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

std::atomic<AllocationHook> allocationHook{nullptr};

// After the pool's exit handler has run, late allocations fall back to the heap
// and late releases are dropped: their memory went with the pool.
void* AllocateUnderLock(std::uint32_t size)
{
    MemoryLock lock;
    PoolAllocator* pool = PoolAllocator::Instance();
    return pool != nullptr ? pool->Allocate(size) : std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* Allocate(std::uint32_t size)
{
    void* block = AllocateUnderLock(size);
    if (block == nullptr) {
        throw BadAllocation();
    }
    return block;
}

void* AllocateTracked(std::uint32_t size, const char* sourceFile, int line)
{
    void* block = Allocate(size);
    if (AllocationHook hook = allocationHook.load(std::memory_order_acquire)) {
        hook(block, size, sourceFile, line);
    }
    return block;
}

void Free(void* block, std::uint32_t size)
{
    if (block == nullptr) {
        return;
    }
    MemoryLock lock;
    if (PoolAllocator* pool = PoolAllocator::Instance()) {
        pool->Free(block, size);
    }
}

void FreeTracked(void*, const char*, int)
{
    MemoryLock lock;
}

void SetAllocationHook(AllocationHook hook)
{
    allocationHook.store(hook, std::memory_order_release);
}

} // namespace Core
