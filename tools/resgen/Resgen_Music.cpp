#include "tools/resgen/Resgen_Generators.h"
#include "tools/resgen/Resgen_Instruments.h"
#include "tools/resgen/Resgen_Wave.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Resgen {
namespace {

// A stereo loop of whole bars being arranged: notes are placed by beat, panned
// and sent to a shared room; whatever rings past the end wraps into the start, so
// the finished loop joins itself without a seam.
class Arrangement {
public:
    Arrangement(double beatsPerMinute, int bars)
        : beat_(60.0 / beatsPerMinute), length_(static_cast<std::size_t>(std::lround(bars * 4 * beat_ * kSampleRate))),
          dry_{Signal(length_, 0.0f), Signal(length_, 0.0f)}, send_{Signal(length_, 0.0f), Signal(length_, 0.0f)}
    {
    }

    double Beat() const { return beat_; }

    // pan from -1 (left) to 1 (right), equal power; reverb is the level sent to the room.
    void Add(const Signal& sound, double atBeat, double gain, double pan, double reverb)
    {
        const std::size_t offset = static_cast<std::size_t>(std::lround(atBeat * beat_ * kSampleRate)) % length_;
        const double angle = (pan + 1) * M_PI / 4;
        const double sides[2] = {std::cos(angle), std::sin(angle)};
        for (int side = 0; side < 2; ++side) {
            MixInto(dry_[side], sound, offset, gain * sides[side], true);
            MixInto(send_[side], sound, offset, gain * sides[side] * reverb, true);
        }
    }

    // The mix with its room, the louder channel peaking at the given level.
    std::vector<Signal> Mix(double decay, double peak) const
    {
        std::vector<Signal> channels;
        for (int side = 0; side < 2; ++side) {
            Signal channel = dry_[side];
            const Signal room = Reverberation(send_[side], decay, side, true);
            for (std::size_t i = 0; i < length_; ++i) {
                channel[i] += room[i];
            }
            channels.push_back(channel);
        }
        float largest = 0;
        for (const Signal& channel : channels) {
            for (float sample : channel) {
                largest = std::max(largest, std::fabs(sample));
            }
        }
        for (Signal& channel : channels) {
            for (float& sample : channel) {
                sample = static_cast<float>(sample * peak / largest);
            }
        }
        return channels;
    }

private:
    double beat_;
    std::size_t length_;
    Signal dry_[2];
    Signal send_[2];
};

struct Chord {
    double root;                // bass note
    std::vector<double> tones;  // for pads, arpeggios and stabs
};

// The game loop: 120 beats a minute, eight bars in A minor, four on the floor,
// a driving bass, sixteenth-note arpeggios and a pad.
std::vector<Signal> GameLoop()
{
    Arrangement song(120, 8);
    const Chord chords[8] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
        {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {56, 59, 64}}};
    const Signal kick = Kick(), snare = Snare(31), closedHat = HiHat(32, false), openHat = HiHat(33, true);
    const double bassPattern[8] = {0, 0, 12, 0, 0, 12, 7, 12};
    const int arpPattern[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& chord = chords[bar];
        const double start = bar * 4.0;
        for (int beat = 0; beat < 4; ++beat) {
            song.Add(kick, start + beat, 0.95, 0, 0);
            if (beat % 2 == 1) {
                song.Add(snare, start + beat, 0.55, 0.05, 0.35);
            }
            song.Add(beat == 3 ? openHat : closedHat, start + beat + 0.5, 0.22, 0.3, 0.1);
        }
        if (bar == 7) {
            for (int roll = 0; roll < 4; ++roll) {
                song.Add(snare, start + 3 + roll * 0.25, 0.25 + 0.08 * roll, -0.05, 0.3);
            }
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            song.Add(BassNote(chord.root + bassPattern[eighth], song.Beat() * 0.45), start + eighth * 0.5, 0.5, 0, 0);
        }
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const int step = arpPattern[sixteenth];
            const double note = chord.tones[step % 3] + 12 * (1 + step / 3);
            song.Add(PluckNote(note), start + sixteenth * 0.25, 0.16, sixteenth % 2 == 0 ? -0.4 : 0.4, 0.4);
        }
        song.Add(PadChord(chord.tones, 4 * song.Beat(), 0.25, 0.35, 1300), start, 0.22, 0, 0.6);
    }
    return song.Mix(0.84, 0.8);
}

// The laid-back loop of the score and credit screens: 100 beats a minute, eight
// bars of seventh chords in F, a walking bass, off-beat piano, a shaker with a
// little swing and a mallet tune on top.
std::vector<Signal> RompLoop()
{
    Arrangement song(100, 8);
    const Chord chords[4] = {{41, {57, 60, 64, 65}}, {38, {53, 57, 60, 62}}, {43, {55, 58, 62, 65}}, {36, {52, 55, 58, 60}}};
    const int tune[8][8] = {
        {72, -1, 77, -1, 76, 77, 72, -1}, {74, -1, 69, -1, 72, 74, -1, -1}, {70, -1, 74, -1, 77, -1, 74, 72},
        {70, -1, 67, -1, 64, 67, 70, -1}, {77, -1, 81, -1, 79, 77, 76, -1}, {74, 77, -1, 74, 72, -1, 69, -1},
        {70, -1, 74, 77, -1, 79, 77, -1}, {76, -1, 72, -1, 70, 67, -1, -1}};
    const Signal kick = Kick(), snare = Snare(41), shaker = Shaker(42);
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& chord = chords[bar % 4];
        const Chord& next = chords[(bar + 1) % 4];
        const double start = bar * 4.0;
        song.Add(kick, start, 0.9, 0, 0);
        song.Add(kick, start + 2, 0.9, 0, 0);
        song.Add(kick, start + 2.5, 0.5, 0, 0);
        song.Add(snare, start + 1, 0.4, 0.1, 0.45);
        song.Add(snare, start + 3, 0.4, 0.1, 0.45);
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const double swing = sixteenth % 2 == 1 ? 0.08 : 0.0;
            song.Add(shaker, start + sixteenth * 0.25 + swing, sixteenth % 4 == 2 ? 0.2 : 0.11, 0.45, 0.1);
        }
        // Root, fifth, octave, then the note a semitone under the next root.
        const double walk[4] = {chord.root, chord.root + 7, chord.root + 12, next.root - 1};
        for (int beat = 0; beat < 4; ++beat) {
            song.Add(BassNote(walk[beat], song.Beat() * 0.8), start + beat, 0.55, 0, 0);
            for (double tone : chord.tones) {
                song.Add(PianoNote(tone, song.Beat() * 0.4), start + beat + 0.5, 0.09, -0.3, 0.5);
            }
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            if (tune[bar][eighth] >= 0) {
                song.Add(BellNote(tune[bar][eighth], 0.9, 4.0, 1.1, 0.28), start + eighth * 0.5, 0.3, 0.25, 0.45);
            }
        }
    }
    return song.Mix(0.86, 0.8);
}

} // namespace

void GenerateMusic(Output& output)
{
    output.Write("JukeBoxes/GameMusic/gameloop.wav", EncodeWave(GameLoop()));
    output.Write("JukeBoxes/GameOver/41 - Sumo Romp2.wav", EncodeWave(RompLoop()));
}

} // namespace Resgen
