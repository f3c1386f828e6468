#include "game/RVN_LevelObjects.h"
#include "gui/Gui_HUD.h"
#include "tests/game/levels/GamePlayFixture.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

// What the Game level shows and sounds as play runs: the sounds of the countdown, the
// combos, bullet time and death, the particle systems, the pause screen and the texts.
// Sounds play on OpenAL Soft's null device, in real time: every check comes within
// a few frames of the play, well inside the shortest sound, or ends a sound by hand.
namespace {

using GameCueTest = GamePlay::GamePlayTest;

Zorvex::Sound& SoundNamed(const char* name)
{
    return *Zorvex::FindObjectByName<Zorvex::Sound>(name);
}

void StopSounds(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        SoundNamed(name).Stop();
    }
}

float EmissionOf(const char* name)
{
    float minimum = -1;
    float maximum = -1;
    Zorvex::FindObjectByName<Zorvex::ParticleSystem>(name)->GetEmissionRate(minimum, maximum);
    EXPECT_EQ(minimum, maximum) << name;
    return maximum;
}

std::string TextOf(const char* name)
{
    return Zorvex::FindObjectByName<Zorvex::Text>(name)->GetText().c_str();
}

Zorvex::Sprite& SpriteNamed(const char* name)
{
    return *Zorvex::FindObjectByName<Zorvex::Sprite>(name);
}

TEST_F(GameCueTest, TheCountdownSoundsThenLoopstartAndTheMusicFollowsItsEnd)
{
    Frame({});
    EXPECT_TRUE(IsLevelSoundPlaying("countdown"));
    EXPECT_FALSE(IsLevelSoundPlaying("loopstart"));
    Frames(300);
    EXPECT_FALSE(Director().IsStarted());
    EXPECT_FALSE(IsLevelSoundPlaying("loopstart"));
    Frame({});
    ASSERT_TRUE(Director().IsStarted());
    EXPECT_TRUE(IsLevelSoundPlaying("loopstart"));
    Frames(2);
    EXPECT_FALSE(Director().IsMusicStarted());
    EXPECT_FALSE(game->GetCurrentLevel()->GetJukeBox()->IsMeantToPlay());
    SoundNamed("loopstart").Stop();
    Frame({});
    EXPECT_TRUE(Director().IsMusicStarted());
    EXPECT_TRUE(game->GetCurrentLevel()->GetJukeBox()->IsMeantToPlay());
    EXPECT_EQ(game->GetCurrentLevel()->GetJukeBox()->GetCurrentTrack(), 0);
}

// The combo's stages, collect by collect: which cues sound at the step that reaches
// the combo (the three are stopped before every step but the fever's, so that a cue
// that keeps looping from the stage before shows as stopped).
TEST_F(GameCueTest, CombosSoundFeverSpawnAlmostFeverAndTheWhoosh)
{
    struct Stage {
        std::int32_t combo;
        bool feverSpawn;
        bool almostFever;
        bool whoosher;
        bool stopFirst;
    };
    const Stage stages[] = {
        {49, false, false, false, true},  {50, true, false, false, true},  {51, false, false, false, true},
        {100, true, false, false, true},  {150, true, true, false, true},  {174, false, true, false, false},
        {175, true, false, true, false},
    };
    RemoveEmitterTemplate();
    PlayCountdown();
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.combo);
        if (stage.stopFirst) {
            StopSounds({"feverSpawn", "almostFever", "whoosher"});
        }
        while (Director().GetCombo() < stage.combo - 1) {
            Director().AddScoreCombo(100);
        }
        StopSounds({"feverSpawn", "whoosher"});
        Director().AddScoreCombo(100);
        EXPECT_EQ(IsLevelSoundPlaying("feverSpawn"), stage.feverSpawn);
        EXPECT_EQ(IsLevelSoundPlaying("almostFever"), stage.almostFever);
        EXPECT_EQ(IsLevelSoundPlaying("whoosher"), stage.whoosher);
    }
    EXPECT_EQ(Director().GetCombo(), 0);
}

// "almostFever" loops until the combo lapses, in the 201st running frame without a collect.
TEST_F(GameCueTest, ALapsedComboSilencesAlmostFever)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    while (Director().GetCombo() < 150) {
        Director().AddScoreCombo(100);
    }
    Frames(200);
    EXPECT_EQ(Director().GetCombo(), 150);
    EXPECT_TRUE(IsLevelSoundPlaying("almostFever"));
    Frame({});
    EXPECT_EQ(Director().GetCombo(), 0);
    EXPECT_FALSE(IsLevelSoundPlaying("almostFever"));
}

// Bullet time: the ring at 100 and "bullettimeStart" at once, the ring off after 60
// frames, "bullettimeEnd" after 120.
TEST_F(GameCueTest, BulletTimeRingsAndSoundsItsStartAndEnd)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    for (int bullet = 0; bullet < 150; ++bullet) {
        Director().OnBulletFired();
    }
    EXPECT_EQ(EmissionOf("bulletTimePS"), 100.0f);
    EXPECT_TRUE(IsLevelSoundPlaying("bullettimeStart"));
    Frames(59);
    EXPECT_EQ(EmissionOf("bulletTimePS"), 100.0f);
    Frame({});
    EXPECT_EQ(EmissionOf("bulletTimePS"), 0.0f);
    Frames(59);
    EXPECT_FALSE(IsLevelSoundPlaying("bullettimeEnd"));
    Frame({});
    EXPECT_TRUE(IsLevelSoundPlaying("bullettimeEnd"));
}

// A death swirls and explodes at the player, and both stop with the respawn.
TEST_F(GameCueTest, ADeathSwirlsAndExplodesWhereThePlayerWas)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    Frame({.x = -120, .y = 80});
    Player().Hit();
    for (const auto& [name, rate] : {std::pair{"vortexPS", 4.0f}, {"explodePS", 128.0f}}) {
        EXPECT_EQ(EmissionOf(name), rate) << name;
        EXPECT_EQ(Zorvex::FindObjectByName<Zorvex::ParticleSystem>(name)->GetPosition(), Math::Vector2D(-120, 80))
            << name;
    }
    Frames(239, {.x = -120, .y = 80});
    EXPECT_EQ(EmissionOf("explodePS"), 128.0f);
    Frame({.x = -120, .y = 80});
    EXPECT_EQ(EmissionOf("vortexPS"), 0.0f);
    EXPECT_EQ(EmissionOf("explodePS"), 0.0f);
}

// A collect sounds exactly one of the four collect sounds, drawn at random.
TEST_F(GameCueTest, ACollectSoundsOneOfTheFourCollectSounds)
{
    RemoveEmitterTemplate();
    Frames(2, {.y = -100});
    const Core::SmartPointer<Bullet> bullet = FireBullet(60, -100, {-10, 0}, Bullet::kDot);
    for (int frame = 0; frame < 30 && !bullet->IsCollected(); ++frame) {
        Frame({.y = -100});
    }
    ASSERT_TRUE(bullet->IsCollected());
    int playing = 0;
    for (const char* name : {"collectSound1", "collectSound2", "collectSound3", "collectSound4"}) {
        playing += IsLevelSoundPlaying(name) ? 1 : 0;
    }
    EXPECT_EQ(playing, 1);
}

// Paused: the cursor, the message, the half-dark overlay, the pointer on the player and
// the menu button; resumed, all of it goes again.
TEST_F(GameCueTest, ThePauseShowsItsScreenAndTheResumeTakesItAway)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    EXPECT_TRUE(SpriteNamed("rightFeverUI").GetFlipHorizontal());
    EXPECT_TRUE(SpriteNamed("bottomFeverUI").GetFlipVertical());
    struct Screen {
        bool paused;
        bool cursor;
        bool message;
        float overlay;
        bool pointer;
        bool menuButton;
    };
    const Screen running{false, false, false, 0.0f, false, false};
    const Screen paused{true, true, true, 0.5f, true, true};
    auto expectScreen = [this](const Screen& screen) {
        EXPECT_EQ(Director().IsPaused(), screen.paused);
        EXPECT_EQ(game->GetHUD()->IsCursorVisible(), screen.cursor);
        EXPECT_EQ(Zorvex::FindObjectByName<Zorvex::Text>("PauseText")->GetVisible(), screen.message);
        EXPECT_FLOAT_EQ(SpriteNamed("pauseoverlay").GetOpacity(), screen.overlay);
        EXPECT_EQ(SpriteNamed("pointer").GetVisible(), screen.pointer);
        EXPECT_EQ(SpriteNamed("ingame_menubutton").GetVisible(), screen.menuButton);
    };
    // The game screen hides the cursor as it is entered; the screen flow does not run here.
    game->GetHUD()->SetCursorVisible(false);
    Frame({.x = 60, .y = -40});
    expectScreen(running);
    EXPECT_EQ(TextOf("PauseText"), "RIGHT CLICK on the Dididado Vod\nto unpause the game!");
    Frame({.x = 60, .y = -40, .right = true});
    Frame({.x = 60, .y = -40});
    expectScreen(paused);
    EXPECT_EQ(SpriteNamed("pointer").GetPosition(), Math::Vector2D(60, -40));
    Frame({.x = 60, .y = -40, .right = true});
    Frame({.x = 60, .y = -40});
    expectScreen(running);
}

// The texts start as the rules will write them; the score shows nine digits and the
// clock "MM:SS", counting on through a pause.
TEST_F(GameCueTest, TheTextsStartZeroAndTheClockCountsThroughThePause)
{
    Frame({});
    for (const auto& [name, text] : {std::pair{"HighScore", "000000000"}, {"HighScore2", "000000000"},
                                     {"timer", "00:00"}, {"PlayerLife", "3 x Life"}, {"PlayerLife2", "3 x Life"}}) {
        EXPECT_EQ(TextOf(name), text) << name;
    }
    RemoveEmitterTemplate();
    PlayCountdown();
    Director().AddScore(75);
    Frames(15);
    EXPECT_EQ(TextOf("HighScore"), "000000075");
    EXPECT_EQ(TextOf("HighScore2"), "000000075");
    Frame({.right = true});
    ASSERT_TRUE(Director().IsPaused());
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    Frame({.x = 0, .y = -200});
    Frame({.x = 0, .y = -200, .right = true});
    ASSERT_FALSE(Director().IsPaused());
    Frame({});
    const std::string clock = TextOf("timer");
    EXPECT_GE(clock, "00:01");
    EXPECT_LT(clock, "01:00");
}

} // namespace
