#include "tests/sound/LoopbackOutput.h"

#include "sound/Sound_Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace SoundTest {

namespace {

// A float sample as a 16-bit device stores it: scaled, rounded to the nearest step, clipped.
std::int16_t ToSixteenBit(float sample)
{
    return static_cast<std::int16_t>(std::clamp(std::lrint(sample * 32768.0f), -32768L, 32767L));
}

} // namespace

void LoopbackOutput::MixBlock()
{
    MixBlockWithoutPass();
    EXPECT_TRUE(manager_.RunStreamingPass());
}

void LoopbackOutput::MixBlockWithoutPass()
{
    std::vector<float> samples(2 * blockFrames_);
    EXPECT_TRUE(manager_.RenderFrames(samples.data(), static_cast<std::int32_t>(blockFrames_)));
    for (std::size_t frame = 0; frame < blockFrames_; ++frame) {
        frames_.push_back(Frame{ToSixteenBit(samples[2 * frame]), ToSixteenBit(samples[2 * frame + 1])});
    }
}

void LoopbackOutput::Mix(std::size_t frames)
{
    const std::size_t end = frames_.size() + frames;
    while (frames_.size() < end) {
        MixBlock();
    }
}

bool LoopbackOutput::MixUntil(const std::function<bool()>& condition, std::size_t limit,
                              const std::function<void()>& afterBlock)
{
    const std::size_t end = frames_.size() + limit;
    do {
        MixBlock();
        if (afterBlock) {
            afterBlock();
        }
    } while (!condition() && frames_.size() < end);
    return condition();
}

bool LoopbackOutput::MixSounding(std::size_t frames, std::size_t limit, const std::function<void()>& afterBlock)
{
    return MixUntil([&] { return frames_.size() - FirstSound() >= frames; }, limit, afterBlock);
}

// The mixing thread pauses a millisecond after each block: it plays on for as long
// as the operation takes, but should not fill memory while the operation waits its turn.
void LoopbackOutput::MixDuring(const std::function<void()>& operation)
{
    std::atomic<bool> done{false};
    std::thread mixer([&] {
        while (!done.load()) {
            MixBlockWithoutPass();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    operation();
    done.store(true);
    mixer.join();
}

std::size_t LoopbackOutput::FirstSound() const
{
    const auto first = std::find_if(frames_.begin(), frames_.end(), [](const Frame& f) { return f.left || f.right; });
    return static_cast<std::size_t>(first - frames_.begin());
}

std::vector<Frame> LoopbackOutput::FromFirstSound() const
{
    return std::vector<Frame>(frames_.begin() + static_cast<std::ptrdiff_t>(FirstSound()), frames_.end());
}

} // namespace SoundTest
