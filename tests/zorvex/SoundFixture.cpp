#include "tests/zorvex/SoundFixture.h"

#include "pal/PAL_Path.h"
#include "sound/Sound_Manager.h"
#include "zorvex/Zorvex_Layer.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

namespace ZorvexTests {

void SoundFixture::SetUp()
{
    GameFixture::SetUp();
    if (IsSkipped()) {
        return;
    }
    if (GetGame().GetSoundEngine() == nullptr || !GetGame().GetSoundEngine()->IsInitialized()) {
        GTEST_SKIP() << "needs OpenAL Soft's null driver";
    }
    Manager().Reset();
}

void SoundFixture::TearDown()
{
    if (!IsSkipped()) {
        Manager().Reset();
    }
}

::Sound::SoundManager& SoundFixture::Manager()
{
    return *GetGame().GetSoundEngine();
}

SoundTest::Bytes SoundFixture::Tone(double seconds)
{
    constexpr std::uint32_t kRate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    return SoundTest::Wave16(1, kRate, SoundTest::Pcm16(frames, 1, [](std::uint32_t frame, std::uint32_t) {
        return static_cast<std::int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * frame / kRate));
    }));
}

bool SoundFixture::RunFramesUntil(Zorvex::Layer& layer, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        layer.Update(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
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
    std::error_code ignored;
    std::filesystem::remove(PAL::ToNativePath(path_.c_str()), ignored);
}

} // namespace ZorvexTests
