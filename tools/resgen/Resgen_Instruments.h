#pragma once

#include "tools/resgen/Resgen_Synth.h"

#include <vector>

namespace Resgen {

// Single notes and hits of the sound effects and the music, each a finished mono
// signal that starts and ends in silence.

// Rises over most of u in [0, 1] and falls away quickly at the end.
double Swell(double u);
// A soft chord of detuned saws through a low-pass, with slow attack and release.
Signal PadChord(const std::vector<double>& notes, double seconds, double attack, double release, double brightness);
// A struck FM bell or mallet: ratio 2 to 4 rings like glass, higher like wood.
Signal BellNote(double note, double seconds, double ratio, double index, double decay);

Signal Kick();
Signal Snare(int seed);
Signal HiHat(int seed, bool open);
Signal Shaker(int seed);
// A bass note: saw and square an octave apart under a closing low-pass.
Signal BassNote(double note, double seconds);
// A plucked synth note whose brightness dies faster than its sound.
Signal PluckNote(double note);
// An electric-piano stab: a soft FM tone with a little tremolo.
Signal PianoNote(double note, double seconds);

} // namespace Resgen
