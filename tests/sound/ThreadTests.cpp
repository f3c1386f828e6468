/*
 * Stress tests for the streaming thread on a real device. Managers are created and destroyed while
 * their streams play, and the main thread changes settings while passes run. A 0.05 s stream in
 * 0.005 s buffers keeps each pass busy. Apart from the asserted return values, the tests check
 * only that nothing crashes or hangs.
 */
#include "tests/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace SoundTest;

// A looping stream of 0.05 s in buffers of 0.005 s: a pass has work nearly every time.
Sound::SoundSource* PlayBusyStream(Sound::SoundManager& manager, const std::string& path)
{
    Sound::SoundSource* source = manager.CreateSource(manager.LoadStreamed(path.c_str(), 0.005f, 2), true, true);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function returning a
    // value.
    EXPECT_NE(source, nullptr);
    EXPECT_TRUE(manager.PlaySource(source));
    return source;
}

} // namespace

// These run under ThreadSanitizer too (scripts/test.sh).
TEST(SoundThreads, ManagersComeAndGoWhileTheirStreamsPlay)
{
    TempFolder folder;
    const std::string path = folder.Write("stream.wav", Wave16(2, 44100, Pcm16(2205, 2, &RampSample)));
    // Fifty lifetimes; the 0 to 4 ms sleep varies how far the streaming thread has got when each
    // manager is destroyed with its source and one-shot still playing.
    for (int lifetime = 0; lifetime < 50; ++lifetime) {
        Sound::SoundManager manager;
        ASSERT_TRUE(manager.Initialize(-1, 1)) << lifetime;
        PlayBusyStream(manager, path);
        std::int32_t id = 0;
        EXPECT_TRUE(manager.PlayOneShot(manager.LoadStreamed(path.c_str(), 0.005f, 2), &id, false, 1.0f, 1.0f));
        std::this_thread::sleep_for(std::chrono::milliseconds(lifetime % 5));
    }
}

TEST(SoundThreads, MainThreadSettingsDuringPassesAreSafe)
{
    TempFolder folder;
    const std::string path = folder.Write("stream.wav", Wave16(2, 44100, Pcm16(2205, 2, &RampSample)));
    Sound::SoundManager manager;
    ASSERT_TRUE(manager.Initialize(-1, 1));
    Sound::SoundSource* source = PlayBusyStream(manager, path);
    ASSERT_TRUE(manager.PlayMusic(manager.LoadStreamed(path.c_str(), 0.005f, 2), true, 1.0f, 1.0f));
    for (int step = 0; step < 300; ++step) {
        // Cycles 0.5, 0.55, through 0.95.
        const float value = 0.5f + static_cast<float>(step % 10) / 20.0f;
        EXPECT_TRUE(source->SetGain(value));
        EXPECT_TRUE(source->SetPitch(value));
        EXPECT_TRUE(source->SetLooping(step % 7 != 0));
        EXPECT_TRUE(manager.SetMusicGain(value));
        EXPECT_TRUE(manager.SetMusicLooping(step % 5 != 0));
        // Every third step pauses; the other steps resume, with return values left unchecked.
        if (step % 3 == 0) {
            EXPECT_TRUE(manager.PauseSource(source));
            EXPECT_TRUE(manager.PauseMusic());
        } else {
            manager.PlaySource(source);
        }
        manager.IsSourceActive(source);
        manager.IsMusicPlaying();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    manager.Shutdown();
    // After Shutdown the thread manager reports no threads.
    EXPECT_EQ(manager.GetThreadManager().GetThreadCount(), 0u);
}
