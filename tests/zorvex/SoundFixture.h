#pragma once

#include "tests/sound/SoundTestFiles.h"
#include "tests/zorvex/GameFixture.h"

#include <functional>
#include <string>

namespace Sound {
class SoundManager;
}

namespace Zorvex {
class Layer;
}

namespace ZorvexTests {

// The shared game with its sound manager on OpenAL Soft's null driver, emptied of
// sources and resources before and after every test, and a folder for the test's
// sound files. Tests skip without a display or without a sound device.
class SoundFixture : public GameFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    ::Sound::SoundManager& Manager();

    // A 440 Hz sine, 16-bit mono at 22,050 Hz (44,100 bytes of PCM a second).
    static SoundTest::Bytes Tone(double seconds);
    std::string WriteTone(const std::string& name, double seconds) { return folder.Write(name, Tone(seconds)); }

    // Steps the layer a frame at a time (sleeping 1 ms between frames) until the
    // condition holds; false after 5 s.
    static bool RunFramesUntil(Zorvex::Layer& layer, const std::function<bool()>& condition);

    SoundTest::TempFolder folder;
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
