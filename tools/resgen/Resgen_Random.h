#pragma once

#include <cstdint>

namespace Resgen {

// The generator's own random numbers (PCG32): the same seed gives the same
// sequence on every machine and library, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) { state_ = seed * 6364136223846793005ULL + 1442695040888963407ULL; }

    std::uint32_t Next()
    {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    // Uniform in [low, high).
    double Uniform(double low, double high) { return low + (high - low) * (Next() / 4294967296.0); }

private:
    std::uint64_t state_;
};

} // namespace Resgen
