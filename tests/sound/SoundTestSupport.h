#pragma once

#include "sound/Sound_Manager.h"
#include "tests/sound/LoopbackOutput.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>

namespace SoundTest {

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

// A manager with a short streaming period on the loopback device, where sources
// play only as far as the test mixes them, and a folder for the test's files.
class ManagerTest : public testing::Test {
protected:
    static constexpr std::int32_t kPeriod = 5;
    // 1/300 s: shorter than the shortest stream buffer the tests load.
    static constexpr std::size_t kBlock = 147;

    void SetUp() override { ASSERT_TRUE(manager.InitializeLoopback(kPeriod)); }

    // A 16-bit stereo 44,100 Hz ramp of that many frames, written as a WAV file.
    std::string WriteRamp(const std::string& name, std::uint32_t frames)
    {
        return folder.Write(name, Wave16(2, 44100, Pcm16(frames, 2, &RampSample)));
    }

    TempFolder folder;
    Sound::SoundManager manager;
    LoopbackOutput output{manager, kBlock};
};

} // namespace SoundTest
