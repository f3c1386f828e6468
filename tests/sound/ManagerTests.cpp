/*
 * Checks SoundManager across its life. It covers the answers an uninitialised manager gives,
 * encoding without a device, initialising and shutting down, mixing on request on the loopback
 * device, listener and distance settings, and how sources, one-shots, streams and music behave as
 * they are mixed. Fixture tests drive the mixer through the fixture's output one block at a time,
 * so every wait is bounded by mixed frames rather than by time.
 */
#include "tests/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace SoundTest;
using Sound::SoundManager;
using Sound::SoundSource;

} // namespace

TEST(SoundManagerNullBackend, EveryOperationGivesItsQuietAnswer)
{
    // Without Initialize, each setter called here reports false and the getters give defaults:
    // gain 1, speed of sound 0, Doppler factor 1, distance model 2.
    SoundManager manager;
    const Math::Vector3D v{1.0f, 2.0f, 3.0f};
    std::int32_t id = -7;
    SoundSource stray;
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(manager.GetVendor().empty());
    EXPECT_FALSE(manager.SetListenerPosition(v));
    EXPECT_FALSE(manager.SetListenerVelocity(v));
    EXPECT_FALSE(manager.SetListenerOrientation(v, v));
    EXPECT_FALSE(manager.SetListenerGain(0.5f));
    EXPECT_FALSE(manager.SetSpeedOfSound(100.0f));
    EXPECT_FALSE(manager.SetDopplerFactor(2.0f));
    EXPECT_FALSE(manager.SetDistanceModel(3));
    EXPECT_EQ(manager.GetListenerPosition(), Math::Vector3D());
    EXPECT_EQ(manager.GetListenerGain(), 1.0f);
    EXPECT_EQ(manager.GetSpeedOfSound(), 0.0f);
    EXPECT_EQ(manager.GetDopplerFactor(), 1.0f);
    EXPECT_EQ(manager.GetDistanceModel(), 2);
    EXPECT_EQ(manager.Load("missing.wav"), nullptr);
    EXPECT_EQ(manager.LoadStatic("missing.wav", 0.0f), nullptr);
    EXPECT_EQ(manager.LoadStreamed("missing.ogg", 0.5f, 2), nullptr);
    EXPECT_EQ(manager.FindLoaded("missing.wav", 0.0f), nullptr);
    EXPECT_EQ(manager.FindResourceByName("missing.wav"), nullptr);
    EXPECT_EQ(manager.GetResourceAt(0), nullptr);
    Sound::SoundResource resource;
    EXPECT_EQ(manager.CreateSource(&resource, false, false), nullptr);
    EXPECT_FALSE(manager.ReleaseSource(&stray));
    EXPECT_FALSE(manager.PlaySource(&stray));
    EXPECT_FALSE(manager.PauseSource(&stray));
    EXPECT_FALSE(manager.StopSource(&stray));
    EXPECT_FALSE(manager.RewindSource(&stray));
    EXPECT_FALSE(manager.IsSourcePlaying(&stray));
    EXPECT_FALSE(manager.IsSourceActive(&stray));
    EXPECT_FALSE(manager.PlaySource(nullptr));
    EXPECT_FALSE(manager.PlayOneShot(&resource, &id, false, 1.0f, 1.0f));
    EXPECT_FALSE(manager.PlayOneShot3D(&resource, &id, v, v, 1.0f, 1.0f, 10.0f, false, 1.0f, 1.0f));
    EXPECT_FALSE(manager.PlayOneShotCone(&resource, &id, v, v, v, 30.0f, 60.0f, 0.5f, 1.0f, 1.0f, 10.0f, false, 1.0f,
                                         1.0f));
    // No play call wrote an id: the -7 set above survives all three failed one-shots.
    EXPECT_EQ(id, -7);
    EXPECT_FALSE(manager.StopOneShot(1));
    EXPECT_FALSE(manager.RewindOneShot(1));
    EXPECT_FALSE(manager.IsOneShotPlaying(1));
    EXPECT_FALSE(manager.IsOneShotActive(1));
    EXPECT_FALSE(manager.PlayMusic(&resource, true, 1.0f, 1.0f));
    EXPECT_FALSE(manager.StopMusic());
    EXPECT_FALSE(manager.RewindMusic());
    EXPECT_FALSE(manager.PauseMusic());
    EXPECT_FALSE(manager.IsMusicPlaying());
    EXPECT_FALSE(manager.SetMusicGain(0.5f));
    EXPECT_EQ(manager.GetMusicGain(), 0.0f);
    EXPECT_FALSE(manager.SetMusicPitch(2.0f));
    EXPECT_EQ(manager.GetMusicPitch(), 0.0f);
    EXPECT_FALSE(manager.SetMusicLooping(true));
    EXPECT_FALSE(manager.GetMusicLooping());
    // Reset, ReleaseAllResources and Shutdown run on the never-initialised manager and leave no
    // thread behind.
    manager.Reset();
    manager.ReleaseAllResources();
    manager.Shutdown();
    EXPECT_EQ(manager.GetThreadManager().GetThreadCount(), 0u);
}

// The encoder is no device operation: the silent manager encodes too.
TEST(SoundManagerEncoder, LevelsChooseTheQualityWithoutADevice)
{
    SoundManager manager;
    TempFolder folder;
    const std::string input = folder.Write("ramp.wav", Wave16(2, 22050, Pcm16(4000, 2, &RampSample)));
    std::vector<long> nominal;
    for (std::int32_t level : {0, 2, 9}) {
        const std::string output = folder.PathOf("level" + std::to_string(level) + ".ogg");
        ASSERT_TRUE(manager.EncodeWavToOgg(input.c_str(), output.c_str(), level)) << level;
        OggVorbis_File file;
        ASSERT_EQ(ov_fopen(output.c_str(), &file), 0) << level;
        nominal.push_back(ov_info(&file, -1)->bitrate_nominal);
        ov_clear(&file);
    }
    // Level 0 encodes at a lower nominal bitrate than level 2, while level 9 gives the same as
    // level 2.
    EXPECT_LT(nominal[0], nominal[1]);
    EXPECT_EQ(nominal[1], nominal[2]);
}

TEST(SoundManagerLifetime, InitializesOnceAndShutsDownWithTheThreadGone)
{
    SoundManager manager;
    ASSERT_EQ(manager.GetDeviceNames().size(), 1u);
    EXPECT_EQ(manager.GetDeviceNames()[0], "OpenAL Soft");
    // An index past the list opens the default device.
    ASSERT_TRUE(manager.Initialize(7, 30));
    // A second Initialize on a running manager fails and leaves the first device initialised.
    EXPECT_FALSE(manager.Initialize(-1, 30));
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.GetVendor(), "OpenAL Community");
    EXPECT_GT(manager.GetSpeedOfSound(), 300.0f);
    // Initialising starts exactly one managed thread. Shutdown must leave none, no current OpenAL
    // context and an empty vendor.
    EXPECT_EQ(manager.GetThreadManager().GetThreadCount(), 1u);

    manager.Shutdown();
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_EQ(manager.GetThreadManager().GetThreadCount(), 0u);
    EXPECT_TRUE(manager.GetVendor().empty());
    EXPECT_EQ(manager.GetSpeedOfSound(), 0.0f);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST(SoundManagerLifetime, OnlyTheLoopbackDeviceMixesOnRequest)
{
    std::vector<float> samples(2 * 64);
    SoundManager manager;
    // RenderFrames answers false before any device and on a normal device. Only the loopback
    // device mixes, and only for a non-null buffer and a count neither negative nor above
    // kMaxRenderFrames.
    EXPECT_FALSE(manager.RenderFrames(samples.data(), 64));
    ASSERT_TRUE(manager.Initialize(-1, 30));
    EXPECT_FALSE(manager.RenderFrames(samples.data(), 64));
    manager.Shutdown();

    ASSERT_TRUE(manager.InitializeLoopback(30));
    EXPECT_TRUE(manager.RenderFrames(samples.data(), 64));
    EXPECT_FALSE(manager.RenderFrames(samples.data(), -1));
    EXPECT_FALSE(manager.RenderFrames(samples.data(), SoundManager::kMaxRenderFrames + 1));
    EXPECT_FALSE(manager.RenderFrames(nullptr, 64));
    manager.Shutdown();
    EXPECT_FALSE(manager.RenderFrames(samples.data(), 64));
}

// The music source belongs to the context that Shutdown closes. Initialised again,
// the manager has one music source, made in the new context: an old one left in
// the list shared its OpenAL name with a new source, and removing it (Reset does)
// deleted that one.
TEST(SoundManagerLifetime, InitializedAgainAfterShutdownItPlaysMusic)
{
    TempFolder folder;
    const std::string path = folder.Write("ramp.wav", Wave16(2, 44100, Pcm16(4410, 2, &RampSample)));
    SoundManager manager;
    ASSERT_TRUE(manager.Initialize(-1, 30));
    manager.Shutdown();
    EXPECT_FALSE(manager.IsMusicPlaying());
    ASSERT_TRUE(manager.InitializeLoopback(30));
    // Reset after re-initialising removes sources, yet music must still play from the one music
    // source made in the new context.
    manager.Reset();
    ASSERT_TRUE(manager.PlayMusic(manager.LoadStatic(path.c_str(), 0.0f), false, 1.0f, 1.0f));
    EXPECT_TRUE(manager.IsMusicPlaying());
}

// However long the test takes between two looks, the source has played exactly
// as far as it was mixed.
TEST_F(ManagerTest, OnTheLoopbackDeviceASourcePlaysAsFarAsItIsMixed)
{
    SoundSource* source = manager.CreateSource(manager.LoadStatic(WriteRamp("ramp.wav", 44100).c_str(), 0.0f),
                                               false, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(manager.PlaySource(source));
    EXPECT_EQ(SourceInteger(*source, AL_SAMPLE_OFFSET), 0);
    // The offset moves by exactly the frames mixed, here three blocks.
    output.Mix(3 * kBlock);
    EXPECT_EQ(SourceInteger(*source, AL_SAMPLE_OFFSET), static_cast<ALint>(3 * kBlock));
}

TEST(SoundManagerDeathTest, InitializeWithoutADeviceFailsAndUndoesItself)
{
    // The threadsafe style re-runs the test binary for the death test, so the driver setting
    // reaches an OpenAL that has not yet read its driver list. The child exits 0 only if
    // Initialize failed and left no initialised state, thread, current context or playing music.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process, so that OpenAL first starts with a driver that does not exist.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            SoundManager manager;
            const bool initialised = manager.Initialize(-1, 30);
            const bool clean = !manager.IsInitialized() && manager.GetThreadManager().GetThreadCount() == 0 &&
                               alcGetCurrentContext() == nullptr && !manager.IsMusicPlaying();
            std::exit(!initialised && clean ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ManagerTest, DistanceModelOutsideTheTableIsOnlyRemembered)
{
    // Model 9 is kept and given back, but OpenAL stays on inverse distance clamped. Model 3 maps
    // to linear distance.
    EXPECT_TRUE(manager.SetDistanceModel(9));
    EXPECT_EQ(manager.GetDistanceModel(), 9);
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
    EXPECT_TRUE(manager.SetDistanceModel(3));
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE);
}

TEST_F(ManagerTest, ListenerValuesAreRememberedOnSuccess)
{
    EXPECT_TRUE(manager.SetListenerPosition({1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(manager.GetListenerPosition(), Math::Vector3D(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(manager.SetListenerOrientation({0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}));
    Math::Vector3D at;
    Math::Vector3D up;
    manager.GetListenerOrientation(at, up);
    EXPECT_EQ(at, Math::Vector3D(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(up, Math::Vector3D(0.0f, 1.0f, 0.0f));
    // A negative gain is refused, while zero is accepted and given back.
    EXPECT_FALSE(manager.SetListenerGain(-1.0f));
    EXPECT_TRUE(manager.SetListenerGain(0.0f));
    EXPECT_EQ(manager.GetListenerGain(), 0.0f);
}

TEST_F(ManagerTest, PlayingASourceThatPlaysDoesNotRestartIt)
{
    SoundSource* source = manager.CreateSource(manager.LoadStatic(WriteRamp("ramp.wav", 44100).c_str(), 0.0f),
                                               false, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(manager.PlaySource(source));
    // Mixing past 441 frames proves the source is under way before the second PlaySource, which
    // reports false and leaves the offset no lower.
    ASSERT_TRUE(output.MixUntil([&] { return SourceInteger(*source, AL_SAMPLE_OFFSET) > 441; }));
    const ALint reached = SourceInteger(*source, AL_SAMPLE_OFFSET);
    EXPECT_FALSE(manager.PlaySource(source));
    EXPECT_GE(SourceInteger(*source, AL_SAMPLE_OFFSET), reached);
    EXPECT_TRUE(manager.IsSourceActive(source));

    SoundSource stray;
    // Releasing a source this manager never created fails, and creating one with no resource gives
    // null.
    EXPECT_FALSE(manager.ReleaseSource(&stray));
    EXPECT_TRUE(manager.ReleaseSource(source));
    EXPECT_EQ(manager.CreateSource(nullptr, false, false), nullptr);
}

TEST_F(ManagerTest, FinishedManagedSourcesTurnInactive)
{
    SoundSource* single = manager.CreateSource(manager.LoadStatic(WriteRamp("short.wav", 441).c_str(), 0.0f), false,
                                               false);
    ASSERT_NE(single, nullptr);
    ASSERT_TRUE(manager.PlaySource(single));
    // The 441-frame sound ends within the give-up limit, after which the managed source reports
    // neither active nor playing.
    EXPECT_TRUE(output.MixUntil([&] { return !manager.IsSourceActive(single); }));
    EXPECT_FALSE(manager.IsSourcePlaying(single));
}

TEST_F(ManagerTest, FinishedOneShotsAreRemoved)
{
    Sound::SoundResource* blip = manager.LoadStatic(WriteRamp("blip.wav", 441).c_str(), 0.0f);
    std::int32_t id = 0;
    ASSERT_TRUE(manager.PlayOneShot(blip, &id, false, 1.0f, 1.0f));
    // One-shot ids are above zero, and a later one-shot gets a different id. Once a one-shot has
    // finished and been removed, stopping it fails.
    EXPECT_GT(id, 0);
    EXPECT_TRUE(manager.IsOneShotActive(id));
    EXPECT_TRUE(output.MixUntil([&] { return !manager.IsOneShotActive(id); }));
    EXPECT_FALSE(manager.IsOneShotPlaying(id));
    EXPECT_FALSE(manager.StopOneShot(id));
    std::int32_t coneId = 0;
    ASSERT_TRUE(manager.PlayOneShotCone(blip, &coneId, {1, 0, 0}, {}, {-1, 0, 0}, 30.0f, 90.0f, 0.25f, 1.0f, 1.0f,
                                        100.0f, false, 1.0f, 1.0f));
    EXPECT_NE(coneId, id);
    // A null resource fails even with a valid id pointer.
    EXPECT_FALSE(manager.PlayOneShot(nullptr, &id, false, 1.0f, 1.0f));
}

TEST_F(ManagerTest, OneShotStreamsLoopOnOrEndWhenDrained)
{
    // 0.1 s streamed in buffers of 0.04 s.
    const std::string path = WriteRamp("stream.wav", 4410);
    // Each stream holds 4,410 frames in buffers of 1,764, so the non-looping one drains after 0.1
    // s of mixing. The 6,615 frames mixed next are 0.15 s, past the end of a single play.
    std::int32_t looping = 0;
    std::int32_t once = 0;
    ASSERT_TRUE(manager.PlayOneShot(manager.LoadStreamed(path.c_str(), 0.04f, 2), &looping, true, 1.0f, 1.0f));
    ASSERT_TRUE(manager.PlayOneShot3D(manager.LoadStreamed(path.c_str(), 0.04f, 2), &once, {1, 0, 0}, {}, 1.0f, 1.0f,
                                      100.0f, false, 1.0f, 1.0f));
    EXPECT_TRUE(output.MixUntil([&] { return !manager.IsOneShotActive(once); }));
    // Well past its end, the looping one plays on.
    output.Mix(6615);
    EXPECT_TRUE(manager.IsOneShotActive(looping));
    EXPECT_TRUE(manager.IsOneShotPlaying(looping));
    // After StopOneShot, the looping one-shot is removed within the mixing limit.
    EXPECT_TRUE(manager.StopOneShot(looping));
    EXPECT_TRUE(output.MixUntil([&] { return !manager.IsOneShotActive(looping); }));
}

TEST_F(ManagerTest, AFinishedManagedStreamIsReadyToPlayFromItsStart)
{
    const Bytes pcm = Pcm16(2205, 2, &RampSample);
    Sound::SoundResource* stream = manager.LoadStreamed(folder.Write("s.wav", Wave16(2, 44100, pcm)).c_str(), 0.01f, 2);
    SoundSource* source = manager.CreateSource(stream, true, false);
    ASSERT_NE(source, nullptr);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(manager.PlaySource(source)) << round;
        ASSERT_TRUE(output.MixUntil([&] { return !manager.IsSourceActive(source); })) << round;
        // After each play has drained, both stream buffers are queued again and the offset is back
        // at 0, so the second round plays the whole sound.
        EXPECT_EQ(SourceInteger(*source, AL_BUFFERS_QUEUED), 2) << round;
        EXPECT_EQ(SourceInteger(*source, AL_SAMPLE_OFFSET), 0) << round;
    }
}

TEST_F(ManagerTest, AnIntroLoopPairLoopsItsLoopBuffer)
{
    // 2,205 frames split at 0.5 give an intro and a loop buffer. The source turns AL_LOOPING on,
    // and 4,410 frames later it still plays with one buffer queued.
    SoundSource* source = manager.CreateSource(manager.LoadStatic(WriteRamp("pair.wav", 2205).c_str(), 0.5f), true,
                                               true);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->GetPlaybackKind(), SoundSource::kIntroLoop);
    ASSERT_TRUE(manager.PlaySource(source));
    EXPECT_TRUE(output.MixUntil([&] { return SourceInteger(*source, AL_LOOPING) == AL_TRUE; }));
    output.Mix(4410);
    EXPECT_TRUE(manager.IsSourcePlaying(source));
    EXPECT_EQ(SourceInteger(*source, AL_BUFFERS_QUEUED), 1);
}

TEST_F(ManagerTest, ResetKeepsOnlyTheMusicSourceAndFreesEveryResource)
{
    const std::string path = WriteRamp("ramp.wav", 4410);
    Sound::SoundResource* music = manager.LoadStreamed(path.c_str(), 0.01f, 2);
    ASSERT_TRUE(manager.PlayMusic(music, true, 0.5f, 1.0f));
    EXPECT_EQ(manager.GetMusicGain(), 0.5f);
    EXPECT_TRUE(manager.GetMusicLooping());
    SoundSource* source = manager.CreateSource(manager.LoadStatic(path.c_str(), 0.0f), false, false);
    ASSERT_NE(source, nullptr);
    std::int32_t id = 0;
    // The one-shot reuses the cached static resource, so the source and the one-shot share one
    // resource that Reset must free.
    ASSERT_TRUE(manager.PlayOneShot(manager.FindLoaded(path.c_str(), 0.0f), &id, true, 1.0f, 1.0f));

    // The fade-out before the stop waits for the mixer.
    output.MixDuring([&] { manager.Reset(); });
    EXPECT_FALSE(manager.IsMusicPlaying());
    EXPECT_FALSE(manager.ReleaseSource(source));
    EXPECT_FALSE(manager.IsOneShotActive(id));
    // Reset stops the music, drops the source so releasing it fails, ends the one-shot, and
    // empties the resource list and cache.
    EXPECT_EQ(manager.GetResourceAt(0), nullptr);
    EXPECT_EQ(manager.FindLoaded(path.c_str(), 0.0f), nullptr);

    // Music plays again after Reset, from a newly loaded resource, through the kept music source.
    ASSERT_TRUE(manager.PlayMusic(manager.Load(path.c_str()), false, 1.0f, 1.0f));
    EXPECT_TRUE(manager.IsMusicPlaying());
}
