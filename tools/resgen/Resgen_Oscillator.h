#pragma once

#include <cmath>

namespace Resgen {

// A phase accumulator: one call per sample advances it by the frequency given.
class Oscillator {
public:
    double Sine(double frequency) { return std::sin(2 * M_PI * Advance(frequency)); }
    double Triangle(double frequency) { return 1 - 4 * std::fabs(Advance(frequency) - 0.5); }
    // Band-limited with a polynomial correction at the jump, so high notes do not alias.
    double Saw(double frequency);
    double Square(double frequency);

private:
    double Advance(double frequency);
    double phase_ = 0;
    double step_ = 0;
};

} // namespace Resgen
