#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

// Unsigned integers stored in outside bytes (files, resources), read at an offset of a
// span of bytes. The caller checks first that the value lies inside the span; reading
// past its end is a mistake of ours, which the assertion catches.
namespace Core {

// Least significant byte first, as in WAV, ICO and BMP files and in our own streams.
template <std::unsigned_integral Unsigned>
constexpr Unsigned ReadLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
{
    assert(offset <= bytes.size() && bytes.size() - offset >= sizeof(Unsigned));
    Unsigned value = 0;
    for (std::size_t index = 0; index < sizeof(Unsigned); ++index) {
        value |= static_cast<Unsigned>(static_cast<Unsigned>(bytes[offset + index]) << (8 * index));
    }
    return value;
}

// Most significant byte first, as in PNG files.
template <std::unsigned_integral Unsigned>
constexpr Unsigned ReadBigEndian(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
{
    assert(offset <= bytes.size() && bytes.size() - offset >= sizeof(Unsigned));
    Unsigned value = 0;
    for (std::size_t index = 0; index < sizeof(Unsigned); ++index) {
        value = static_cast<Unsigned>(value << 8 | bytes[offset + index]);
    }
    return value;
}

} // namespace Core
