/*
 * Builds single notes and drum hits from the synthesis pieces: each function sets up its
 * oscillators, filters, noise source or bell, then passes Render a lambda giving the sample at
 * time t. The lambdas capture that state by reference and advance it with every sample, so the
 * state must outlive Render's call. Most shapes end with a short linear fade that reaches zero
 * exactly at the sound's length.
 */
#include "tools/resgen/Resgen_Instruments.h"

#include <algorithm>

namespace Resgen {

double Swell(double u)
{
    // Both parts are squared: u 0.4 gives sin²(π/4) = 0.5 on the rise, u 0.9 gives cos²(π/4) = 0.5
    // on the fall, and u 1 gives 0.
    const double rise = std::sin(M_PI / 2 * std::min(1.0, u / 0.8));
    const double fall = u < 0.8 ? 1.0 : std::cos(M_PI / 2 * (u - 0.8) / 0.2);
    return rise * rise * fall * fall;
}

Signal PadChord(const std::vector<double>& notes, double seconds, double attack, double release, double brightness)
{
    // Two saws per note, tuned 0.3% flat and 0.3% sharp, whose beating thickens the chord.
    std::vector<Oscillator> voices(notes.size() * 2);
    Filter tone;
    return Render(seconds, [&](double t) {
        double sum = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const double f = NoteFrequency(notes[i]);
            sum += voices[2 * i].Saw(f * 0.997) + voices[2 * i + 1].Saw(f * 1.003);
        }
        // Linear attack and release: with attack 0.25, t 0.1 gives 0.4, and the release factor
        // reaches 0 at t = seconds.
        const double envelope = std::min(1.0, t / attack) * std::clamp((seconds - t) / release, 0.0, 1.0);
        // Dividing by the note count keeps the level the same for chords of any size.
        return tone.LowPass(sum / notes.size(), brightness, 0.8) * envelope;
    });
}

Signal BellNote(double note, double seconds, double ratio, double index, double decay)
{
    Bell bell(NoteFrequency(note), ratio, index, decay);
    // A 1 ms rise avoids a click at the strike, and a 20 ms fade brings the bell to silence at the
    // end.
    return Render(seconds, [&](double t) { return bell.Sample(t) * std::min(1.0, t / 0.001) * std::min(1.0, (seconds - t) / 0.02); });
}

Signal Kick()
{
    Oscillator body;
    return Render(0.4, [&](double t) {
        // The pitch glides from 160 Hz toward 45 Hz as t / 0.1 runs from 0 to 1, giving the thump
        // its drop.
        return body.Sine(Glide(160, 45, t / 0.1)) * AttackDecay(t, 0.002, 0.13) * std::min(1.0, (0.4 - t) / 0.05);
    });
}

Signal Snare(int seed)
{
    // A fixed seed makes every build produce the same noise, and so the same hit.
    Noise noise(seed);
    Filter band;
    Oscillator tone;
    return Render(0.3, [&](double t) {
        const double rattle = band.BandPass(noise.Next(), 2200, 0.8) * AttackDecay(t, 0.001, 0.07);
        return (1.3 * rattle + 0.5 * tone.Sine(Glide(220, 180, t / 0.05)) * AttackDecay(t, 0.001, 0.04)) *
               std::min(1.0, (0.3 - t) / 0.05);
    });
}

Signal HiHat(int seed, bool open)
{
    Noise noise(seed);
    Filter air;
    // An open hat lasts 0.3 s with a 0.09 s decay, a closed one 0.08 s with 0.018 s.
    const double seconds = open ? 0.3 : 0.08;
    return Render(seconds, [&](double t) {
        return air.HighPass(noise.Next(), 8000, 0.9) * AttackDecay(t, 0.001, open ? 0.09 : 0.018) *
               std::min(1.0, (seconds - t) / 0.02);
    });
}

Signal Shaker(int seed)
{
    Noise noise(seed);
    Filter band;
    return Render(0.1, [&](double t) {
        return band.BandPass(noise.Next(), 6500, 1.2) * AttackDecay(t, 0.012, 0.025) * std::min(1.0, (0.1 - t) / 0.02);
    });
}

Signal BassNote(double note, double seconds)
{
    Oscillator saw, sub;
    Filter tone;
    const double f = NoteFrequency(note);
    return Render(seconds, [&](double t) {
        const double raw = saw.Saw(f) + 0.8 * sub.Square(f * 0.5);
        const double envelope = std::min(1.0, t / 0.004) * std::clamp((seconds - t) / 0.03, 0.0, 1.0);
        // The cutoff starts at 1120 Hz and falls toward 220 Hz with a 0.08 s time constant,
        // reaching about 551 Hz at t = 0.08.
        return tone.LowPass(raw, 220 + 900 * std::exp(-t / 0.08), 1.3) * envelope;
    });
}

Signal PluckNote(double note)
{
    Oscillator saw, square;
    Filter tone;
    const double f = NoteFrequency(note);
    return Render(0.5, [&](double t) {
        const double raw = saw.Saw(f) + 0.5 * square.Square(f * 1.003);
        // The cutoff falls from 4000 Hz toward 500 Hz with a 0.06 s time constant, faster than the
        // 0.14 s decay of the sound itself.
        return tone.LowPass(raw, 500 + 3500 * std::exp(-t / 0.06), 1.5) * AttackDecay(t, 0.003, 0.14) *
               std::min(1.0, (0.5 - t) / 0.05);
    });
}

Signal PianoNote(double note, double seconds)
{
    Bell tine(NoteFrequency(note), 1.0, 1.3, 0.6);
    Oscillator tremolo;
    return Render(seconds, [&](double t) {
        const double envelope = std::min(1.0, t / 0.003) * std::clamp((seconds - t) / 0.06, 0.0, 1.0);
        // The tremolo scales the tone by 0.85 plus 0.15 of a 5.5 Hz sine.
        return tine.Sample(t) * (0.85 + 0.15 * tremolo.Sine(5.5)) * envelope;
    });
}

} // namespace Resgen
