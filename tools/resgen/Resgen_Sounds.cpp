#include "tools/resgen/Resgen_Generators.h"
#include "tools/resgen/Resgen_Instruments.h"
#include "tools/resgen/Resgen_Wave.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Resgen {
namespace {

// ---- Recipes -----------------------------------------------------------------------

// Air rushing upwards: band-passed noise whose centre climbs, with a faint tone.
Signal RisingWhoosh(double seconds, double low, double high, int seed)
{
    Noise noise(seed);
    Filter band, air;
    Oscillator tone;
    return Render(seconds, [&](double t) {
        const double u = t / seconds;
        const double white = noise.Next();
        const double body = band.BandPass(white, Glide(low, high, u), 2.2);
        const double hiss = air.HighPass(white, 5000) * 0.12;
        return Swell(u) * (body + hiss + 0.2 * tone.Sine(Glide(low * 0.5, high * 0.25, u)));
    });
}

// Air falling away: the same, sweeping down, struck at once and dying out.
Signal FallingWhoosh(double seconds, double high, double low, int seed)
{
    Noise noise(seed);
    Filter band;
    Oscillator tone;
    return Render(seconds, [&](double t) {
        const double u = t / seconds;
        const double envelope = std::min(1.0, u / 0.06) * std::pow(1 - u, 2);
        const double body = band.BandPass(noise.Next(), Glide(high, low, u), 1.8);
        return envelope * (body + 0.25 * tone.Sine(Glide(high * 0.3, low * 0.6, u)));
    });
}

// A bright collect chime: two FM bells an octave apart and a tick of sparkle.
Signal Chime(double note, int seed)
{
    const double f = NoteFrequency(note);
    Bell strike(f, 3.0, 2.2, 0.09), octave(2 * f, 2.0, 1.0, 0.05), shimmer(3.01 * f, 1.41, 0.6, 0.035);
    Noise noise(seed);
    Filter tick;
    return Render(0.26, [&](double t) {
        const double sparkle = tick.HighPass(noise.Next(), 7000) * std::exp(-t / 0.006);
        return strike.Sample(t) + 0.35 * octave.Sample(t) + 0.2 * shimmer.Sample(t) + 0.3 * sparkle;
    });
}

// A deep burst: a falling sub, noise whose brightness closes down, and crackle.
Signal DeepBurst(int seed)
{
    Noise noise(seed), grit(seed + 1);
    Filter rumble, crackle;
    Oscillator sub;
    return Render(1.15, [&](double t) {
        const double body = rumble.LowPass(noise.Next(), Glide(3200, 110, t / 0.6), 1.1) * AttackDecay(t, 0.004, 0.3);
        const double boom = sub.Sine(Glide(95, 36, t / 0.7)) * AttackDecay(t, 0.006, 0.42);
        const double spark = grit.Next();
        const double crack = crackle.BandPass(std::fabs(spark) > 0.985 ? spark : 0.0, 2500, 3) * std::exp(-t / 0.25);
        return 0.9 * body + 1.1 * boom + 2.5 * crack;
    });
}

// The ready jingle: three rising bells, then the chord they spell.
Signal ReadyJingle()
{
    Signal jingle(SampleCount(2.5), 0.0f);
    const double notes[3] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        MixInto(jingle, BellNote(notes[i], 0.7, 2.0, 1.6, 0.28), SampleCount(0.32 * i), 0.6, false);
    }
    for (double note : {72.0, 76.0, 79.0, 84.0}) {
        MixInto(jingle, BellNote(note, 1.4, 2.0, 1.2, 0.45), SampleCount(1.0), 0.35, false);
    }
    MixInto(jingle, PadChord({60, 64, 67, 72}, 1.45, 0.08, 0.9, 1800), SampleCount(1.0), 0.45, false);
    return Reverb(jingle, 0.3, 0.78, 1);
}

// The "go" sting: a kick and a bright stab whose filter opens, then rings out.
Signal GoSting()
{
    std::vector<Oscillator> voices(8);
    Oscillator kick;
    Filter tone;
    const double notes[4] = {60, 67, 72, 76};
    return Reverb(Render(1.6, [&](double t) {
        double stab = 0;
        for (int i = 0; i < 4; ++i) {
            const double f = NoteFrequency(notes[i]);
            stab += voices[2 * i].Saw(f * 0.996) + voices[2 * i + 1].Square(f * 1.004) * 0.5;
        }
        const double opened = tone.LowPass(stab / 4, Glide(700, 7000, t / 0.12) * std::exp(-t / 0.9), 1.4);
        const double hit = kick.Sine(Glide(150, 45, t / 0.15)) * AttackDecay(t, 0.003, 0.12);
        return opened * AttackDecay(t, 0.005, 0.45) + 0.8 * hit;
    }), 0.25, 0.8, 2);
}

// The morph blip of every click: short, soft, a little upward glide.
Signal MorphBlip(int seed)
{
    Oscillator tone, body;
    Noise noise(seed);
    Filter puff;
    return Render(0.14, [&](double t) {
        const double envelope = AttackDecay(t, 0.006, 0.035);
        const double glide = Glide(620, 1040, t / 0.06);
        return envelope * (tone.Sine(glide) + 0.3 * body.Triangle(glide * 0.5) + 0.25 * puff.LowPass(noise.Next(), 1500));
    });
}

// The fever sweep: a rising resonant noise sweep over a chord climbing an octave.
Signal FeverSweep(int seed)
{
    Noise noise(seed);
    Filter band, tone;
    std::vector<Oscillator> voices(6);
    const double notes[3] = {57, 64, 69};
    const double seconds = 1.9;
    return Render(seconds, [&](double t) {
        const double u = t / seconds;
        double chord = 0;
        for (int i = 0; i < 3; ++i) {
            const double f = NoteFrequency(notes[i]) * Glide(1, 2, u / 0.85);
            chord += voices[2 * i].Saw(f * 0.995) + voices[2 * i + 1].Saw(f * 1.005);
        }
        const double swept = band.BandPass(noise.Next(), Glide(180, 7000, u / 0.85), 2.5 + 4 * u);
        return Swell(u) * (swept + 0.5 * tone.LowPass(chord / 6, Glide(500, 5000, u), 1.2));
    });
}

// A cheerful stab: a major arpeggio struck upwards in quick succession.
Signal YeahStab()
{
    Signal stab(SampleCount(0.95), 0.0f);
    const double notes[4] = {67, 71, 74, 79};
    for (int i = 0; i < 4; ++i) {
        Oscillator saw, square;
        Filter tone;
        const double f = NoteFrequency(notes[i]);
        const Signal voice = Render(0.8, [&](double t) {
            const double brass = saw.Saw(f) + 0.6 * square.Square(f * 1.002);
            const double opened = tone.LowPass(brass, 600 + 5000 * AttackDecay(t, 0.02, 0.18), 1.2);
            return opened * AttackDecay(t, 0.008, 0.3);
        });
        MixInto(stab, voice, SampleCount(0.045 * i), 0.5, false);
    }
    return Reverb(stab, 0.22, 0.75, 3);
}

// The tense chant loop: four beats at 150 per minute, a drum on every beat with
// ghost notes between, a diminished stab on the off-beats over a pulsing drone.
// Everything that rings past the end continues at the start.
Signal ChantLoop(int seed)
{
    const double beat = 60.0 / 150.0;
    Signal loop(SampleCount(4 * beat), 0.0f);
    Noise noise(seed);
    for (int step = 0; step < 16; ++step) {
        const bool onBeat = step % 4 == 0;
        if (onBeat || step % 4 == 3) {
            Oscillator drum;
            Filter skin;
            const Signal hit = Render(0.35, [&](double t) {
                return drum.Sine(Glide(140, 70, t / 0.12)) * AttackDecay(t, 0.002, 0.09) +
                       0.4 * skin.BandPass(noise.Next(), 900) * AttackDecay(t, 0.001, 0.02);
            });
            MixInto(loop, hit, SampleCount(step * beat / 4), onBeat ? 0.9 : 0.35, true);
        }
        if (step % 4 == 2) {
            std::vector<Oscillator> voices(3);
            Filter tone;
            const Signal stab = Render(0.3, [&](double t) {
                double sum = 0;
                const double notes[3] = {57, 60, 63};
                for (int i = 0; i < 3; ++i) {
                    sum += voices[i].Saw(NoteFrequency(notes[i]));
                }
                return tone.LowPass(sum / 3, 400 + 3000 * std::exp(-t / 0.05), 1.5) * AttackDecay(t, 0.004, 0.08);
            });
            MixInto(loop, stab, SampleCount(step * beat / 4), 0.6, true);
        }
    }
    // The drone's 55 Hz makes whole cycles in the loop's 1.6 s, so it closes too.
    Oscillator drone;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double throb = 0.6 + 0.4 * std::cos(2 * M_PI * t / beat);
        loop[i] += static_cast<float>(0.25 * throb * drone.Sine(55));
    }
    return loop;
}

// A machine powering down or up: saw and square gliding through a low-pass that
// follows the pitch, with a wobble that grows as it goes.
Signal PowerSweep(double from, double to)
{
    Oscillator saw, square, wobble;
    Filter tone;
    const double seconds = 1.3;
    return Render(seconds, [&](double t) {
        const double u = t / seconds;
        const double f = Glide(from, to, u) * (1 + 0.03 * u * wobble.Sine(7));
        const double raw = saw.Saw(f) + 0.5 * square.Square(f * 0.5);
        const double envelope = std::min(1.0, t / 0.02) * std::min(1.0, (seconds - t) / 0.25);
        return tone.LowPass(raw, f * 3, 1.6) * envelope;
    });
}

// The logo sting: a shimmering swell that blooms into a ringing chord and fades.
Signal LogoSting(int seed)
{
    const double seconds = 2.9;
    Signal sting(SampleCount(seconds), 0.0f);
    MixInto(sting, RisingWhoosh(1.1, 250, 5000, seed), 0, 0.7, false);
    for (double note : {69.0, 73.0, 76.0, 81.0, 88.0}) {
        MixInto(sting, BellNote(note, 1.8, 3.5, 1.4, 0.7), SampleCount(0.95), 0.3, false);
    }
    MixInto(sting, PadChord({57, 64, 69, 73}, 1.9, 0.3, 1.2, 1400), SampleCount(0.85), 0.5, false);
    return Reverb(sting, 0.35, 0.82, 4);
}

// Finishes a sound and writes it: peak level, silent edges (looping sounds keep
// their edges, which join each other).
void WriteSound(Output& output, const std::string& path, Signal sound, double peak, bool loops)
{
    Normalize(sound, peak);
    if (!loops) {
        FadeEdges(sound, 0.008, 0.03);
    }
    output.Write(path, EncodeWave({sound}));
}

} // namespace

void GenerateSounds(Output& output)
{
    struct Effect {
        std::vector<const char*> names;  // siblings of one role share the sound
        Signal sound;
        double peak;
        bool loops;
    };
    const Effect effects[] = {
        {{"Whoosh_BigJump1", "Whoosh_BigJump10", "Whoosh_BigJump11", "Whoosh_BigJump13", "Whoosh_BigJump14",
             "Whoosh_BigJump100"},
            RisingWhoosh(0.45, 350, 4200, 11), 0.7, false},
        {{"Whoosh_Deep01", "Whoosh_Deep010", "Whoosh_Deep011", "Whoosh_Deep013", "Whoosh_Deep014", "Whoosh_Deep0100"},
            FallingWhoosh(0.45, 2600, 220, 12), 0.7, false},
        {{"Beep_SynthTone01", "Beep_SynthTone010"}, Chime(84, 13), 0.75, false},
        {{"Menu_SynthTone01", "Menu_SynthTone021"}, Chime(88, 14), 0.75, false},
        {{"Menu_SynthTone02", "Menu_SynthTone020"}, Chime(91, 15), 0.75, false},
        {{"Menu_SynthTone07", "Menu_SynthTone070"}, Chime(96, 16), 0.75, false},
        {{"Explo_Medium_15_Deep", "Explo_Medium_15_Deep0"}, DeepBurst(17), 0.85, false},
        {{"countdown", "countdown0"}, ReadyJingle(), 0.8, false},
        {{"loopstart", "loopstart0"}, GoSting(), 0.8, false},
        {{"Whoosh_Deep05", "Whoosh_Deep050"}, MorphBlip(18), 0.5, false},
        {{"Whoosh_BigJump3", "Whoosh_BigJump30"}, FeverSweep(19), 0.8, false},
        {{"College_Yeah", "College_Yeah0"}, YeahStab(), 0.8, false},
        {{"College_Chant_Go_Loop", "College_Chant_Go_Loop0"}, ChantLoop(20), 0.8, true},
        {{"Scifi_PowerDown_MechArm2", "Scifi_PowerDown_MechArm20"}, PowerSweep(900, 55), 0.55, false},
        {{"Scifi_PowerUp_MechArm3", "Scifi_PowerUp_MechArm30"}, PowerSweep(60, 1000), 0.55, false},
    };
    for (const Effect& effect : effects) {
        for (const char* name : effect.names) {
            WriteSound(output, std::string("Sounds/") + name + ".wav", effect.sound, effect.peak, effect.loops);
        }
    }
    WriteSound(output, "JukeBoxes/SplashMusic/Whoosh_LogoFade.wav", LogoSting(21), 0.8, false);
}

} // namespace Resgen
