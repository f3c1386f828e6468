/*
 * Produces band-limited saw and square samples from a phase accumulator. Advance returns the
 * current phase and stores the step, and the polynomial correction needs that step to smooth each
 * jump over the samples on either side of it.
 */
#include "tools/resgen/Resgen_Oscillator.h"

#include "tools/resgen/Resgen_Synth.h"

#include <cmath>

namespace Resgen {
namespace {

// The polynomial correction of a saw's jump, t being the phase and dt its step.
double PolyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

double Oscillator::Advance(double frequency)
{
    // The phase from before the step is returned, so the first sample starts at phase 0.
    const double phase = phase_;
    step_ = frequency / kSampleRate;
    phase_ += step_;
    // floor keeps the phase in [0, 1) even when one step passes a whole cycle or the frequency is
    // negative.
    phase_ -= std::floor(phase_);
    return phase;
}

double Oscillator::Saw(double frequency)
{
    const double phase = Advance(frequency);
    return 2 * phase - 1 - PolyBlep(phase, step_);
}

double Oscillator::Square(double frequency)
{
    const double phase = Advance(frequency);
    double value = phase < 0.5 ? 1.0 : -1.0;
    value += PolyBlep(phase, step_);
    value -= PolyBlep(std::fmod(phase + 0.5, 1.0), step_);
    return value;
}

} // namespace Resgen
