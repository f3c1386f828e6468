#pragma once

#include <bit>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <limits>

namespace FuzzSupport {

// Reads the values of an operation sequence from the fuzzer's bytes, front to back.
// Past the end every value is 0, so any input is a valid, finite sequence.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return position_ >= size_; }

    std::uint8_t Byte() { return AtEnd() ? 0 : data_[position_++]; }

    bool Bool() { return (Byte() & 1) != 0; }

    std::uint32_t Uint32()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            value |= static_cast<std::uint32_t>(Byte()) << shift;
        }
        return value;
    }

    std::int32_t Int32() { return static_cast<std::int32_t>(Uint32()); }

    // A small count or index (0..255) most of the time, any int32 otherwise.
    std::int32_t Index()
    {
        const std::uint8_t kind = Byte();
        return kind < 240 ? static_cast<std::int32_t>(Byte()) : Int32();
    }

    // A value that matters to geometry: often a hostile one (NaN, infinities, the
    // extremes, the smallest subnormal, zero), often a small whole or fractional
    // number, else any bits.
    float Float()
    {
        static constexpr float kHostile[] = {std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity(),
                                             std::numeric_limits<float>::max(),
                                             -std::numeric_limits<float>::max(),
                                             std::numeric_limits<float>::denorm_min(),
                                             0.0f,
                                             -0.0f,
                                             1e30f,
                                             -1e30f};
        const std::uint8_t kind = Byte();
        if (kind < 32) {
            return kHostile[kind % std::size(kHostile)];
        }
        if (kind < 160) {
            return static_cast<float>(static_cast<std::int8_t>(Byte()));
        }
        if (kind < 224) {
            return static_cast<float>(static_cast<std::int16_t>(Byte() | Byte() << 8)) / 64.0f;
        }
        return std::bit_cast<float>(Uint32());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace FuzzSupport
