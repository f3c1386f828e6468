#pragma once

#include "core/Core_Memory.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace Core {

// Standard allocator for the engine's strings and containers: element count times
// element size from the pool allocator, under the memory lock like every other
// pool request (the sound and network threads allocate too).
template <class T>
class ContainerAllocator {
public:
    using value_type = T;

    ContainerAllocator() noexcept = default;
    template <class U>
    ContainerAllocator(const ContainerAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::numeric_limits<std::uint32_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(Allocate(static_cast<std::uint32_t>(count * sizeof(T))));
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        Free(block, static_cast<std::uint32_t>(count * sizeof(T)));
    }

    template <class U>
    bool operator==(const ContainerAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace Core
