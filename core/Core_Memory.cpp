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

// A build with the pool off (QUIVALA_POOL=OFF) gives every block a heap block of its
// own, so that AddressSanitizer sees a use after free or an overrun of an engine object.
#ifdef QUIVALA_POOL_OFF
constexpr bool kPoolOn = false;
#else
constexpr bool kPoolOn = true;
#endif

PoolAllocator* Pool()
{
    return kPoolOn ? PoolAllocator::Instance() : nullptr;
}

// After the pool's exit handler has run, late allocations fall back to the heap
// and late releases are dropped: their memory went with the pool.
void* AllocateUnderLock(std::uint32_t size)
{
    MemoryLock lock;
    PoolAllocator* pool = Pool();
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
    if (!kPoolOn) {
        std::free(block);
        return;
    }
    MemoryLock lock;
    if (PoolAllocator* pool = PoolAllocator::Instance()) {
        pool->Free(block, size);
    }
}

void FreeTracked(void* block, const char*, int)
{
    if (!kPoolOn) {
        std::free(block);
        return;
    }
    MemoryLock lock;
}

void SetAllocationHook(AllocationHook hook)
{
    allocationHook.store(hook, std::memory_order_release);
}

} // namespace Core
