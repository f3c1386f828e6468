/*
 * Moves the game's sound manager onto a loopback device for each sound test, so playback advances
 * only as far as the test mixes frames, and puts it back on the default device afterwards.
 * SoundFixture::SetUp skips when the game has no initialized sound engine, then builds a
 * LoopbackSound. TearDown destroys it. Tone builds a WAV file in memory, and ResourceFile writes
 * bytes under the game's Resources folder and deletes them when it is destroyed.
 */
#include "tests/zorvex/SoundFixture.h"

#include "pal/PAL_Path.h"
#include "sound/Sound_Manager.h"
#include "zorvex/Zorvex_Layer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace ZorvexTests {

LoopbackSound::LoopbackSound(::Sound::SoundManager& manager) : manager_(manager), output_(manager)
{
    manager_.Reset();
    manager_.Shutdown();
    // open_ records whether the loopback device opened, so SetUp can fail the test instead of
    // mixing on a device that isn't there.
    open_ = manager_.InitializeLoopback(kGameStreamingPeriod);
}

// Reset fades playing sources out and waits for the mixer to carry the fade.
LoopbackSound::~LoopbackSound()
{
    output_.MixDuring([this] { manager_.Reset(); });
    manager_.Shutdown();
    manager_.Initialize(-1, kGameStreamingPeriod);
}

void SoundFixture::SetUp()
{
    GameFixture::SetUp();
    // A skip inside GameFixture::SetUp only returns from that call, so it is checked again here
    // before the game's sound engine is touched.
    if (IsSkipped()) {
        return;
    }
    if (GetGame().GetSoundEngine() == nullptr || !GetGame().GetSoundEngine()->IsInitialized()) {
        GTEST_SKIP() << "needs OpenAL Soft's null driver";
    }
    loopback = std::make_unique<LoopbackSound>(Manager());
    ASSERT_TRUE(loopback->IsOpen());
}

void SoundFixture::TearDown()
{
    // Destroying the loopback object here hands the manager back to the default device before the
    // next test builds its own.
    loopback.reset();
}

::Sound::SoundManager& SoundFixture::Manager()
{
    return *GetGame().GetSoundEngine();
}

SoundTest::Bytes SoundFixture::Tone(double seconds)
{
    constexpr std::uint32_t kRate = 22050;
    // The frame count is truncated: Tone(0.02) gives 441 frames. For frame 12, 8000 * sin(2π * 440
    // * 12 / 22050) is about 7981.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    return SoundTest::Wave16(1, kRate, SoundTest::Pcm16(frames, 1, [](std::uint32_t frame, std::uint32_t) {
        return static_cast<std::int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * frame / kRate));
    }));
}

bool SoundFixture::RunFramesUntil(Zorvex::Layer& layer, const std::function<bool()>& condition)
{
    // MixUntil gives up at kGiveUpFrames, so a condition that never holds returns false instead of
    // hanging the test.
    return Output().MixUntil(condition, SoundTest::LoopbackOutput::kGiveUpFrames, [&] { layer.Update(kFrame); });
}

ResourceFile::ResourceFile(const Zorvex::Game& game, const std::string& folder, const std::string& name,
                           const SoundTest::Bytes& bytes)
    : path_(game.GetDirectory() + "\\Resources\\" + folder.c_str() + "\\" + name.c_str())
{
    const std::filesystem::path native = PAL::ToNativePath(path_.c_str());
    std::filesystem::create_directories(native.parent_path());
    std::ofstream file(native, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ResourceFile::~ResourceFile()
{
    // The error_code overload keeps a missing file or a failed remove from throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove(PAL::ToNativePath(path_.c_str()), ignored);
}

} // namespace ZorvexTests
