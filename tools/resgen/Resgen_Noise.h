#pragma once

#include "tools/resgen/Resgen_Random.h"

#include <cstdint>

namespace Resgen {

// White noise from the generator's own seeded random numbers.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : random_(seed) {}
    double Next() { return random_.Uniform(-1.0, 1.0); }

private:
    Random random_;
};

} // namespace Resgen
