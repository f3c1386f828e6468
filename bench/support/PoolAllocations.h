#pragma once

// Engine allocations a benchmark counts beside the global operator new: the pool's new
// chunks and the tracked objects too large for the pool.

#include "bench/support/AllocationCounter.h"
#include "core/Core_PoolAllocator.h"

#include <cstdint>

namespace BenchSupport {

// The pool's chunks of every size class.
inline std::uint64_t PoolChunks()
{
    const Core::PoolAllocator* pool = Core::PoolAllocator::Instance();
    std::uint64_t chunks = 0;
    for (std::uint32_t size = 0; pool != nullptr && size < Core::PoolAllocator::kSizeClassCount; ++size) {
        chunks += pool->GetChunkCount(size);
    }
    return chunks;
}

// An allocation hook (Core::SetAllocationHook): tracked objects of 4096 bytes and more
// bypass the pool for the runtime heap, so each counts as one allocation.
inline void CountLargeTrackedAllocation(void*, std::uint32_t size, const char*, int)
{
    if (size >= Core::PoolAllocator::kSizeClassCount) {
        CountAllocation();
    }
}

} // namespace BenchSupport
