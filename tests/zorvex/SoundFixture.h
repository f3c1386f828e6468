#pragma once

#include "tests/sound/LoopbackOutput.h"
#include "tests/sound/SoundTestFiles.h"
#include "tests/zorvex/GameFixture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Sound {
class SoundManager;
}

namespace Zorvex {
class Layer;
}

namespace ZorvexTests {

// The game's streaming period, in milliseconds.
constexpr std::int32_t kGameStreamingPeriod = 30;

// The game's sound manager on OpenAL Soft's loopback device for the life of the
// object, and on the default device again after it: sources play only as far as
// the test mixes them (GetOutput), however fast or slow the machine runs. The
// manager is reset before each switch, since a closed context takes its sources
// and buffers with it.
class LoopbackSound {
public:
    explicit LoopbackSound(::Sound::SoundManager& manager);
    ~LoopbackSound();
    LoopbackSound(const LoopbackSound&) = delete;
    LoopbackSound& operator=(const LoopbackSound&) = delete;

    bool IsOpen() const { return open_; }
    SoundTest::LoopbackOutput& GetOutput() { return output_; }

private:
    ::Sound::SoundManager& manager_;
    bool open_ = false;
    SoundTest::LoopbackOutput output_;
};

// The shared game with its sound manager on the loopback device (LoopbackSound),
// emptied of sources and resources before and after every test, and a folder for
// the test's sound files. Tests skip without a display or without a sound device.
class SoundFixture : public GameFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    ::Sound::SoundManager& Manager();
    // What the game's sound manager has mixed; each block is a game frame of sound.
    SoundTest::LoopbackOutput& Output() { return loopback->GetOutput(); }

    // A 440 Hz sine, 16-bit mono at 22,050 Hz (44,100 bytes of PCM a second).
    static SoundTest::Bytes Tone(double seconds);
    std::string WriteTone(const std::string& name, double seconds) { return folder.Write(name, Tone(seconds)); }

    // Mixes a game frame of sound and steps the layer a frame, until the condition
    // holds; false after 10 s of sound.
    bool RunFramesUntil(Zorvex::Layer& layer, const std::function<bool()>& condition);

    SoundTest::TempFolder folder;

private:
    std::unique_ptr<LoopbackSound> loopback;
};

// A file placed under the game's "\Resources\<folder>\" for the life of the object.
class ResourceFile {
public:
    ResourceFile(const Zorvex::Game& game, const std::string& folder, const std::string& name,
                 const SoundTest::Bytes& bytes);
    ~ResourceFile();
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    // The engine path ("<game directory>\Resources\<folder>\<name>").
    const Core::String& GetPath() const { return path_; }

private:
    Core::String path_;
};

} // namespace ZorvexTests
