#pragma once

#include "tools/resgen/Resgen_Oscillator.h"

namespace Resgen {

// A two-operator FM bell: a sine carrier whose phase a second sine modulates, the
// modulation index fading faster than the tone so the strike is bright and the
// ring pure.
class Bell {
public:
    Bell(double frequency, double ratio, double index, double decay)
        : frequency_(frequency), ratio_(ratio), index_(index), decay_(decay) {}
    double Sample(double t);

private:
    Oscillator modulator_;
    double frequency_, ratio_, index_, decay_;
};

} // namespace Resgen
