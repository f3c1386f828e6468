#pragma once

#include "sound/Sound_Manager.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace SoundTest {

// Polls every millisecond until the condition holds; false after the time-out.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline ALint SourceInteger(const Sound::SoundSource& source, ALenum parameter)
{
    ALint value = -1;
    alGetSourcei(source.GetALSource(), parameter, &value);
    return value;
}

inline ALint BufferSize(std::uint32_t buffer)
{
    ALint size = -1;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

// An initialised manager with a short streaming period and a folder for the test's files.
class ManagerTest : public testing::Test {
protected:
    static constexpr std::int32_t kPeriod = 5;

    void SetUp() override { ASSERT_TRUE(manager.Initialize(-1, kPeriod)); }

    // A 16-bit stereo 44,100 Hz ramp of that many frames, written as a WAV file.
    std::string WriteRamp(const std::string& name, std::uint32_t frames)
    {
        return folder.Write(name, Wave16(2, 44100, Pcm16(frames, 2, &RampSample)));
    }

    TempFolder folder;
    Sound::SoundManager manager;
};

} // namespace SoundTest
