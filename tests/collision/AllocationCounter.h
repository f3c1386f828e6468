#pragma once

#include <cstddef>

namespace CollisionTests {

// Heap allocations made through the global operator new since the program started.
std::size_t AllocationCount();

} // namespace CollisionTests
