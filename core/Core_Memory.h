#pragma once

#include <cstddef>
#include <cstdint>

namespace Core {

// Object allocation under the global memory lock, from the pool allocator; in a
// build with the pool off (QUIVALA_POOL=OFF), one heap block per allocation.
// Throws std::bad_alloc ("bad allocation") when memory runs out.
void* Allocate(std::uint32_t size);
// As Allocate, and hands the allocation site to the tracking hook.
void* AllocateTracked(std::uint32_t size, const char* sourceFile, int line);
// Returns a block to the pool; size must be the size it was allocated with. Null is ignored.
void Free(void* block, std::uint32_t size);
// The release for a tracked allocation whose constructor threw. It carries no
// size, so the block is not returned to the pool (a heap block is freed).
void FreeTracked(void* block, const char* sourceFile, int line);

// Receives every tracked allocation (block, size, source file, line), outside the
// memory lock. None is installed by default; null removes the current one.
using AllocationHook = void (*)(void* block, std::uint32_t size, const char* sourceFile, int line);
void SetAllocationHook(AllocationHook hook);

} // namespace Core
