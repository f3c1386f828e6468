#pragma once

// Heap allocations of a benchmark program: linking bench_allocation_counter replaces the
// global operator new with one that counts every call.

#include <cstddef>

namespace BenchSupport {

// Allocations counted since the program started.
std::size_t GetAllocationCount();
// Counts one allocation made past the global operator new (an engine hook calls it for
// the pool's tracked allocations, say).
void CountAllocation();

} // namespace BenchSupport
