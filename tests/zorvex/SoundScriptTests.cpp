#include "tests/zorvex/ScriptBindingFixture.h"

#include "sound/Sound_Manager.h"
#include "sound/Sound_Source.h"
#include "tests/sound/SoundTestFiles.h"
#include "tests/zorvex/SoundFixture.h"
#include "zorvex/Zorvex_Sound.h"

#include <AL/al.h>

#include <cmath>

namespace ZorvexTests {
namespace {

// A four-second looping sound, loaded whole, in the front layer, reached by scripts
// as "sound". The game is the test's own, and its sound manager is on the loopback
// device until the game goes: nothing is mixed, so the sound stays where the test
// puts it however long the test takes.
class SoundScriptTests : public ScriptBindingFixture {
protected:
    void SetUp() override
    {
        ScriptBindingFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        ::Sound::SoundManager& manager = *GetGame().GetSoundEngine();
        manager.Reset();
        manager.Shutdown();
        ASSERT_TRUE(manager.InitializeLoopback(kGameStreamingPeriod));
        const SoundTest::Bytes tone =
            SoundTest::Wave16(1, 22050, SoundTest::Pcm16(88200, 1, [](std::uint32_t frame, std::uint32_t) {
                return static_cast<std::int16_t>(8000.0 * std::sin(frame * 0.125));
            }));
        sound = QEL_NEW Zorvex::Sound(Core::String(folder.Write("tone.wav", tone).c_str()),
                                      Zorvex::Sound::kAtListener, 10.0f, true, 0.0f, false);
        Front().AddGameObject(sound);
        SetGlobal("sound", sound);
    }

    // The playback position of the sound's source in seconds.
    float Offset() const
    {
        float seconds = -1.0f;
        alGetSourcef(sound->GetSource()->GetALSource(), AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    SoundTest::TempFolder folder;
    Zorvex::Sound* sound = nullptr;
};

TEST_F(SoundScriptTests, PlayContinuesAPausedSoundAndRestartsWhenAsked)
{
    Run("sound:Play()");
    ASSERT_NE(sound->GetSource(), nullptr);
    alSourcef(sound->GetSource()->GetALSource(), AL_SEC_OFFSET, 3.0f);
    Run("sound:Pause()");
    EXPECT_EQ(Results("return sound:IsPlaying()"), "false");
    Run("sound:Play()");
    EXPECT_EQ(Results("return sound:IsPlaying()"), "true");
    EXPECT_GE(Offset(), 3.0f) << "continued where it paused";
    Run("sound:Play(true)");
    EXPECT_LT(Offset(), 1.0f) << "restarted";
}

TEST_F(SoundScriptTests, RejectedVolumesAndPitchesChangeNothing)
{
    EXPECT_EQ(Results("sound:SetVolume(0.5) sound:SetVolume(-1) sound:SetPitch(2) sound:SetPitch(0) "
                      "return sound:GetVolume(), sound:GetPitch()"),
              "0.5 2");
}

TEST_F(SoundScriptTests, DestroyStopsTheSoundAndTheLayerLetsItGo)
{
    GetGame().UpdateFrame(0.01f);
    Run("sound:Play()");
    EXPECT_EQ(Results("sound:Destroy() return sound:IsPlaying(), front:GetGameObjectsCount()"), "false 1");
    GetGame().UpdateFrame(0.01f);
    EXPECT_EQ(Results("return front:GetGameObjectsCount()"), "0");
}

TEST_F(SoundScriptTests, ACloneIsANewSoundWithoutAScript)
{
    EXPECT_EQ(Results("copy = sound:Clone() return copy ~= sound, copy:GetFileName() == sound:GetFileName(), "
                      "copy:ObjectFunction('Anything', 1)"),
              "true true");
    EXPECT_EQ(Results("return getmetatable(copy) == getmetatable(sound)"), "true");
}

} // namespace
} // namespace ZorvexTests
