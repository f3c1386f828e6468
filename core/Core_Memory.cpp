#include "core/Core_Memory.h"

#include <cstdlib>
#include <new>

// Placeholder until the pool allocator and the memory lock land: plain heap blocks.
namespace Core {

void* Allocate(std::uint32_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* AllocateTracked(std::uint32_t size, const char*, int)
{
    return Allocate(size);
}

void Free(void* block, std::uint32_t)
{
    std::free(block);
}

void FreeTracked(void* block, const char*, int)
{
    std::free(block);
}

} // namespace Core
