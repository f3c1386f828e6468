/*
 * A two-pole filter whose two integrator states carry over between samples.
 */
#pragma once

namespace Resgen {

// A state-variable filter (topology-preserving form): stable under fast sweeps.
class Filter {
public:
    struct Outputs {
        double low, band, high;
    };
    // Each call advances the state, so take several outputs of one sample from a single Process
    // call; LowPass then HighPass would filter it twice.
    Outputs Process(double input, double cutoff, double resonance);
    double LowPass(double input, double cutoff, double resonance = 0.7) { return Process(input, cutoff, resonance).low; }
    double BandPass(double input, double cutoff, double resonance = 0.7) { return Process(input, cutoff, resonance).band; }
    double HighPass(double input, double cutoff, double resonance = 0.7) { return Process(input, cutoff, resonance).high; }

private:
    double low_ = 0;
    double band_ = 0;
};

} // namespace Resgen
