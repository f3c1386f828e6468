#pragma once

#include <cstdint>

namespace Renderer {

// Exactly one of the 32 bits is set.
bool IsPowerOfTwo(std::int32_t n);
// The power of two above the highest set bit; 1 for 0, 0x80000000 when bit 31 is the highest.
std::int32_t NextPowerOfTwo(std::int32_t n);
// The highest set bit when n has others, the bit below it when n is a power of two; 1 for 0 and 1.
std::int32_t PreviousPowerOfTwo(std::int32_t n);
// n when it is a power of two, else the nearer neighbour, a tie going up; 1 for 0.
std::int32_t NearestPowerOfTwo(std::int32_t n);

} // namespace Renderer
