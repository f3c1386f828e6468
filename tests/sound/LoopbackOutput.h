#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Sound {
class SoundManager;
}

namespace SoundTest {

// One stereo frame as a 16-bit sound card would play it.
struct Frame {
    std::int16_t left;
    std::int16_t right;
};

// What a manager on the loopback device (SoundManager::InitializeLoopback) plays,
// mixed by the test itself one block at a time. After each block a streaming pass
// refills whatever the block consumed, before the next block is mixed: the
// streams never fall behind the mixer, however slowly the machine runs or however
// late the streaming thread wakes. Bounds count mixed frames, not time.
class LoopbackOutput {
public:
    // A game frame: 1/60 s at 44,100 frames a second.
    static constexpr std::size_t kGameFrame = 735;
    // Where a test stops mixing for a sound that never does what it waits for: 10 s of sound.
    static constexpr std::size_t kGiveUpFrames = 441000;

    // Blocks must be shorter than the stream buffers the test plays.
    explicit LoopbackOutput(Sound::SoundManager& manager, std::size_t blockFrames = kGameFrame)
        : manager_(manager), blockFrames_(blockFrames)
    {
    }

    // Mixes one block, then runs a streaming pass.
    void MixBlock();
    // Mixes blocks until at least that many more frames have been mixed.
    void Mix(std::size_t frames);
    // Mixes blocks until the condition holds after one; false once limit frames
    // have been mixed without it. After each block's pass, before the condition
    // is asked, runs the game's part of the frame (when given).
    bool MixUntil(const std::function<bool()>& condition, std::size_t limit = kGiveUpFrames,
                  const std::function<void()>& afterBlock = {});
    // Mixes blocks until at least frames have come out from the first sound on;
    // false past limit mixed frames.
    bool MixSounding(std::size_t frames, std::size_t limit = kGiveUpFrames,
                     const std::function<void()>& afterBlock = {});
    // Runs the operation while another thread mixes on, block after block without
    // passes (the operation may hold the manager lock), as a sound card plays on
    // whatever the game does meanwhile.
    void MixDuring(const std::function<void()>& operation);

    // Everything mixed so far, and the part from the first frame that is not silent.
    const std::vector<Frame>& GetFrames() const { return frames_; }
    std::vector<Frame> FromFirstSound() const;

private:
    void MixBlockWithoutPass();
    // The index of the first frame that is not silent (the size when none is).
    std::size_t FirstSound() const;

    Sound::SoundManager& manager_;
    std::size_t blockFrames_;
    std::vector<Frame> frames_;
};

} // namespace SoundTest
