#pragma once

#include <cstddef>
#include <cstdint>

namespace Core {

// Object allocation under the global memory lock, from the pool allocator.
// Throws std::bad_alloc when memory runs out.
void* Allocate(std::uint32_t size);
// As Allocate, and hands the allocation site to the tracking hook.
void* AllocateTracked(std::uint32_t size, const char* sourceFile, int line);
// Returns a block to the pool; size must be the size it was allocated with. Null is ignored.
void Free(void* block, std::uint32_t size);
// The release for a tracked allocation whose constructor threw.
void FreeTracked(void* block, const char* sourceFile, int line);

} // namespace Core
