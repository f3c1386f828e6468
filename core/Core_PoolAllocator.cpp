/*
 * Hands out small blocks from per-size free lists and sends larger ones straight to the runtime
 * heap. Instance creates the allocator once and registers an exit handler that destroys it.
 * Allocate looks up the pool for the exact size, creating it on first use, and calls Grow to add a
 * chunk whenever that pool's free list is empty. Free pushes a block back onto the head of its
 * size's list. Chunks are returned to the heap only by the destructor at exit.
 */
#include "core/Core_PoolAllocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Core {

struct PoolAllocator::Chunk {
    unsigned char* memory;
    Chunk* next;
};

struct PoolAllocator::Pool {
    Chunk* chunks;
    void* freeList;
    std::uint32_t elementSize;
    std::uint32_t elementsPerChunk;
    std::uint32_t chunkCount;
};

namespace {

// Holds the allocator until ReleaseAtExit swaps in null, so Instance answers null after exit.
std::atomic<PoolAllocator*> liveInstance{nullptr};

// Free elements are linked through their first bytes. Elements of odd sizes are
// not pointer-aligned, so the link is copied rather than dereferenced.
void* NextFree(void* element)
{
    void* next = nullptr;
    std::memcpy(&next, element, sizeof(next));
    return next;
}

void SetNextFree(void* element, void* next)
{
    std::memcpy(element, &next, sizeof(next));
}

} // namespace

PoolAllocator* PoolAllocator::Instance()
{
    // The static initialiser runs once; the allocator lives in malloc'd memory and is torn down
    // only through the atexit handler, never by a static destructor.
    static const bool created = [] {
        liveInstance.store(new (std::malloc(sizeof(PoolAllocator))) PoolAllocator());
        std::atexit(&PoolAllocator::ReleaseAtExit);
        return true;
    }();
    (void)created;
    return liveInstance.load(std::memory_order_acquire);
}

void PoolAllocator::ReleaseAtExit()
{
    // The exchange makes the release happen once even if the handler is reached again.
    PoolAllocator* instance = liveInstance.exchange(nullptr);
    if (instance != nullptr) {
        instance->~PoolAllocator();
        std::free(instance);
    }
}

PoolAllocator::~PoolAllocator()
{
    // Null slots are sizes that were never requested.
    for (Pool* pool : pools_) {
        if (pool == nullptr) {
            continue;
        }
        for (Chunk* chunk = pool->chunks; chunk != nullptr;) {
            Chunk* older = chunk->next;
            std::free(chunk->memory);
            std::free(chunk);
            chunk = older;
        }
        std::free(pool);
    }
}

void* PoolAllocator::Allocate(std::uint32_t size)
{
    // Requests of 4096 bytes or more never touch the pools, and Free must get the same size so it
    // routes them back to the heap.
    if (size >= kSizeClassCount) {
        return std::malloc(size);
    }
    Pool* pool = FindOrCreatePool(size);
    // Null comes back when either the pool record or a new chunk cannot be had from the heap.
    if (pool == nullptr || (pool->freeList == nullptr && !Grow(*pool))) {
        return nullptr;
    }
    // The list is last-in first-out: the most recently freed block is handed out first.
    void* block = pool->freeList;
    pool->freeList = NextFree(block);
    return block;
}

void PoolAllocator::Free(void* block, std::uint32_t size)
{
    if (block == nullptr) {
        return;
    }
    if (size >= kSizeClassCount) {
        std::free(block);
        return;
    }
    Pool* pool = pools_[size];
    if (pool == nullptr) {
        return; // not a block of this pool: leave it rather than corrupt a free list
    }
    SetNextFree(block, pool->freeList);
    pool->freeList = block;
}

std::uint32_t PoolAllocator::GetChunkCount(std::uint32_t size) const
{
    return size < kSizeClassCount && pools_[size] != nullptr ? pools_[size]->chunkCount : 0;
}

PoolAllocator::Pool* PoolAllocator::FindOrCreatePool(std::uint32_t size)
{
    if (pools_[size] == nullptr) {
        auto* pool = static_cast<Pool*>(std::malloc(sizeof(Pool)));
        if (pool == nullptr) {
            return nullptr;
        }
        // With 8-byte pointers, a request of 3 bytes gets 8-byte elements, but it is still filed
        // under slot 3.
        const std::uint32_t elementSize = size < kMinimumElementSize ? kMinimumElementSize : size;
        *pool = Pool{nullptr, nullptr, elementSize, kElementsPerChunk, 0};
        pools_[size] = pool;
    }
    return pools_[size];
}

// Adds a chunk and threads its elements into the free list in address order.
bool PoolAllocator::Grow(Pool& pool)
{
    auto* chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk)));
    // For example, a 100-byte pool takes 100 × 256 = 25600 bytes per chunk.
    auto* memory = static_cast<unsigned char*>(std::malloc(std::size_t{pool.elementSize} * pool.elementsPerChunk));
    if (chunk == nullptr || memory == nullptr) {
        std::free(chunk);
        std::free(memory);
        return false;
    }
    *chunk = Chunk{memory, pool.chunks};
    pool.chunks = chunk;
    ++pool.chunkCount;
    void* next = pool.freeList;
    // Linking from the last element down leaves element 0 at the head: with offsets 0, 8 and 16
    // the list runs 0, 8, 16, then the old free list.
    for (std::uint32_t index = pool.elementsPerChunk; index-- > 0;) {
        unsigned char* element = memory + std::size_t{index} * pool.elementSize;
        SetNextFree(element, next);
        next = element;
    }
    pool.freeList = next;
    return true;
}

} // namespace Core
