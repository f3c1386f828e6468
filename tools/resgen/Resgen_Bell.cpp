#include "tools/resgen/Resgen_Bell.h"

#include "tools/resgen/Resgen_Synth.h"

#include <cmath>

namespace Resgen {

double Bell::Sample(double t)
{
    const double index = index_ * std::exp(-t / (decay_ * 0.35));
    const double modulation = modulator_.Sine(frequency_ * ratio_) * index;
    // Phase modulation: the modulator bends the carrier's frequency by its slope.
    return std::sin(2 * M_PI * (t * frequency_) + modulation) * std::exp(-t / decay_);
}

} // namespace Resgen
