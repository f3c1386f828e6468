#pragma once

#include <cstdint>

namespace Core {

// Process-wide small-object pool: one free list per exact block size. Blocks of
// 0 to 4095 bytes come from chunks of 256 elements that are kept until the
// process exits; 4096 bytes and more come straight from the runtime heap.
// The pool takes no lock of its own: callers serialise through the memory lock.
class PoolAllocator {
public:
    static constexpr std::uint32_t kSizeClassCount = 4096;
    static constexpr std::uint32_t kElementsPerChunk = 256;
    // A free element holds the link to the next one, so no element is smaller than a pointer.
    static constexpr std::uint32_t kMinimumElementSize = sizeof(void*);

    // The allocator, created on first call; null once the exit handler has released it.
    static PoolAllocator* Instance();

    // A block of at least size bytes, or null when the heap refuses.
    void* Allocate(std::uint32_t size);
    // Takes back a block; size must be the size it was allocated with. Null is ignored.
    void Free(void* block, std::uint32_t size);

    // Number of chunks the pool of this size has grown (0 for heap sizes and untouched pools).
    std::uint32_t GetChunkCount(std::uint32_t size) const;

    PoolAllocator(const PoolAllocator&) = delete;
    PoolAllocator& operator=(const PoolAllocator&) = delete;

private:
    struct Chunk;
    struct Pool;

    PoolAllocator() = default;
    ~PoolAllocator();
    static void ReleaseAtExit();

    Pool* FindOrCreatePool(std::uint32_t size);
    static bool Grow(Pool& pool);

    Pool* pools_[kSizeClassCount] = {};
};

} // namespace Core
