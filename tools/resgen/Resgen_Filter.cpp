/*
 * Runs one sample through the filter, with cutoff and resonance free to change each sample.
 */
#include "tools/resgen/Resgen_Filter.h"

#include "tools/resgen/Resgen_Synth.h"

#include <algorithm>
#include <cmath>

namespace Resgen {

Filter::Outputs Filter::Process(double input, double cutoff, double resonance)
{
    // Near half the sample rate tan would blow up; the clamp keeps g finite.
    cutoff = std::clamp(cutoff, 10.0, kSampleRate * 0.45);
    // At a quarter of the sample rate g = tan(pi/4) = 1.
    const double g = std::tan(M_PI * cutoff / kSampleRate);
    const double k = 1.0 / std::max(resonance, 0.5);
    const double high = (input - (k + g) * band_ - low_) / (1 + g * (g + k));
    const double band = g * high + band_;
    const double low = g * band + low_;
    band_ = g * high + band;
    low_ = g * band + low;
    return {low, band, high};
}

} // namespace Resgen
