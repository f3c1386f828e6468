#include "sound/Sound_Manager.h"
#include "tests/sound/LoopbackOutput.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace SoundTest;

// A sawtooth that is never 0 and starts loud, so that even at half gain the first
// frame marks where the sound begins: left climbs by 13 a frame, right is its negative.
std::int16_t Saw(std::size_t frame, std::uint32_t channel)
{
    const auto step = static_cast<std::int16_t>((frame + 100) * 13 % 30000 + 1);
    return channel == 0 ? step : static_cast<std::int16_t>(-step);
}

std::int16_t SawSample(std::uint32_t frame, std::uint32_t channel)
{
    return Saw(frame, channel);
}

// Frames where the output differs from the expected sample by more than one step:
// at half gain an odd sample's half lies between two steps, and the mixer rounds
// where the expectation truncates. The test signal moves by 13 a frame, so a frame
// early or late, lost or repeated, still shows.
std::size_t CountMismatches(const std::vector<Frame>& output, std::size_t count,
                            const std::function<std::int16_t(std::size_t, std::uint32_t)>& expected)
{
    constexpr int tolerance = 1;
    std::size_t mismatches = 0;
    for (std::size_t frame = 0; frame < count && frame < output.size(); ++frame) {
        if (std::abs(output[frame].left - expected(frame, 0)) > tolerance ||
            std::abs(output[frame].right - expected(frame, 1)) > tolerance) {
            ++mismatches;
        }
    }
    return mismatches;
}

// Each test plays on its own manager, on the loopback device: the test mixes the
// sound itself, so what comes out does not depend on how fast the machine runs.
class OutputTest : public testing::Test {
protected:
    // The game's period: the tests' own passes keep the streams fed.
    static constexpr std::int32_t kPeriod = 30;

    void SetUp() override { ASSERT_TRUE(manager.InitializeLoopback(kPeriod)); }

    std::string WriteSaw(const std::string& name, std::uint32_t frames)
    {
        return folder.Write(name, Wave16(2, 44100, Pcm16(frames, 2, &SawSample)));
    }

    TempFolder folder;
    Sound::SoundManager manager;
    LoopbackOutput output{manager};
};

constexpr std::size_t kMusicFrames = 66150; // 1.5 s: 264,600 bytes, so it streams

} // namespace

TEST_F(OutputTest, StreamedMusicComesOutSampleForSampleWithoutGapOrRepeat)
{
    Sound::SoundResource* music = manager.Load(WriteSaw("music.wav", kMusicFrames).c_str());
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->GetBufferCount(), 2u);
    ASSERT_TRUE(manager.PlayMusic(music, false, 1.0f, 1.0f));
    ASSERT_TRUE(output.MixUntil([&] { return !manager.IsMusicPlaying(); }));
    output.Mix(4410);

    const std::vector<Frame> frames = output.FromFirstSound();
    ASSERT_GE(frames.size(), kMusicFrames + 4410);
    EXPECT_EQ(CountMismatches(frames, kMusicFrames, &Saw), 0u);
    EXPECT_EQ(CountMismatches(std::vector<Frame>(frames.begin() + kMusicFrames, frames.end()), frames.size(),
                              [](std::size_t, std::uint32_t) { return std::int16_t{0}; }),
              0u);
}

// The file ends 7 frames into its fourth half-second chunk, so the refill at the
// seam has almost nothing left to read: the buffer that crosses it must still be
// full, or the queue runs dry there and the mixer plays silence until the next pass.
TEST_F(OutputTest, LoopingMusicFollowsItsLastSampleWithItsFirst)
{
    constexpr std::size_t kLoopFrames = kMusicFrames + 7;
    Sound::SoundResource* music = manager.Load(WriteSaw("music.wav", kLoopFrames).c_str());
    ASSERT_TRUE(manager.PlayMusic(music, true, 1.0f, 1.0f));
    const std::size_t checked = 2 * kLoopFrames + 11025;
    ASSERT_TRUE(output.MixSounding(checked));

    const std::vector<Frame> frames = output.FromFirstSound();
    EXPECT_EQ(CountMismatches(frames, checked, [](std::size_t frame, std::uint32_t channel) {
                  return Saw(frame % kLoopFrames, channel);
              }),
              0u);
}

// A level switch resets the manager while the level's music plays: the sound goes
// down over the mixer's next update rather than from full level to 0 in one sample.
// Reset waits for the mixer while it holds the manager lock, so the mixing goes on
// beside it without streaming passes: the music is one looping buffer, which needs
// none and never runs dry however long the reset takes.
TEST_F(OutputTest, ResetTurnsPlayingMusicDownWithoutAStep)
{
    constexpr std::int16_t kLevel = 12000;
    const std::string path = folder.Write(
        "level.wav", Wave16(2, 44100, Pcm16(kMusicFrames, 2, [](std::uint32_t, std::uint32_t) { return kLevel; })));
    Sound::SoundSource* music = manager.CreateSource(manager.LoadStatic(path.c_str(), 0.0f), true, true);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(manager.PlaySource(music));
    output.Mix(4410);
    output.MixDuring([&] { manager.Reset(); });
    EXPECT_EQ(manager.GetMusicGain(), 1.0f) << "the music source keeps its gain";
    // The mixer goes on after the stop, so that whatever the stop did is in the output.
    output.Mix(4410);

    const std::vector<Frame>& frames = output.GetFrames();
    const auto loud = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.left > kLevel / 2; });
    ASSERT_NE(loud, frames.end());
    int largestStep = 0;
    for (auto frame = loud; frame + 1 != frames.end(); ++frame) {
        largestStep = std::max(largestStep, std::abs((frame + 1)->left - frame->left));
    }
    EXPECT_LT(largestStep, kLevel / 16);
    EXPECT_EQ(frames.back().left, 0);
}

TEST_F(OutputTest, IntroPlaysOnceThenTheLoopOverAndOver)
{
    // 0.3 s each: room enough for a late pass to switch the loop on in time.
    constexpr std::size_t kFrames = 26460;
    constexpr std::size_t kIntro = 13230;
    Sound::SoundResource* pair = manager.LoadStatic(WriteSaw("pair.wav", kFrames).c_str(), 0.5f);
    ASSERT_NE(pair, nullptr);
    ASSERT_TRUE(manager.PlayMusic(pair, true, 1.0f, 1.0f));
    const std::size_t checked = kIntro + 3 * (kFrames - kIntro);
    ASSERT_TRUE(output.MixSounding(checked));

    const std::vector<Frame> frames = output.FromFirstSound();
    EXPECT_EQ(CountMismatches(frames, checked, [](std::size_t frame, std::uint32_t channel) {
                  return Saw(frame < kIntro ? frame : kIntro + (frame - kIntro) % (kFrames - kIntro), channel);
              }),
              0u);
}

TEST_F(OutputTest, OneShotAtHalfGainHalvesEverySample)
{
    constexpr std::size_t kFrames = 4410;
    Sound::SoundResource* blip = manager.LoadStatic(WriteSaw("blip.wav", kFrames).c_str(), 0.0f);
    std::int32_t id = 0;
    ASSERT_TRUE(manager.PlayOneShot(blip, &id, false, 0.5f, 1.0f));
    ASSERT_TRUE(output.MixUntil([&] { return !manager.IsOneShotActive(id); }));

    const std::vector<Frame> frames = output.FromFirstSound();
    ASSERT_GE(frames.size(), kFrames);
    EXPECT_EQ(CountMismatches(frames, kFrames,
                              [](std::size_t frame, std::uint32_t channel) {
                                  return static_cast<std::int16_t>(Saw(frame, channel) / 2);
                              }),
              0u);
}

TEST_F(OutputTest, ZeroBlockAlignAndByteRatePlayRight)
{
    constexpr std::uint32_t kFrames = 4410;
    Format broken;
    broken.blockAlign = 0;
    broken.bytesPerSecond = 0;
    const std::string path =
        folder.Write("broken.wav", Riff({Chunk("fmt ", PlainFormat(broken)), Chunk("data", Pcm16(kFrames, 2, &SawSample))}));
    Sound::SoundResource* sound = manager.LoadStatic(path.c_str(), 0.0f);
    ASSERT_NE(sound, nullptr);
    EXPECT_DOUBLE_EQ(sound->GetDuration(), 0.1);
    std::int32_t id = 0;
    ASSERT_TRUE(manager.PlayOneShot(sound, &id, false, 1.0f, 1.0f));
    ASSERT_TRUE(output.MixUntil([&] { return !manager.IsOneShotActive(id); }));

    const std::vector<Frame> frames = output.FromFirstSound();
    ASSERT_GE(frames.size(), kFrames);
    EXPECT_EQ(CountMismatches(frames, kFrames, &Saw), 0u);
}
