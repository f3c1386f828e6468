/*
 * Power-of-two rounding done on the 32-bit pattern of an int32, so negative inputs behave as large
 * unsigned values.
 */
#include "renderer/Renderer_PowerOfTwo.h"

#include <bit>

namespace Renderer {

namespace {

std::uint32_t Bits(std::int32_t n)
{
    // Reinterprets the bits: -1 becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(n);
}

std::int32_t FromBits(std::uint32_t bits)
{
    return static_cast<std::int32_t>(bits);
}

// Index of the highest set bit; 0 for 0.
int HighestBit(std::int32_t n)
{
    // bit_width(40) is 6, so 40 gives bit 5.
    return n == 0 ? 0 : std::bit_width(Bits(n)) - 1;
}

} // namespace

bool IsPowerOfTwo(std::int32_t n)
{
    return std::has_single_bit(Bits(n));
}

std::int32_t NextPowerOfTwo(std::int32_t n)
{
    if (n == 0) {
        return 1;
    }
    const int highest = HighestBit(n);
    // Bit 31 has no bit above it and 1u << 32 is undefined, so the result is capped at 0x80000000,
    // which reads back as a negative int32. Example: 40 gives 64.
    return FromBits(highest == 31 ? 0x80000000u : 1u << (highest + 1));
}

std::int32_t PreviousPowerOfTwo(std::int32_t n)
{
    const int highest = HighestBit(n);
    // A highest bit of 0 covers both 0 and 1.
    if (highest == 0) {
        return 1;
    }
    // Example: 40 gives 32, and 32 gives 16.
    return FromBits(IsPowerOfTwo(n) ? 1u << (highest - 1) : 1u << highest);
}

std::int32_t NearestPowerOfTwo(std::int32_t n)
{
    if (IsPowerOfTwo(n)) {
        return n;
    }
    if (n == 0) {
        return 1;
    }
    const std::int64_t lower = PreviousPowerOfTwo(n);
    // The work is in int64, so an upper of 0x80000000 keeps its unsigned value in the distances.
    const std::int64_t upper = Bits(NextPowerOfTwo(n));
    const std::int64_t value = Bits(n);
    // Example: 40 is 8 above 32 and 24 below 64, giving 32; 48 is 16 from each, and the tie goes
    // to 64.
    return value - lower < upper - value ? FromBits(static_cast<std::uint32_t>(lower))
                                         : FromBits(static_cast<std::uint32_t>(upper));
}

} // namespace Renderer
