#include "tests/sound/LoopbackOutput.h"
#include "tests/sound/SoundTestFiles.h"
#include "tests/zorvex/SoundFixture.h"
#include "zorvex/Zorvex_Jukebox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace ZorvexTests {
namespace JukeboxOutputTests {

using SoundTest::Frame;

// 1.5 s and 7 frames of 16-bit stereo at 44,100 Hz: over the jukebox's streaming
// threshold, and ending 7 frames into a half-second chunk.
constexpr std::uint32_t kTrackFrames = 66157;

// Never 0 in either channel. Left is a sawtooth that climbs by 13 a frame, so a
// frame lost, repeated or silenced shows; right falls by one every 4 frames over
// the whole track, so it tells where in the track a frame lies.
std::int16_t Saw(std::uint32_t frame, std::uint32_t channel)
{
    return channel == 0 ? static_cast<std::int16_t>((frame + 100) * 13 % 30000 + 1)
                        : static_cast<std::int16_t>(-static_cast<std::int32_t>(frame / 4 + 1));
}

bool MatchesTrackFrom(const std::vector<Frame>& output, std::size_t at, std::uint32_t trackFrame, std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint32_t expected = (trackFrame + static_cast<std::uint32_t>(index)) % kTrackFrames;
        // The mixer's gains and smoothing put samples a few steps off; a frame lost,
        // repeated or silenced is 13 steps off or more.
        constexpr int kTolerance = 6;
        if (std::abs(output[at + index].left - Saw(expected, 0)) > kTolerance ||
            std::abs(output[at + index].right - Saw(expected, 1)) > kTolerance) {
            return false;
        }
    }
    return true;
}

// The frame of the track that output frame at plays, or kTrackFrames when none fits.
std::uint32_t TrackFrameAt(const std::vector<Frame>& output, std::size_t at)
{
    for (std::uint32_t candidate = 0; candidate < kTrackFrames; ++candidate) {
        if (MatchesTrackFrom(output, at, candidate, 64)) {
            return candidate;
        }
    }
    return kTrackFrames;
}

using JukeBoxOutputTest = SoundFixture;

// The game's music: one entry in a playlist that repeats. Here the entry also
// repeats once, so the repeat counter goes 0, 1, 0, 1 while the track goes round.
TEST_F(JukeBoxOutputTest, ARepeatingTrackGoesFromItsLastSampleToItsFirstWithoutAGap)
{
    const std::string path =
        folder.Write("loop.wav", SoundTest::Wave16(2, 44100, SoundTest::Pcm16(kTrackFrames, 2, &Saw)));
    Core::SmartPointer<Zorvex::JukeBox> jukeBox = QEL_NEW Zorvex::JukeBox({Core::String(path)});
    Zorvex::Playlist* loop = jukeBox->AddPlaylist("loop");
    ASSERT_TRUE(loop->AddEntry(Core::String(path), 1));
    ASSERT_TRUE(jukeBox->SetCurrentPlaylist("loop"));
    jukeBox->SetRepeat(true);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    ::Sound::SoundSource* source = jukeBox->GetCurrentSource();

    // From half a second in (past the fade-in from 0), over both seams.
    constexpr std::size_t kFrom = 22050;
    constexpr std::size_t kChecked = 2 * kTrackFrames + 11025;
    std::set<std::int32_t> repeatsSeen;
    // A game frame of sound, then the game's frame.
    const bool enoughMixed = Output().MixSounding(kFrom + kChecked, SoundTest::LoopbackOutput::kGiveUpFrames, [&] {
        jukeBox->Update(kFrame);
        repeatsSeen.insert(jukeBox->GetRepeatCounter());
        EXPECT_EQ(jukeBox->GetCurrentSource(), source);
        EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    });
    const std::vector<Frame> output = Output().FromFirstSound();
    jukeBox->StopMusic();
    jukeBox->Update(kFrame);
    ASSERT_TRUE(enoughMixed);

    ASSERT_GE(output.size(), kFrom + kChecked);
    const std::uint32_t start = TrackFrameAt(output, kFrom);
    ASSERT_LT(start, kTrackFrames);
    std::size_t firstMismatch = kChecked;
    for (std::size_t index = 0; index < kChecked && firstMismatch == kChecked; ++index) {
        if (!MatchesTrackFrom(output, kFrom + index, static_cast<std::uint32_t>((start + index) % kTrackFrames), 1)) {
            firstMismatch = index;
        }
    }
    EXPECT_EQ(firstMismatch, kChecked) << "track frame " << (start + firstMismatch) % kTrackFrames;
    EXPECT_EQ(repeatsSeen, (std::set<std::int32_t>{0, 1}));
}

} // namespace JukeboxOutputTests
} // namespace ZorvexTests
