#include "game/RVN_LevelObjects.h"
#include "game/RVN_MyGame.h"
#include "gui/Gui_HUD.h"
#include "input/Input_KeyCodes.h"
#include "tests/game/levels/TutorialFixture.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Text.h"

#include <gtest/gtest.h>

// The tutorial's director in the Help level built by the real factory: its start, the
// typing, the score, combo, fever and bullet time, pause and the death sequence.

namespace {

using GamePlay::TutorialTest;
using HelperMindTest = TutorialTest;

const char* const kWelcome = "Welcome to QUIVALA \nO Dididado Vod! ";

bool IsMusicPlaying()
{
    const Zorvex::Level* level = Zorvex::GetGame()->GetCurrentLevel();
    return level->GetJukeBox() != nullptr && level->GetJukeBox()->IsPlaying();
}

float EmissionRate(const char* name)
{
    float minimum = -1.0f;
    float maximum = -1.0f;
    Zorvex::FindObjectByName<Zorvex::ParticleSystem>(name)->GetEmissionRate(minimum, maximum);
    EXPECT_EQ(minimum, maximum) << name;
    return maximum;
}

TEST_F(HelperMindTest, StartsWithTheJingleTheFormLockedAndEverythingBlocked)
{
    Frame({});
    const HelperMind& director = Director();
    EXPECT_TRUE(IsLevelSoundPlaying("loopstart"));
    EXPECT_FALSE(director.IsMusicStarted());
    EXPECT_TRUE(Player().IsFormLocked());
    EXPECT_EQ(Find<Zorvex::Text>("PauseText").GetText(), "RIGHT CLICK on the Dididado Vod\nto unpause the game!");
    EXPECT_EQ(Find<Zorvex::Sprite>("pauseoverlay").GetOpacity(), 0.0f);
    EXPECT_TRUE(director.IsComboCountingBlocked());
    EXPECT_TRUE(director.IsTaskCountingBlocked());
    EXPECT_TRUE(director.IsBulletTimeBlocked());
    EXPECT_EQ(PageName(), "WELCOME");
    EXPECT_EQ(HelpText(), "");

    // A left click does not switch the locked form.
    LeftClick();
    EXPECT_EQ(Player().GetForm(), HelpingOne::kDot);
}

// The music follows the jingle in the first unpaused frame after it has ended, once;
// a level without the jingle starts it at once.
TEST_F(HelperMindTest, TheMusicStartsOnceTheJingleHasEnded)
{
    Frames(3);
    EXPECT_FALSE(Director().IsMusicStarted());
    Frame({.right = true});
    StopLevelSound("loopstart");
    Frames(5);
    EXPECT_FALSE(Director().IsMusicStarted()) << "paused";
    RightClick();
    EXPECT_TRUE(Director().IsMusicStarted());
    EXPECT_TRUE(IsMusicPlaying());

    Zorvex::GetGame()->GetCurrentLevel()->GetJukeBox()->StopMusic();
    Frames(3);
    EXPECT_FALSE(IsMusicPlaying()) << "started once only";
}

TEST_F(HelperMindTest, WithoutTheJingleTheMusicStartsInTheFirstFrame)
{
    Find<Zorvex::Sound>("loopstart").Destroy();
    Frame({});
    Frame({});
    EXPECT_TRUE(Director().IsMusicStarted());
}

// A text of n characters shows n - 1 of them after n frames and is complete after
// n + 1; its last character never shows. A click counts only from the frame after.
TEST_F(HelperMindTest, TypesOneCharacterPerFrameAndWaitsForItsEnd)
{
    const int length = static_cast<int>(std::string(kWelcome).size());
    Frames(length);
    EXPECT_FALSE(Director().IsTextComplete());
    EXPECT_EQ(HelpText(), std::string(kWelcome).substr(0, length - 1));
    Frame({.left = true});
    EXPECT_TRUE(Director().IsTextComplete());
    EXPECT_EQ(HelpText(), std::string(kWelcome).substr(0, length - 1));
    EXPECT_FALSE(Director().IsPageDone()) << "the click came with the last typing step";
    EXPECT_EQ(Find<Zorvex::Text>("continuetext").GetOpacity(), 0.0f);

    Frame({});
    Frame({});
    EXPECT_NEAR(Find<Zorvex::Text>("continuetext").GetOpacity(), 0.02f, 1e-6f);
    EXPECT_FALSE(Director().IsPageDone());
    Frame({.left = true});
    EXPECT_TRUE(Director().IsPageDone());
    Frame({});
    EXPECT_EQ(PageName(), "WELCOME2");
    EXPECT_EQ(HelpText(), "");
}

TEST_F(HelperMindTest, AClickBeforeTheTextIsTypedOutDoesNothing)
{
    Frame({});
    for (int frame = 0; frame < 10; ++frame) {
        LeftClick();
    }
    EXPECT_EQ(PageName(), "WELCOME");
    EXPECT_FALSE(Director().IsPageDone());
}

// The displayed score climbs by 100 while more than 100 behind, then by 10.
TEST_F(HelperMindTest, TheScoreDisplayClimbsInStepsOfAHundredThenTen)
{
    Frame({});
    Director().AddScoreCombo();
    Director().AddScoreCombo();
    Director().AddScore(20);
    EXPECT_EQ(Director().GetScore(), 220);
    const int expected[] = {100, 200, 210, 220, 220};
    for (const int shown : expected) {
        Frame({});
        EXPECT_EQ(Director().GetDisplayedScore(), shown);
    }
    EXPECT_EQ(Find<Zorvex::Text>("HighScore").GetText(), "000000220");
    EXPECT_EQ(Find<Zorvex::Text>("HighScore2").GetText(), "000000220");
}

// Blocked combo counting still scores and restarts the combo window; unblocked, 20
// collects each within 200 frames of the one before start fever.
TEST_F(HelperMindTest, FeverComesAtTwentyCollectsOnceComboCountingIsUnblocked)
{
    Frame({});
    Frames(50);
    Director().AddScoreCombo();
    EXPECT_EQ(Director().GetCombo(), 0);
    EXPECT_EQ(Director().GetComboTimer(), 0);
    EXPECT_EQ(Director().GetScore(), 100);

    PlayUntil("FEVER4");
    // Only the collects counted here.
    Find<HelpEmitter>("slavehelpemitter").SetActive(false);
    EXPECT_FALSE(Director().IsComboCountingBlocked());
    Collect(19);
    Frames(HelperMind::kComboWindow);
    EXPECT_EQ(Director().GetCombo(), 19) << "the window is 200 frames";
    Frame({});
    EXPECT_EQ(Director().GetCombo(), 0) << "lost after 200 frames without a collect";
    EXPECT_FALSE(Director().IsFeverReached());

    Collect(HelperMind::kFeverCombo);
    EXPECT_TRUE(Director().IsFeverReached());
    EXPECT_EQ(Director().GetCombo(), 0);
    EXPECT_TRUE(Sweeper(true).IsActive());
    EXPECT_TRUE(Sweeper(true).IsUpward());
    EXPECT_TRUE(Sweeper(false).IsActive());
    EXPECT_FALSE(Sweeper(false).IsUpward());
    EXPECT_TRUE(IsLevelSoundPlaying("whoosher"));
    EXPECT_TRUE(IsLevelSoundPlaying("feverSpawn"));
    EXPECT_FALSE(IsLevelSoundPlaying("almostFever"));
}

// Bullet time needs 32 bullets in flight and its block lifted; 180 frames of it, and
// none again within 360 frames of its start.
TEST_F(HelperMindTest, BulletTimeStartsAtThirtyTwoBulletsOnceUnblocked)
{
    Frame({});
    for (int shot = 0; shot < 40; ++shot) {
        Director().OnBulletFired();
    }
    EXPECT_EQ(Director().GetBulletTime(), 0) << "blocked";
    for (int shot = 0; shot < 40; ++shot) {
        Director().OnBulletDestroyed();
    }

    PlayUntil("BULLETTIME5");
    // Only the bullets counted here.
    for (const char* name : {"slavehelpemitter", "slavehelpemitter2", "slavehelpemitter3", "slavehelpemitter4"}) {
        Find<HelpEmitter>(name).SetActive(false);
    }
    while (Director().GetLiveBullets() < HelperMind::kBulletTimeBullets - 1) {
        Director().OnBulletFired();
    }
    EXPECT_EQ(Director().GetBulletTime(), 0);
    Director().OnBulletFired();
    EXPECT_EQ(Director().GetBulletTime(), HelperMind::kBulletTimeFrames);
    EXPECT_EQ(Director().GetBulletTimeCooldown(), HelperMind::kBulletTimeCooldown);
    EXPECT_TRUE(Director().HasBulletTimeHappened());
    EXPECT_EQ(EmissionRate("bulletTimePS"), 100.0f);
    EXPECT_TRUE(IsLevelSoundPlaying("bullettimeStart"));

    Frames(60);
    EXPECT_EQ(EmissionRate("bulletTimePS"), 0.0f);
    Frames(60);
    EXPECT_TRUE(IsLevelSoundPlaying("bullettimeEnd"));
    Frames(60);
    EXPECT_EQ(Director().GetBulletTime(), 0);
    Director().OnBulletFired();
    EXPECT_EQ(Director().GetBulletTime(), 0) << "cooling down";
    Frames(180);
    Director().OnBulletFired();
    EXPECT_EQ(Director().GetBulletTime(), HelperMind::kBulletTimeFrames);

    // Paused, bullet time and its cooldown stand still.
    Frame({.right = true});
    ASSERT_TRUE(Director().IsPaused());
    const std::int32_t left = Director().GetBulletTime();
    const std::int32_t cooldown = Director().GetBulletTimeCooldown();
    Frames(30);
    EXPECT_EQ(Director().GetBulletTime(), left);
    EXPECT_EQ(Director().GetBulletTimeCooldown(), cooldown);
}

// A right click pauses; the page in force still sees it. While paused nothing runs,
// and only a right click within 20 units of the player resumes.
TEST_F(HelperMindTest, PausesAndResumesOnlyOnThePlayer)
{
    Frames(5);
    Director().AddScoreCombo();
    Director().StartDeath();
    Frame({.x = 50, .y = -100});
    Frame({.x = 50, .y = -100, .right = true});
    ASSERT_TRUE(Director().IsPaused());
    EXPECT_TRUE(Find<Zorvex::Text>("PauseText").GetVisible());
    EXPECT_FALSE(Find<Zorvex::Text>("helptext").GetVisible());
    EXPECT_EQ(Find<Zorvex::Sprite>("pauseoverlay").GetOpacity(), 0.5f);
    EXPECT_TRUE(Find<Zorvex::Sprite>("pointer").GetVisible());
    EXPECT_EQ(Find<Zorvex::Sprite>("pointer").GetPosition(), Player().GetPosition());
    EXPECT_TRUE(game->GetHUD()->IsCursorVisible());
    EXPECT_EQ(game->GetMasterVolume(), 0.5f);

    const std::string shown = Director().GetShownText().ToStd();
    const std::int32_t displayed = Director().GetDisplayedScore();
    const std::int32_t comboTimer = Director().GetComboTimer();
    const std::int32_t deathTimer = Director().GetDeathTimer();
    Frame({.x = 50, .y = -100});
    Frame({.x = 50 + 25, .y = -100, .right = true});
    Frames(30, {.x = 75, .y = -100});
    EXPECT_TRUE(Director().IsPaused()) << "25 units from the player";
    EXPECT_EQ(Director().GetShownText().ToStd(), shown);
    EXPECT_EQ(Director().GetDisplayedScore(), displayed);
    EXPECT_EQ(Director().GetComboTimer(), comboTimer);
    EXPECT_EQ(Director().GetDeathTimer(), deathTimer);
    EXPECT_TRUE(Find<Zorvex::Text>("PauseText").GetVisible());

    Frame({.x = 50 + 12, .y = -100 + 16, .keys = {Input::KEY_ESCAPE}});
    EXPECT_FALSE(Director().IsPaused()) << "Escape 20 units from the player";
    EXPECT_FALSE(Find<Zorvex::Text>("PauseText").GetVisible());
    EXPECT_TRUE(Find<Zorvex::Text>("helptext").GetVisible());
    EXPECT_EQ(Find<Zorvex::Sprite>("pauseoverlay").GetOpacity(), 0.0f);
    EXPECT_FALSE(Find<Zorvex::Sprite>("pointer").GetVisible());
    EXPECT_FALSE(game->GetHUD()->IsCursorVisible());
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);
}

TEST_F(HelperMindTest, PausingWhileMutedLeavesTheVolumeAlone)
{
    Frame({});
    game->SetMuted(true);
    game->SetMasterVolume(0.0f);
    RightClick();
    ASSERT_TRUE(Director().IsPaused());
    EXPECT_EQ(game->GetMasterVolume(), 0.0f);
    RightClick();
    ASSERT_FALSE(Director().IsPaused());
    EXPECT_EQ(game->GetMasterVolume(), 0.0f);
}

// The death sequence runs 240 unpaused frames; the player then comes back as a dot,
// its form lock as it was.
TEST_F(HelperMindTest, RespawnsThePlayerAsADotAfterTheDeathSequence)
{
    PlayUntil("CIRCLEEMITTER");
    ASSERT_EQ(Player().GetForm(), HelpingOne::kCircle);
    Player().Hit();
    EXPECT_TRUE(Director().IsPlayerDying());
    EXPECT_EQ(Director().GetDeathTimer(), HelperMind::kDeathFrames);
    EXPECT_EQ(EmissionRate("vortexPS"), 4.0f);
    EXPECT_EQ(EmissionRate("explodePS"), 128.0f);
    Frames(HelperMind::kDeathFrames - 1);
    EXPECT_TRUE(Player().IsDead());
    Frame({});
    EXPECT_FALSE(Director().IsPlayerDying());
    EXPECT_FALSE(Player().IsDead());
    EXPECT_EQ(Player().GetForm(), HelpingOne::kDot);
    EXPECT_TRUE(Player().IsFormLocked());
    EXPECT_EQ(EmissionRate("vortexPS"), 0.0f);
    EXPECT_EQ(EmissionRate("explodePS"), 0.0f);
}

} // namespace
