/*
 * Tests the game's buttons on a GameTest fixture. Each button is built on a one-colour sheet
 * written as a PNG into the fixture's temporary folder, then placed and started. Each update is
 * driven by SetPointer, which sets the pointer position and the left-button state, so SetPointer
 * must come before the Update it is meant for. The tests cover the hit rectangle's edges, clicking
 * on release, hover frame loops, the mute and full-screen toggles acting on the game, and the
 * credits button's speed.
 */
#include "core/Core_ClassRegistry.h"
#include "game/RVN_CreditsButton.h"
#include "game/RVN_FullscreenButton.h"
#include "game/RVN_MuteButton.h"
#include "game/RVN_StartButton.h"
#include "gui/Gui_HUD.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

namespace {

using GameTests::LeftHeld;
using GameTests::LeftIdle;
using GameTests::LeftWentDown;
using GameTests::LeftWentUp;

class GameButtons : public GameTests::GameTest {
protected:
    // A menu button's sheet: 7 x 6 cells of 156 x 64, 40 frames.
    template <class Button>
    Core::SmartPointer<Button> MakeMenuButton(float x, float y)
    {
        // 7 x 6 cells of 156 x 64 make a 1092 x 384 image; only 40 of the 42 cells are frames.
        Core::SmartPointer<Button> button(
            QEL_NEW Button(Zorvex::Sprite::Animations{GameTests::MakeSheet(folder, 7, 6, 40, 156, 64)}));
        button->SetPosition(x, y);
        // OnStart comes after SetPosition, so the button starts at its place.
        button->OnStart();
        return button;
    }

    // A toggle's sheet: 2 x 1 cells of 64 x 64.
    template <class Button>
    Core::SmartPointer<Button> MakeToggle(float x, float y)
    {
        // Two frames, one per toggle state: 0 and 1.
        Core::SmartPointer<Button> button(
            QEL_NEW Button(Zorvex::Sprite::Animations{GameTests::MakeSheet(folder, 2, 1, 2, 64, 64)}));
        button->SetPosition(x, y);
        button->OnStart();
        return button;
    }

    // Kept in the fixture, so sheets written into it stay for the whole test.
    TestSupport::TemporaryFolder folder;
};

TEST(GameButtonRegistry, MakesEveryButtonByItsName)
{
    // All nine button classes; the cast below relies on each being a GameButton.
    for (const char* name : {"GameButton", "StartButton", "EndButton", "HighscoreButton", "MenuButton",
                             "CreditsButton", "FullscreenButton", "MuteButton", "HelpButton"}) {
        Core::SmartPointer<Core::Object> object(Core::CreateObject(name));
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
        // A clone keeps the class of its source.
        Core::SmartPointer<Core::Object> copy(object->Clone());
        EXPECT_STREQ(copy->GetClassName(), name);
        EXPECT_FALSE(static_cast<GameButton*>(object.Get())->IsClicked());
    }
}

// "startButton" of the main menu at (-249, -181) with its 156 x 64 frame: the
// rectangle runs from x -327 (outside) to -171 (inside), y -213 (outside) to -149.
TEST_F(GameButtons, ThePointerIsOverInsideTheRightAndTopEdgesOnly)
{
    const auto button = MakeMenuButton<StartButton>(-249, -181);
    struct Case {
        std::int32_t x;
        std::int32_t y;
        bool over;
    };
    // Half sizes 78 and 32 about (-249, -181): x -327 and y -213 fall outside, x -171 and y -149
    // fall inside, so the left and bottom edges are open and the right and top edges are closed.
    const Case cases[] = {
        {-249, -181, true}, {-327, -181, false}, {-326, -181, true}, {-171, -181, true}, {-170, -181, false},
        {-249, -213, false}, {-249, -212, true}, {-249, -149, true}, {-249, -148, false},
    };
    for (const Case& test : cases) {
        SetPointer(test.x, test.y, LeftIdle());
        EXPECT_EQ(button->IsMouseOver(), test.over) << test.x << ", " << test.y;
    }
}

TEST_F(GameButtons, AReleaseOverTheButtonClicksItWhereverThePressBegan)
{
    const auto button = MakeMenuButton<StartButton>(0, 0);
    // A press that begins far off the button, at (300, 200), still clicks it when released over
    // it.
    SetPointer(300, 200, LeftWentDown());
    button->Update(0.0f);
    SetPointer(0, 0, LeftWentUp());
    button->Update(0.0f);
    EXPECT_TRUE(button->IsClicked());

    const auto other = MakeMenuButton<StartButton>(0, 0);
    SetPointer(0, 0, LeftWentDown());
    other->Update(0.0f);
    SetPointer(0, 0, LeftHeld());
    other->Update(0.0f);
    // A press over the button that is released off it is not a click: the release position
    // decides.
    SetPointer(300, 200, LeftWentUp());
    other->Update(0.0f);
    EXPECT_FALSE(other->IsClicked());
}

// A copy of a clicked button starts unclicked, whatever its class.
TEST_F(GameButtons, AClonedButtonStartsUnclicked)
{
    const auto button = MakeMenuButton<StartButton>(0, 0);
    // A went-up state over the button clicks it in one update, with no earlier press seen.
    SetPointer(0, 0, LeftWentUp());
    button->Update(0.0f);
    ASSERT_TRUE(button->IsClicked());
    Core::SmartPointer<GameButton> copy(static_cast<GameButton*>(button->Clone()));
    EXPECT_FALSE(copy->IsClicked());
    EXPECT_STREQ(copy->GetClassName(), "StartButton");
}

TEST_F(GameButtons, HoverFramesLoopWhileThePointerStaysAndLeaveFromTheMiddle)
{
    const auto button = MakeMenuButton<StartButton>(0, 0);
    SetPointer(0, 0, LeftIdle());
    button->Update(0.0f);
    // One update with the pointer over the button puts it on frame 9.
    EXPECT_EQ(button->GetCurrentFrameIndex(), 9);
    // From frame 29, a hover update sends it back to 19; frames 8, 10 and 28 are left alone by a
    // zero-time update.
    button->SetCurrentFrameIndex(29, false);
    button->Update(0.0f);
    EXPECT_EQ(button->GetCurrentFrameIndex(), 19);
    for (std::int32_t frame : {8, 10, 28}) {
        button->SetCurrentFrameIndex(frame, false);
        button->Update(0.0f);
        EXPECT_EQ(button->GetCurrentFrameIndex(), frame);
    }

    SetPointer(300, 200, LeftIdle());
    struct Case {
        std::int32_t from;
        std::int32_t to;
    };
    // With the pointer away: 9 goes to 0, 20 and 28 jump to 30, and 10, 19 and 29 are left as they
    // are.
    for (const Case& test : {Case{9, 0}, Case{20, 30}, Case{28, 30}, Case{10, 10}, Case{19, 19}, Case{29, 29}}) {
        button->SetCurrentFrameIndex(test.from, false);
        button->Update(0.0f);
        EXPECT_EQ(button->GetCurrentFrameIndex(), test.to) << test.from;
    }
}

TEST_F(GameButtons, MuteTogglesOncePerPressAndNeverClicks)
{
    const auto mute = MakeToggle<MuteButton>(-375, 275);
    EXPECT_EQ(mute->GetCurrentFrameIndex(), 0);
    // The toggle acts on went-down: it mutes, shows frame 1 and sets the master volume to 0.
    SetPointer(-375, 275, LeftWentDown());
    mute->Update(0.0f);
    EXPECT_TRUE(game->IsMuted());
    EXPECT_EQ(mute->GetCurrentFrameIndex(), 1);
    EXPECT_EQ(game->GetMasterVolume(), 0.0f);
    SetPointer(-375, 275, LeftHeld());
    mute->Update(0.0f);
    // Holding and releasing neither toggles again nor counts as a click.
    SetPointer(-375, 275, LeftWentUp());
    mute->Update(0.0f);
    EXPECT_TRUE(game->IsMuted());
    EXPECT_EQ(game->GetMasterVolume(), 0.0f);
    EXPECT_FALSE(mute->IsClicked());
    // A second press unmutes, shows frame 0 and restores volume 1.
    SetPointer(-375, 275, LeftWentDown());
    mute->Update(0.0f);
    EXPECT_FALSE(game->IsMuted());
    EXPECT_EQ(mute->GetCurrentFrameIndex(), 0);
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);

    // A toggle made while the game is muted starts on frame 1.
    game->SetMuted(true);
    const auto entered = MakeToggle<MuteButton>(-375, 275);
    EXPECT_EQ(entered->GetCurrentFrameIndex(), 1);
}

TEST_F(GameButtons, FullScreenTogglesOncePerPressAndShowsTheModeReached)
{
    const auto toggle = MakeToggle<FullscreenButton>(367, 268);
    // The toggle does not play its animation; it shows the frame of the mode.
    EXPECT_FALSE(toggle->IsPlaying());
    const bool before = game->IsFullScreen();
    SetPointer(367, 268, LeftWentDown());
    toggle->Update(0.0f);
    // The display may refuse the switch, so the test reads the mode reached and checks that
    // holding the button keeps it and that the frame matches it.
    const bool after = game->IsFullScreen();
    for (int frame = 0; frame < 5; ++frame) {
        SetPointer(367, 268, LeftHeld());
        toggle->Update(0.0f);
        EXPECT_EQ(game->IsFullScreen(), after);
        EXPECT_EQ(toggle->GetCurrentFrameIndex(), after ? 1 : 0);
    }
    // Returns to the mode the test started in, for the tests that follow.
    if (after != before) {
        game->ToggleFullScreen();
    }
}

// A click on the toggle never leaves the pointer hidden; where full screen cannot be
// had (a display that refuses every mode), the window and the frame stay as they were.
TEST_F(GameButtons, AFullScreenClickKeepsThePointerAndARefusedSwitchKeepsTheWindow)
{
    const auto toggle = MakeToggle<FullscreenButton>(367, 268);
    // The cursor is made visible first, so the check below shows that the click did not hide it.
    game->GetHUD()->SetCursorVisible(true);
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    game->GetWindow().GetPosition(x, y);
    game->GetWindow().GetClientSize(width, height);
    SetPointer(367, 268, LeftWentDown());
    toggle->Update(0.0f);
    SetPointer(367, 268, LeftWentUp());
    toggle->Update(0.0f);
    EXPECT_TRUE(game->GetHUD()->IsCursorVisible());
    EXPECT_FALSE(toggle->IsClicked());
    EXPECT_EQ(toggle->GetCurrentFrameIndex(), game->IsFullScreen() ? 1 : 0);
    // When the switch succeeded, the window is put back and the size checks do not apply.
    if (game->IsFullScreen()) {
        game->ToggleFullScreen();
        return;
    }
    std::int32_t xAfter = 0, yAfter = 0, widthAfter = 0, heightAfter = 0;
    game->GetWindow().GetPosition(xAfter, yAfter);
    game->GetWindow().GetClientSize(widthAfter, heightAfter);
    // A refused switch leaves the window's position and client size as they were.
    EXPECT_EQ(xAfter, x);
    EXPECT_EQ(yAfter, y);
    EXPECT_EQ(widthAfter, width);
    EXPECT_EQ(heightAfter, height);
}

TEST_F(GameButtons, TheCreditsButtonSlowsNearThePointerAndSpeedsUpAway)
{
    const auto credits = MakeMenuButton<CreditsButton>(-57, 221);
    // The credits button starts at speed 15.
    EXPECT_EQ(credits->GetSpeed(), 15.0f);
    // 40 px from the button, each update lowers the speed by 0.5 down to 1, which it reaches at
    // update 28 (15 - 14).
    SetPointer(-57 + 40, 221, LeftIdle());
    for (int frame = 1; frame <= 40; ++frame) {
        credits->Update(0.0f);
        EXPECT_EQ(credits->GetSpeed(), std::max(1.0f, 15.0f - 0.5f * static_cast<float>(frame)));
    }
    // 60 px away, each update raises the speed by 0.5 up to 15, which it reaches again after 28
    // updates.
    SetPointer(-57 + 60, 221, LeftIdle());
    for (int frame = 1; frame <= 40; ++frame) {
        credits->Update(0.0f);
        EXPECT_EQ(credits->GetSpeed(), std::min(15.0f, 1.0f + 0.5f * static_cast<float>(frame)));
    }
}

} // namespace
