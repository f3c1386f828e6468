#pragma once

#include "tools/resgen/Resgen_Bell.h"
#include "tools/resgen/Resgen_Filter.h"
#include "tools/resgen/Resgen_Noise.h"
#include "tools/resgen/Resgen_Oscillator.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace Resgen {

// The generator's sound synthesis: mono signals of float samples in [-1, 1] at
// 44,100 Hz, built from oscillators, noise, envelopes and filters, and mixed into
// one-shot sounds or into loops where everything that runs past the end wraps
// around to the start.
constexpr int kSampleRate = 44100;
using Signal = std::vector<float>;

inline std::size_t SampleCount(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteFrequency(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Exponential glide from one value to another over t in [0, 1].
inline double Glide(double from, double to, double t)
{
    return from * std::pow(to / from, std::fmin(std::fmax(t, 0.0), 1.0));
}

// A linear attack followed by an exponential decay with the given time constant.
inline double AttackDecay(double t, double attack, double decay)
{
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Adds a sound into a signal at a sample offset with a gain; with wrap, what
// runs past the end continues at the start (for loops), else it is cut.
void MixInto(Signal& target, const Signal& sound, std::size_t offset, double gain, bool wrap);
// Scales the signal so that its largest sample has the given magnitude.
void Normalize(Signal& signal, double peak);
// Fades the first and last moments with a steep curve, so a sound starts and ends
// in silence without a click.
void FadeEdges(Signal& signal, double inSeconds, double outSeconds);
// The reverberation alone (no dry sound) of a signal in a small room; the seed
// varies the room, so the two channels of a mix sound wide. For a loop, the tail
// of its end rings on into its start.
Signal Reverberation(const Signal& signal, double decay, int seed, bool loop);
// A one-shot sound with its reverberation added at the wet level; the tail must
// fit in the sound's length.
Signal Reverb(const Signal& sound, double wet, double decay, int seed);

// Fills a signal of the given length, one sample per call of sample(t), t in seconds.
template <class SampleAt>
Signal Render(double seconds, SampleAt sample)
{
    Signal signal(SampleCount(seconds));
    for (std::size_t i = 0; i < signal.size(); ++i) {
        signal[i] = static_cast<float>(sample(static_cast<double>(i) / kSampleRate));
    }
    return signal;
}

} // namespace Resgen
