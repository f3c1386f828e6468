/*
 * Drives the Mastermind director and the MorphingOne player through the gameplay fixture, frame by
 * frame, to pin down the countdown, score saturation and the climbing displayed score, combo
 * lapses and spawns, fever, bullet time, pause and the death sequence. Frame and Frames run whole
 * level updates with a given pointer, button and key input, while other tests call the director's
 * methods straight and read its counters and timers. Most play tests first remove the emitter
 * template and play out the countdown before they act. The arithmetic tests build their own
 * Mastermind after one frame and check it alone.
 */
#include "gui/Gui_HUD.h"
#include "input/Input_KeyCodes.h"
#include "tests/game/levels/GamePlayFixture.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sprite.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using GamePlay::GamePlayTest;
using MastermindTest = GamePlayTest;

// Returns null when the level has no sprite of that name, so every image check below is guarded
// and the test also holds for a level without the countdown images.
Zorvex::Sprite* CountdownImage(const char* name)
{
    return Zorvex::FindObjectByName<Zorvex::Sprite>(name);
}

// The first image fades from the first update, the second from update 201; play
// starts in update 302, not before (in update 301 when the level lacks the images).
TEST_F(MastermindTest, TheCountdownRunsThreeHundredAndOneUpdates)
{
    // With the images present the countdown's last update is 301, so play starts in update 302;
    // without them it ends one update earlier.
    const int lastCountdownUpdate = CountdownImage("countdown2") != nullptr ? 301 : 300;
    Frame({});
    // After the very first update the countdown reads 299 and the first image is already showing,
    // at 0.98 opacity.
    EXPECT_EQ(Director().GetCountdown(), 299);
    if (Zorvex::Sprite* first = CountdownImage("countdown1")) {
        EXPECT_TRUE(first->GetVisible());
        EXPECT_FLOAT_EQ(first->GetOpacity(), 0.98f);
    }
    // 199 more updates make 200 in all: the second image stays hidden through them and first
    // shows, at 0.99, in update 201.
    Frames(199);
    if (Zorvex::Sprite* second = CountdownImage("countdown2")) {
        EXPECT_FALSE(second->GetVisible());
    }
    Frame({});
    if (Zorvex::Sprite* second = CountdownImage("countdown2")) {
        EXPECT_TRUE(second->GetVisible());
        EXPECT_FLOAT_EQ(second->GetOpacity(), 0.99f);
    }
    // With the images this runs 301 - 201 = 100 more updates, ending on update 301, still inside
    // the countdown; the single frame after it starts play.
    Frames(lastCountdownUpdate - 201);
    EXPECT_FALSE(Director().IsStarted());
    Frame({});
    EXPECT_TRUE(Director().IsStarted());
    EXPECT_EQ(Director().GetCountdown(), -1);
    // The first emitter appears not in the update that starts play but in the one after it.
    EXPECT_EQ(CountOf("slaveemitter"), 0);
    Frame({});
    EXPECT_EQ(CountOf("slaveemitter"), 1);
    // Once play starts both images are hidden again with their opacity back at exactly 1.
    for (const char* name : {"countdown1", "countdown2"}) {
        if (Zorvex::Sprite* image = CountdownImage(name)) {
            EXPECT_FALSE(image->GetVisible()) << name;
            EXPECT_EQ(image->GetOpacity(), 1.0f) << name;
        }
    }
}

TEST_F(MastermindTest, DuringTheCountdownNoInputPausesAndNothingSpawns)
{
    Frame({});
    Frame({.right = true});
    Frame({.keys = {Input::KEY_ESCAPE}});
    // 1 + 1 + 1 + 290 = 293 updates, all short of the countdown's end, so neither the right clicks
    // nor escape may pause and no emitter or dot may spawn.
    Frames(290, {.right = true});
    EXPECT_FALSE(Director().IsPaused());
    EXPECT_EQ(CountOf("slaveemitter"), 0);
    EXPECT_EQ(CountOf("slavedot"), 0);
}

TEST_F(MastermindTest, ScoresSaturateAtOneBillion)
{
    struct Case {
        std::int32_t first;
        std::int32_t second;
        std::int32_t score;
        std::int32_t displayed;
    };
    // Each row adds first, then second. Sums up to 999,999,998 stand as they are and leave the
    // displayed score at 0; a sum of 999,999,999 or more, up to 2,000,000,001, reads 1,000,000,000
    // and the displayed score is set to it at once. Negative scores are not floored: -50 + 20
    // gives -30.
    const Case cases[] = {
        {100, 25, 125, 0},
        {999999000, 998, 999999998, 0},
        {999999000, 999, 1000000000, 1000000000},
        {999999999, 0, 1000000000, 1000000000},
        {2000000000, 1, 1000000000, 1000000000},
        {-50, 20, -30, 0},
    };
    Frame({});
    for (const Case& test : cases) {
        // A fresh director per row keeps the rows from adding onto each other's score.
        Mastermind director;
        director.AddScore(test.first);
        director.AddScore(test.second);
        EXPECT_EQ(director.GetScore(), test.score) << test.first << " + " << test.second;
        EXPECT_EQ(director.GetDisplayedScore(), test.displayed) << test.first << " + " << test.second;
    }
}

// The display climbs 5 a frame while the gap is 100 or less, else 100; it is not
// clamped to the score. Steps in sequence: points added, frames run, display after.
TEST_F(MastermindTest, TheDisplayedScoreClimbsInStepsOfFiveOrOneHundred)
{
    struct Step {
        std::int32_t points;
        int frames;
        std::int32_t displayed;
    };
    // Worked through: +75 leaves a gap of 75, so 14 frames of 5 reach 70 and the 15th 75; +100
    // makes the score 175 and 20 steps of 5 close the gap; +101 makes 276, a gap over 100, so one
    // step of 100 gives 275, then a step of 5 lands on 280, above the score, and the display holds
    // there while the score, even raised to 278, stays below it.
    const Step steps[] = {
        {75, 14, 70}, {0, 1, 75}, {0, 25, 75},        // 0 to 75 in exactly 15 frames
        {100, 1, 80}, {0, 19, 175},                   // a gap of 100 climbs by 5
        {101, 1, 275}, {0, 1, 280}, {0, 5, 280},      // 101 first by 100, then overshot
        {2, 3, 280},                                  // a display above the score waits
    };
    RemoveEmitterTemplate();
    PlayCountdown();
    for (const Step& step : steps) {
        Director().AddScore(step.points);
        Frames(step.frames);
        EXPECT_EQ(Director().GetDisplayedScore(), step.displayed) << "+" << step.points << ", " << step.frames;
    }
}

TEST_F(MastermindTest, ACollectAddsToTheComboAndTheComboLapsesAfterTwoHundredFrames)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    // Each collect raises the combo by one and adds its 100 points straight to the score.
    Director().AddScoreCombo(100);
    Director().AddScoreCombo(100);
    EXPECT_EQ(Director().GetCombo(), 2);
    EXPECT_EQ(Director().GetScore(), 200);
    // The combo survives exactly 200 frames without a collect and is gone after the 201st.
    Frames(200);
    EXPECT_EQ(Director().GetCombo(), 2);
    Frame({});
    EXPECT_EQ(Director().GetCombo(), 0);
}

// The spawned emitters of the level standing at that point.
int EmittersAt(float x, float y)
{
    std::vector<Zorvex::GameObject*> emitters;
    Zorvex::GetGameObjectsByName("slaveemitter", emitters);
    int count = 0;
    for (const Zorvex::GameObject* emitter : emitters) {
        // Positions are compared for exact equality, so an emitter counts only when it stands
        // precisely on the point.
        count += emitter->GetPosition() == Math::Vector2D(x, y) ? 1 : 0;
    }
    return count;
}

TEST_F(MastermindTest, CombosSpawnEmittersAndSetOffFever)
{
    PlayCountdown();
    Frame({});
    // The first running frame spawned one, as none existed.
    const int spawned = CountOf("slaveemitter");
    ASSERT_EQ(spawned, 1);
    // Collects alone raise the combo; the lambda then runs one frame because the emitters for a
    // reached combo appear in a frame, not in the collect.
    auto comboTo = [this](std::int32_t combo) {
        while (Director().GetCombo() < combo) {
            Director().AddScoreCombo(100);
        }
        Frame({});
    };
    // Combo 49 spawns nothing; 50 adds one emitter, 100 three more at the origin, and 150 four
    // more, one at each corner (±200, ±150).
    comboTo(49);
    EXPECT_EQ(CountOf("slaveemitter"), spawned);
    comboTo(50);
    EXPECT_EQ(CountOf("slaveemitter"), spawned + 1);
    comboTo(100);
    EXPECT_EQ(CountOf("slaveemitter"), spawned + 4);
    EXPECT_EQ(EmittersAt(0, 0), 3);
    comboTo(150);
    EXPECT_EQ(CountOf("slaveemitter"), spawned + 8);
    for (const auto& [x, y] : {std::pair{-200, -150}, {-200, 150}, {200, 150}, {200, -150}}) {
        EXPECT_EQ(EmittersAt(static_cast<float>(x), static_cast<float>(y)), 1) << x << ", " << y;
    }
    EXPECT_FALSE(Sweeper(true).IsActive());
    // The 175th collect, reached here without a frame, sets off fever within the call: the combo
    // drops to 0, the score holds 175 × 100 = 17500, and both sweepers start, one moving up and
    // one down. The next collect starts a new combo at 1.
    while (Director().GetCombo() < 174) {
        Director().AddScoreCombo(100);
    }
    Director().AddScoreCombo(100);
    EXPECT_EQ(Director().GetCombo(), 0);
    EXPECT_EQ(Director().GetScore(), 17500);
    EXPECT_TRUE(Sweeper(true).IsActive());
    EXPECT_TRUE(Sweeper(true).IsUpward());
    EXPECT_TRUE(Sweeper(false).IsActive());
    EXPECT_FALSE(Sweeper(false).IsUpward());
    Director().AddScoreCombo(100);
    EXPECT_EQ(Director().GetCombo(), 1);
}

TEST_F(MastermindTest, BulletTimeStartsAtTheThresholdOfLiveBulletsOnlyAfterTheCooldown)
{
    struct Case {
        std::int32_t score;
        int startsAt;
    };
    // The rows fit a threshold of 150 bullets plus score / 10000 in whole steps: 9999 adds nothing
    // and 25000 adds 2. For -1 the table expects 150 + 429496, which is 4294967295 / 10000 rounded
    // down.
    const Case cases[] = {{0, 150}, {9999, 150}, {25000, 152}, {-1, 150 + 429496}};
    Frame({});
    for (const Case& test : cases) {
        Mastermind director;
        director.AddScore(test.score);
        // Fires one bullet short of the threshold, never more than 999, and bullet time must not
        // have begun; a row whose threshold is 1000 or beyond stops there.
        for (int bullet = 1; bullet < test.startsAt && bullet < 1000; ++bullet) {
            director.OnBulletFired();
        }
        EXPECT_EQ(director.GetBulletTime(), 0) << test.score;
        if (test.startsAt >= 1000) {
            continue;
        }
        // The threshold bullet starts 180 frames of bullet time and, with it, a cooldown of 360.
        director.OnBulletFired();
        EXPECT_EQ(director.GetBulletTime(), 180) << test.score;
        EXPECT_EQ(director.GetBulletTimeCooldown(), 360) << test.score;
    }
}

TEST_F(MastermindTest, BulletTimeRunsOneHundredEightyFramesAndCoolsDownForThreeHundredSixty)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    // Bullets are fired between frames, so the 150th starts bullet time without a frame being run.
    for (int bullet = 0; bullet < 150; ++bullet) {
        Director().OnBulletFired();
    }
    EXPECT_EQ(Director().GetBulletTime(), 180);
    // 179 frames leave 1 and the 180th ends bullet time. The cooldown counts from the start of
    // bullet time, so bullets fired 180 and 359 frames in do not restart it, and the one fired
    // after frame 360 does at once, without another 150 bullets.
    Frames(179);
    EXPECT_EQ(Director().GetBulletTime(), 1);
    Frame({});
    EXPECT_EQ(Director().GetBulletTime(), 0);
    Director().OnBulletFired();
    EXPECT_EQ(Director().GetBulletTime(), 0);
    Frames(179);
    Director().OnBulletFired();
    EXPECT_EQ(Director().GetBulletTime(), 0);
    Frame({});
    EXPECT_EQ(Director().GetBulletTimeCooldown(), 0);
    Director().OnBulletFired();
    EXPECT_EQ(Director().GetBulletTime(), 180);
}

TEST_F(MastermindTest, RightClickOrEscapePausesAndOnlyAClickOnThePlayerResumes)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    // The player stands under the pointer before the pause, at (100, 50), and the distances below
    // are measured from there.
    Frame({.x = 100, .y = 50});
    ASSERT_EQ(Player().GetPosition(), Math::Vector2D(100, 50));
    // A right click pauses, shows the cursor and sets the master volume to 0.5.
    Frame({.x = 100, .y = 50, .right = true});
    EXPECT_TRUE(Director().IsPaused());
    EXPECT_TRUE(game->GetHUD()->IsCursorVisible());
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 0.5f);
    struct Case {
        std::int32_t x;
        std::int32_t y;
        bool resumes;
    };
    // 21 units away, then on the edge (12, 16 is exactly 20 away).
    const Case cases[] = {{121, 50, false}, {100, 71, false}, {112, 66, true}};
    for (const Case& test : cases) {
        // Each case moves the pointer first in a frame of its own, then right clicks there, so the
        // click is read at that point.
        Frame({.x = test.x, .y = test.y});
        Frame({.x = test.x, .y = test.y, .right = true});
        EXPECT_EQ(Director().IsPaused(), !test.resumes) << test.x << ", " << test.y;
    }
    // Resuming hides the cursor again and brings the volume back to 1.
    EXPECT_FALSE(game->GetHUD()->IsCursorVisible());
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 1.0f);
    // Escape pauses and resumes alike, with no need to be near the player.
    Frame({.x = 100, .y = 50, .keys = {Input::KEY_ESCAPE}});
    EXPECT_TRUE(Director().IsPaused());
    Frame({.x = 100, .y = 50, .keys = {Input::KEY_ESCAPE}});
    EXPECT_FALSE(Director().IsPaused());
}

TEST_F(MastermindTest, AMutedGameKeepsItsVolumeThroughThePause)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    game->SetMuted(true);
    // The muted game's volume of 0 must stay 0 through the pause rather than turn to 0.5.
    game->SetMasterVolume(0.0f);
    Frame({.right = true});
    EXPECT_TRUE(Director().IsPaused());
    EXPECT_EQ(game->GetMasterVolume(), 0.0f);
}

TEST_F(MastermindTest, WhilePausedTheDirectorsTimersStandStill)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    Director().AddScoreCombo(100);
    for (int bullet = 0; bullet < 150; ++bullet) {
        Director().OnBulletFired();
    }
    // StartDeath starts the death timer without a hit, so combo, bullet time and death timers are
    // all running when the pause frame comes.
    Director().StartDeath();
    Frame({.right = true});
    ASSERT_TRUE(Director().IsPaused());
    // Read after the pause frame, these values must hold through 300 paused frames, and the player
    // stays dying.
    const std::int32_t comboTimer = Director().GetComboTimer();
    const std::int32_t bulletTime = Director().GetBulletTime();
    const std::int32_t deathTimer = Director().GetDeathTimer();
    Frames(300);
    EXPECT_EQ(Director().GetComboTimer(), comboTimer);
    EXPECT_EQ(Director().GetBulletTime(), bulletTime);
    EXPECT_EQ(Director().GetDeathTimer(), deathTimer);
    EXPECT_TRUE(Director().IsPlayerDying());
}

TEST_F(MastermindTest, TheDeathSequenceLastsTwoHundredFortyFramesAndRespawnsThePlayer)
{
    RemoveEmitterTemplate();
    PlayCountdown();
    // A hit starts the 240-frame death timer; the player stays dead through 239 frames and the
    // 240th brings it back as a dot with one life fewer.
    Player().Hit();
    EXPECT_TRUE(Director().IsPlayerDying());
    EXPECT_EQ(Director().GetDeathTimer(), 240);
    Frames(239);
    EXPECT_TRUE(Director().IsPlayerDying());
    EXPECT_TRUE(Player().IsDead());
    Frame({});
    EXPECT_FALSE(Director().IsPlayerDying());
    EXPECT_FALSE(Player().IsDead());
    EXPECT_EQ(Player().GetForm(), MorphingOne::kDot);
    EXPECT_EQ(Player().GetLives(), 2);
}

} // namespace
