/*
 * Checks the pool allocator and the memory lock that guards it. Sizes up to 4095 are served from
 * per-size pools that grow in chunks of kElementsPerChunk blocks, larger sizes bypass the pools,
 * and freed blocks are reused most recent first. Tracked allocations report their source site
 * through a hook. The concurrency checks run four threads of allocate, fill, check and free loops,
 * once with the lock created and once after it is destroyed, and count every byte another thread
 * overwrote.
 */
#include "core/Core_Memory.h"
#include "core/Core_MemoryLock.h"
#include "core/Core_Object.h"
#include "core/Core_PoolAllocator.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using Core::PoolAllocator;

// A size that nothing else in this test program allocates.
constexpr std::uint32_t kFreshSize = 2999;
// The largest size the pool serves; one byte more is expected to open no chunk.
constexpr std::uint32_t kLargestPooled = 4095;

// Signed byte offset from one block to another, used to check how blocks are laid out inside a
// chunk.
std::ptrdiff_t Distance(void* from, void* to)
{
    return static_cast<char*>(to) - static_cast<char*>(from);
}

} // namespace

TEST(PoolAllocator, TinySizesGetPointerSizedElementsFromTheirOwnPools)
{
    PoolAllocator& pool = *PoolAllocator::Instance();
    // Sizes 0 to 3 still get pointer-sized elements, so two consecutive blocks sit sizeof(void*)
    // apart, for example 8 bytes on a 64-bit build.
    for (std::uint32_t size = 0; size < 4; ++size) {
        SCOPED_TRACE(size);
        void* first = pool.Allocate(size);
        void* second = pool.Allocate(size);
        EXPECT_EQ(Distance(first, second), static_cast<std::ptrdiff_t>(sizeof(void*)));
        EXPECT_EQ(pool.GetChunkCount(size), 1u);
        pool.Free(second, size);
        pool.Free(first, size);
    }
}

TEST(PoolAllocator, LargestPooledSizeIs4095)
{
    PoolAllocator& pool = *PoolAllocator::Instance();
    void* pooled = pool.Allocate(kLargestPooled);
    void* heap = pool.Allocate(kLargestPooled + 1);
    EXPECT_EQ(pool.GetChunkCount(kLargestPooled), 1u);
    EXPECT_EQ(pool.GetChunkCount(kLargestPooled + 1), 0u);
    // Writing all 4096 bytes checks that the oversized block really has the size asked for.
    std::memset(heap, 0xAB, kLargestPooled + 1);
    pool.Free(heap, kLargestPooled + 1);
    pool.Free(pooled, kLargestPooled);
}

TEST(PoolAllocator, GrowsByChunksOf256AndReusesTheLastFreedBlock)
{
    PoolAllocator& pool = *PoolAllocator::Instance();
    std::vector<void*> blocks;
    auto allocate = [&] {
        blocks.push_back(pool.Allocate(kFreshSize));
        return pool.GetChunkCount(kFreshSize);
    };
    // Use up whatever is free until a new chunk opens; it then serves 256 blocks.
    const std::uint32_t before = pool.GetChunkCount(kFreshSize);
    // Allocates until the chunk count rises; the block that caused the rise is the first one of
    // the new chunk.
    while (allocate() == before) {
    }
    const std::size_t chunkStart = blocks.size() - 1;
    // The chunk's remaining blocks (255 when kElementsPerChunk is 256) must all fit without
    // opening another chunk, and the block after them opens one.
    for (std::uint32_t index = 1; index < PoolAllocator::kElementsPerChunk; ++index) {
        EXPECT_EQ(allocate(), before + 1);
    }
    // Blocks in a chunk lie back to back at exactly the element size, 2999 bytes, with no padding.
    EXPECT_EQ(Distance(blocks[chunkStart], blocks[chunkStart + 1]), static_cast<std::ptrdiff_t>(kFreshSize));
    EXPECT_EQ(allocate(), before + 2);

    void* freed = blocks[chunkStart + 100];
    pool.Free(freed, kFreshSize);
    // The block freed most recently is the first one handed out again.
    EXPECT_EQ(pool.Allocate(kFreshSize), freed);
    // The reallocated block equals freed and is already in blocks, so this loop returns each block
    // exactly once.
    for (void* block : blocks) {
        pool.Free(block, kFreshSize);
    }
}

TEST(Memory, TrackedAllocationsReportTheirSite)
{
    // The lambda captures nothing, so it records into statics.
    static void* seenBlock;
    static std::uint32_t seenSize;
    static const char* seenFile;
    static int seenLine;
    Core::SetAllocationHook([](void* block, std::uint32_t size, const char* file, int line) {
        seenBlock = block;
        seenSize = size;
        seenFile = file;
        seenLine = line;
    });
    Core::SmartPointer<Core::Object> object(new (__FILE__, __LINE__) Core::Object());
    // The allocation being checked sits one line above this one.
    const int line = __LINE__ - 1;
    // The hook is cleared at once, so later allocations cannot overwrite the recorded values.
    Core::SetAllocationHook(nullptr);
    EXPECT_EQ(seenBlock, object.Get());
    EXPECT_EQ(seenSize, sizeof(Core::Object));
    EXPECT_STREQ(seenFile, __FILE__);
    EXPECT_EQ(seenLine, line);
}

TEST(MemoryLock, GuardStaysBalancedWhenTheLockIsCreatedMeanwhile)
{
    {
        // This guard is built before the lock exists and destroyed after it is created; the next
        // block checks that the lock still works after that.
        Core::MemoryLock heldBeforeCreation;
        Core::CreateMemoryLock();
    }
    {
        Core::MemoryLock held;
        EXPECT_TRUE(Core::IsMemoryLockActive());
    }
    Core::DestroyMemoryLock();
    EXPECT_FALSE(Core::IsMemoryLockActive());
}

// Several threads allocate, fill, check and free objects and pool-backed strings
// at once: any unserialised pool access corrupts a block or a free list.
// Returns the number of corrupted bytes each thread saw.
namespace {

std::vector<int> RunConcurrentPoolUse()
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<int> corrupted(kThreads, 0);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread, &corrupted] {
            // Each thread writes its own fill byte, so any byte of another value means a different
            // thread wrote into this block.
            const auto fill = static_cast<unsigned char>(thread + 1);
            for (int round = 0; round < kRounds; ++round) {
                // Sizes cycle through 8, 16, …, 512, so the threads compete for the same small
                // pools.
                const std::uint32_t size = 8 + static_cast<std::uint32_t>(round % 64) * 8;
                auto* block = static_cast<unsigned char*>(Core::Allocate(size));
                std::memset(block, fill, size);
                // The string adds allocations of its own beside the raw block, of 40 to 139
                // characters plus the tail.
                Core::String text(std::string(40 + round % 100, static_cast<char>('a' + thread)));
                text += "tail";
                for (std::uint32_t index = 0; index < size; ++index) {
                    corrupted[thread] += block[index] != fill ? 1 : 0;
                }
                // Only the first character is checked; it must still be this thread's letter.
                corrupted[thread] += text.At(0) != static_cast<char>('a' + thread) ? 1 : 0;
                Core::Free(block, size);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return corrupted;
}

} // namespace

TEST(MemoryLock, SerialisesConcurrentPoolUse)
{
    // The lock exists only for this run and is destroyed before the result is checked.
    Core::CreateMemoryLock();
    const std::vector<int> corrupted = RunConcurrentPoolUse();
    Core::DestroyMemoryLock();
    EXPECT_EQ(corrupted, std::vector<int>(corrupted.size(), 0));
}

// Threads can outlive the Core (the fallback manager adopts them): their pool use
// must stay serialised after the Core has shut down.
TEST(MemoryLock, SerialisesConcurrentPoolUseOutsideTheCore)
{
    // Precondition: no lock is active, so this run covers pool use without the Core's lock.
    ASSERT_FALSE(Core::IsMemoryLockActive());
    const std::vector<int> corrupted = RunConcurrentPoolUse();
    EXPECT_EQ(corrupted, std::vector<int>(corrupted.size(), 0));
}
