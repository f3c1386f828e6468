/*
 * Counts heap allocations: the replacement global operator new bumps a relaxed atomic counter
 * before each malloc, both delete forms free the block, and GetAllocationCount reads the running
 * total.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocationCount{0};

} // namespace

void* operator new(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // A zero-size request asks for one byte, so it still gets its own block.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace BenchSupport {

std::size_t GetAllocationCount()
{
    return allocationCount.load(std::memory_order_relaxed);
}

void CountAllocation()
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
}

} // namespace BenchSupport
