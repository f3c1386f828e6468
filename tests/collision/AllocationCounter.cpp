/*
 * Replaces the global operator new and delete so every allocation through them adds one to an
 * atomic counter, which AllocationCount reads. Blocks come from malloc and go back to free, so
 * each delete form only accepts memory from these operators.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};

void* CountedAllocate(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-size request allocates 1 byte so that each successful new still returns a distinct
    // pointer.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
} // namespace

namespace CollisionTests {
std::size_t AllocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}
} // namespace CollisionTests

void* operator new(std::size_t size)
{
    return CountedAllocate(size);
}

void* operator new[](std::size_t size)
{
    return CountedAllocate(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
