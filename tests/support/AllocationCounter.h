#pragma once

#include <cstddef>

namespace TestSupport {

// Heap allocations the calling thread made through the global operator new since it
// started (a test binary that links this file counts every one of them). Other
// threads' allocations, such as a graphics driver's workers, are not in the figure.
std::size_t AllocationCount();

// Counts the pool's tracked allocations of the calling thread while it lives (it
// installs the pool's allocation hook and removes it again).
class TrackedAllocationCounter {
public:
    TrackedAllocationCounter();
    ~TrackedAllocationCounter();
    TrackedAllocationCounter(const TrackedAllocationCounter&) = delete;
    TrackedAllocationCounter& operator=(const TrackedAllocationCounter&) = delete;

    std::size_t GetCount() const;
};

} // namespace TestSupport
