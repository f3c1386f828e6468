/*
 * Tests SoundSource on the loopback fixture: id numbering, getters that return remembered values,
 * quiet failure before Create, the playback kind that SetResource chooses, rewinding a stream on
 * stop, and continuing an intro-loop pair. Some sources come from the manager and take part in its
 * streaming pass. Others are built directly so that no pass touches them first.
 */
#include "sound/Sound_Source.h"
#include "tests/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace SoundTest;
using Sound::SoundSource;

using SourceTest = ManagerTest;

} // namespace

TEST_F(SourceTest, IdsCountUpAndAreNeverReused)
{
    std::int32_t first = 0;
    {
        SoundSource source;
        EXPECT_EQ(source.GetId(), 0);
        ASSERT_TRUE(source.Create(false, false));
        // A second Create on the same source fails.
        EXPECT_FALSE(source.Create(false, false));
        first = source.GetId();
        EXPECT_GT(first, 0);
    }
    SoundSource second;
    SoundSource third;
    ASSERT_TRUE(second.Create(true, false));
    ASSERT_TRUE(third.Create(true, false));
    // The destroyed source's id is not given out again: later sources continue from first + 1.
    EXPECT_EQ(second.GetId(), first + 1);
    EXPECT_EQ(third.GetId(), first + 2);
}

TEST_F(SourceTest, GettersReportRememberedValuesNotOpenALDefaults)
{
    SoundSource source;
    ASSERT_TRUE(source.Create(false, false));
    // The getters read 0 while OpenAL reports 1, so they return stored values rather than querying
    // OpenAL.
    EXPECT_EQ(source.GetReferenceDistance(), 0.0f);
    EXPECT_EQ(source.GetMaxDistance(), 0.0f);
    float openALDistance = 0.0f;
    alGetSourcef(source.GetALSource(), AL_REFERENCE_DISTANCE, &openALDistance);
    EXPECT_EQ(openALDistance, 1.0f);

    EXPECT_TRUE(source.SetConeOuterAngle(90.0f));
    // Setting the outer angle leaves the inner one at 360.
    EXPECT_EQ(source.GetConeInnerAngle(), 360.0f);
    EXPECT_EQ(source.GetConeOuterAngle(), 90.0f);
    EXPECT_TRUE(source.SetPosition({1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(source.GetPosition(), Math::Vector3D(1.0f, 2.0f, 3.0f));
    // OpenAL refuses a negative gain: the remembered value stays.
    EXPECT_FALSE(source.SetGain(-1.0f));
    EXPECT_EQ(source.GetGain(), 1.0f);
}

TEST_F(SourceTest, AnUncreatedSourceFailsQuietly)
{
    SoundSource source;
    // Without Create, each call returns false and the stored gain stays 1.
    EXPECT_FALSE(source.SetGain(0.5f));
    EXPECT_EQ(source.GetGain(), 1.0f);
    EXPECT_FALSE(source.Play());
    EXPECT_FALSE(source.IsActive());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.Stop());
}

TEST_F(SourceTest, PlaybackKindFollowsTheResourceLayout)
{
    // 4410 frames are 0.1 s; the same file is loaded three ways, giving three resources.
    const std::string path = WriteRamp("ramp.wav", 4410);
    // A split at 0 gives kStatic, and 0.25 gives the intro-loop pair.
    Sound::SoundResource* single = manager.LoadStatic(path.c_str(), 0.0f);
    Sound::SoundResource* pair = manager.LoadStatic(path.c_str(), 0.25f);
    Sound::SoundResource* stream = manager.LoadStreamed(path.c_str(), 0.01f, 2);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(pair, nullptr);
    ASSERT_NE(stream, nullptr);
    // Never loaded, so SetResource must reject it.
    Sound::SoundResource unloaded;

    SoundSource source;
    ASSERT_TRUE(source.Create(false, true));
    const struct {
        Sound::SoundResource* resource;
        bool succeeds;
        std::int32_t kind;
        ALint openALLooping;
    } cases[] = {
        {single, true, SoundSource::kStatic, AL_TRUE},
        {pair, true, SoundSource::kIntroLoop, AL_FALSE},
        {stream, true, SoundSource::kStream, AL_FALSE},
        {single, true, SoundSource::kStatic, AL_TRUE},
        {stream, true, SoundSource::kStream, AL_FALSE},
        {&unloaded, false, SoundSource::kNone, AL_FALSE},
        {nullptr, true, SoundSource::kNone, AL_FALSE},
    };
    // The order switches between kinds and back; a rejected resource leaves kNone and a null one
    // clears to kNone successfully.
    for (const auto& entry : cases) {
        EXPECT_EQ(source.SetResource(entry.resource), entry.succeeds) << entry.kind;
        EXPECT_EQ(source.GetPlaybackKind(), entry.kind);
        // Queued sources loop through the streaming thread, never through OpenAL.
        if (entry.kind != SoundSource::kNone) {
            EXPECT_EQ(SourceInteger(source, AL_LOOPING), entry.openALLooping) << entry.kind;
        }
    }
    // The looping setting survives every change of resource, including the rejected and null ones.
    EXPECT_TRUE(source.GetLooping());
}

TEST_F(SourceTest, StoppingAStreamRefillsItFromTheStart)
{
    // 0.1 s in buffers of 0.01 s: the pass refills them while the source plays.
    const Bytes pcm = Pcm16(4410, 2, &RampSample);
    const std::string path = folder.Write("ramp.wav", Wave16(2, 44100, pcm));
    Sound::SoundResource* stream = manager.LoadStreamed(path.c_str(), 0.01f, 3);
    ASSERT_NE(stream, nullptr);
    // Created through the manager so that its streaming pass refills the buffers.
    Sound::SoundSource* source = manager.CreateSource(stream, true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(manager.PlaySource(source));
    // Past its first buffers.
    output.Mix(1764);
    ASSERT_TRUE(manager.StopSource(source));

    EXPECT_FALSE(source->IsActive());
    // Stopping rewinds the source to AL_INITIAL with all three buffers queued again and offset 0.
    EXPECT_EQ(SourceInteger(*source, AL_SOURCE_STATE), AL_INITIAL);
    EXPECT_EQ(SourceInteger(*source, AL_BUFFERS_QUEUED), 3);
    EXPECT_EQ(SourceInteger(*source, AL_BYTE_OFFSET), 0);
    // The three buffers hold the first three chunks, so the file is read up to the fourth.
    const std::uint32_t chunk = stream->GetStreamBufferSize();
    std::uint32_t bytes = 0;
    // 0 means success; bytes receives the length of the chunk just read.
    ASSERT_EQ(stream->ReadChunk(bytes), 0);
    ASSERT_EQ(bytes, chunk);
    // The next read starts at 3 * chunk bytes into the PCM, right after the three queued chunks.
    EXPECT_EQ(0, std::memcmp(stream->GetPcm(), pcm.data() + 3 * chunk, bytes));
}

TEST_F(SourceTest, AnIntroLoopPairWhoseBuffersBothRanOutLoopsTheLoopBuffer)
{
    // 2205 frames are 0.05 s, split at 0.5 into an intro buffer and a loop buffer.
    Sound::SoundResource* pair = manager.LoadStatic(WriteRamp("pair.wav", 2205).c_str(), 0.5f);
    ASSERT_NE(pair, nullptr);
    // Outside the manager's lists, so that no streaming pass comes first.
    SoundSource source;
    ASSERT_TRUE(source.Create(true, true));
    ASSERT_TRUE(source.SetResource(pair));
    ASSERT_TRUE(source.Play());
    // Both buffers finish before any continuation happens.
    ASSERT_TRUE(output.MixUntil([&] { return SourceInteger(source, AL_BUFFERS_PROCESSED) == 2; }));
    // Continuing leaves only the loop buffer queued, looped by OpenAL, and the source plays again.
    ASSERT_TRUE(source.ContinueIntroLoop());
    EXPECT_EQ(SourceInteger(source, AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(SourceInteger(source, AL_LOOPING), AL_TRUE);
    EXPECT_TRUE(source.IsPlaying());
}
