/*
 * Appends little-endian integers, float bit patterns and four-character tags to a byte vector, one
 * byte at a time so the host's byte order never matters.
 */
#pragma once

#include "tools/resgen/Resgen_Output.h"

#include <cstdint>
#include <cstring>

namespace Resgen {

// Little-endian fields of fixed width, whatever the host.
inline void AppendUnsigned(Bytes& bytes, std::uint32_t value, int width)
{
    // Low byte first; width must stay between 1 and 4, as a uint32 shift of 32 or more is
    // undefined.
    for (int i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline void AppendInt16(Bytes& bytes, std::int32_t value)
{
    // Negative values keep their two's-complement low bytes: -2 gives FE FF.
    AppendUnsigned(bytes, static_cast<std::uint32_t>(value), 2);
}

inline void AppendInt32(Bytes& bytes, std::int32_t value)
{
    AppendUnsigned(bytes, static_cast<std::uint32_t>(value), 4);
}

inline void AppendFloat(Bytes& bytes, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    AppendUnsigned(bytes, bits, 4);
}

inline void AppendTag(Bytes& bytes, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

} // namespace Resgen
