#pragma once

// Writes operation sequences in the encoding FuzzInput reads, for the seeds of the
// operation targets.

#include "fuzz/support/FuzzSeeds.h"

#include <cstdint>
#include <initializer_list>

namespace FuzzSeeds {

class OperationBytes {
public:
    OperationBytes& Byte(std::uint8_t value)
    {
        bytes_.push_back(value);
        return *this;
    }
    // A whole number from -128 to 127.
    OperationBytes& Whole(std::int8_t value) { return Byte(64).Byte(static_cast<std::uint8_t>(value)); }
    OperationBytes& Wholes(std::initializer_list<std::int8_t> values)
    {
        for (std::int8_t value : values) {
            Whole(value);
        }
        return *this;
    }
    // A multiple of 1/64 from -512 to 512.
    OperationBytes& Fraction(std::int16_t sixtyFourths)
    {
        const auto bits = static_cast<std::uint16_t>(sixtyFourths);
        return Byte(160).Byte(static_cast<std::uint8_t>(bits)).Byte(static_cast<std::uint8_t>(bits >> 8));
    }
    OperationBytes& Index(std::uint8_t value) { return Byte(0).Byte(value); }
    OperationBytes& Int32(std::int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        }
        return *this;
    }

    const Bytes& Get() const { return bytes_; }

private:
    Bytes bytes_;
};

} // namespace FuzzSeeds
