#include "tools/resgen/Resgen_Synth.h"

#include <algorithm>
#include <array>

namespace Resgen {
namespace {

// A feedback comb with a damped loop, the body of the reverb.
class Comb {
public:
    explicit Comb(std::size_t length) : line_(length, 0.0f) {}
    double Process(double input, double feedback, double damping)
    {
        const double out = line_[index_];
        damped_ = out * (1 - damping) + damped_ * damping;
        line_[index_] = static_cast<float>(input + damped_ * feedback);
        index_ = (index_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    std::size_t index_ = 0;
    double damped_ = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : line_(length, 0.0f) {}
    double Process(double input)
    {
        const double delayed = line_[index_];
        const double out = delayed - input;
        line_[index_] = static_cast<float>(input + delayed * 0.5);
        index_ = (index_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    std::size_t index_ = 0;
};

// A small room of four combs and two all-passes; the seed spreads the delay
// lengths so the two channels of a stereo mix sound wide.
class Room {
public:
    Room(double decay, int seed)
        : combs_{Comb(1116 + 23 * seed), Comb(1188 + 23 * seed), Comb(1277 + 23 * seed), Comb(1356 + 23 * seed)},
          allPasses_{AllPass(556 + 11 * seed), AllPass(441 + 11 * seed)}, feedback_(decay)
    {
    }
    double Process(double input)
    {
        double sum = 0;
        for (Comb& comb : combs_) {
            sum += comb.Process(input * 0.25, feedback_, 0.3);
        }
        for (AllPass& pass : allPasses_) {
            sum = pass.Process(sum);
        }
        return sum;
    }

private:
    std::array<Comb, 4> combs_;
    std::array<AllPass, 2> allPasses_;
    double feedback_;
};

} // namespace

void MixInto(Signal& target, const Signal& sound, std::size_t offset, double gain, bool wrap)
{
    if (target.empty()) {
        return;
    }
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::size_t at = offset + i;
        if (at >= target.size()) {
            if (!wrap) {
                return;
            }
            at %= target.size();
        }
        target[at] += static_cast<float>(sound[i] * gain);
    }
}

void Normalize(Signal& signal, double peak)
{
    float largest = 0;
    for (float sample : signal) {
        largest = std::max(largest, std::fabs(sample));
    }
    if (largest == 0) {
        return;
    }
    const double scale = peak / largest;
    for (float& sample : signal) {
        sample = static_cast<float>(sample * scale);
    }
}

void FadeEdges(Signal& signal, double inSeconds, double outSeconds)
{
    const std::size_t in = std::min(SampleCount(inSeconds), signal.size());
    const std::size_t out = std::min(SampleCount(outSeconds), signal.size());
    for (std::size_t i = 0; i < in; ++i) {
        signal[i] = static_cast<float>(signal[i] * std::pow(static_cast<double>(i) / in, 4));
    }
    for (std::size_t i = 0; i < out; ++i) {
        signal[signal.size() - 1 - i] = static_cast<float>(signal[signal.size() - 1 - i] * std::pow(static_cast<double>(i) / out, 4));
    }
}

Signal Reverberation(const Signal& signal, double decay, int seed, bool loop)
{
    // A loop goes through the room twice and the second pass is kept: it hears the
    // tail of the loop's end in its start, as a listener does from the second time
    // round on.
    Room room(decay, seed);
    Signal out(signal.size());
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < signal.size(); ++i) {
            out[i] = static_cast<float>(room.Process(signal[i]));
        }
    }
    return out;
}

Signal Reverb(const Signal& sound, double wet, double decay, int seed)
{
    Signal out = Reverberation(sound, decay, seed, false);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        out[i] = static_cast<float>(sound[i] + wet * out[i]);
    }
    return out;
}

} // namespace Resgen
