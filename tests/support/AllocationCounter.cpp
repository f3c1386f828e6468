/*
 * Replaces every global operator new and delete form with malloc and free, so each heap allocation
 * on a thread bumps that thread's count. While a TrackedAllocationCounter lives, it also counts
 * allocations reported through the core allocation hook. Both counters are thread_local, so other
 * threads' work never enters either figure.
 */
#include "tests/support/AllocationCounter.h"

#include "core/Core_Memory.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t allocations = 0;
thread_local std::size_t trackedAllocations = 0;

void* CountedAllocate(std::size_t size)
{
    ++allocations;
    // A zero-byte request still asks malloc for one byte, so success is a distinct non-null block
    // and null can only mean failure.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void CountTracked(void*, std::uint32_t, const char*, int)
{
    ++trackedAllocations;
}

} // namespace

namespace TestSupport {

std::size_t AllocationCount()
{
    return allocations;
}

TrackedAllocationCounter::TrackedAllocationCounter()
{
    // The count is reset before the hook goes in, so it covers only this object's lifetime.
    trackedAllocations = 0;
    Core::SetAllocationHook(&CountTracked);
}

TrackedAllocationCounter::~TrackedAllocationCounter()
{
    Core::SetAllocationHook(nullptr);
}

std::size_t TrackedAllocationCounter::GetCount() const
{
    return trackedAllocations;
}

} // namespace TestSupport

void* operator new(std::size_t size)
{
    return CountedAllocate(size);
}

void* operator new[](std::size_t size)
{
    return CountedAllocate(size);
}

// The non-throwing forms too, so that every block the replaced deletes free came from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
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
