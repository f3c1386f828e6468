#include "game/RVN_Ingame_MenuButton.h"
#include "game/RVN_Mastermind.h"
#include "gui/Gui_HUD.h"
#include "zorvex/Zorvex_Sound.h"
#include "tests/game/levels/GameLevelFixture.h"

#include <gtest/gtest.h>

namespace {

// The pause menu button of the real Game level with its director. The button's frame
// (156 x 64 at (-3, -236)) covers x -81..75 and y -268..-204.
class PauseMenu : public GameLevels::GameLevelTest {
protected:
    void SetUp() override
    {
        GameLevelTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        EnterLevel("Game");
        button = Zorvex::FindObjectByName<Ingame_MenuButton>("ingame_menubutton");
        director = Zorvex::FindObjectByName<Mastermind>("mastermind");
        ASSERT_NE(button, nullptr);
        ASSERT_NE(director, nullptr);
    }

    // Level passes with the pointer at the point until the countdown is over.
    void RunUntilPlay(std::int32_t x, std::int32_t y)
    {
        for (int pass = 0; pass < 400 && !director->IsStarted(); ++pass) {
            RunLevelPass({.x = x, .y = y});
        }
        ASSERT_TRUE(director->IsStarted());
        RunLevelPass({.x = x, .y = y});
    }

    // A right click (down, then up) at the point.
    void RightClick(std::int32_t x, std::int32_t y)
    {
        RunLevelPass({.x = x, .y = y, .right = true});
        RunLevelPass({.x = x, .y = y});
    }

    void LeftClick(std::int32_t x, std::int32_t y)
    {
        RunLevelPass({.x = x, .y = y, .left = true});
        RunLevelPass({.x = x, .y = y});
    }

    Ingame_MenuButton* button = nullptr;
    Mastermind* director = nullptr;
};

TEST_F(PauseMenu, IsHiddenAndInertWhileTheGameRuns)
{
    EXPECT_FALSE(button->GetVisible());
    RunUntilPlay(200, 100);
    LeftClick(-3, -236);
    EXPECT_FALSE(director->IsPaused());
    EXPECT_FALSE(button->GetVisible());
    EXPECT_FALSE(button->IsClicked());
}

TEST_F(PauseMenu, ShowsWhilePausedAndTakesAClick)
{
    RunUntilPlay(200, 100);
    RightClick(200, 100);
    ASSERT_TRUE(director->IsPaused());
    EXPECT_TRUE(button->GetVisible());
    game->GetHUD()->SetCursorVisible(true);
    // Over the button it turns to its hover frames, silently.
    RunLevelPass({.x = 0, .y = -236});
    EXPECT_EQ(button->GetCurrentFrameIndex(), 9);
    LeftClick(0, -236);
    EXPECT_TRUE(button->IsClicked());
    EXPECT_FALSE(game->GetHUD()->IsCursorVisible());
}

// The level has the menu buttons' "buttonIn" and "buttonOut"; this button plays neither.
TEST_F(PauseMenu, HoversSilently)
{
    auto* in = Zorvex::FindObjectByName<Zorvex::Sound>("buttonIn");
    auto* out = Zorvex::FindObjectByName<Zorvex::Sound>("buttonOut");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    RunUntilPlay(200, 100);
    RightClick(200, 100);
    ASSERT_TRUE(director->IsPaused());
    RunLevelPass({.x = 0, .y = -236});
    EXPECT_EQ(button->GetCurrentFrameIndex(), 9);
    button->SetCurrentFrameIndex(20, false);
    RunLevelPass({.x = 200, .y = 100});
    EXPECT_EQ(button->GetCurrentFrameIndex(), 30);
    EXPECT_FALSE(in->IsPlaying());
    EXPECT_FALSE(out->IsPlaying());
}

TEST_F(PauseMenu, HidesAtOnceWhenTheGameResumes)
{
    RunUntilPlay(0, -236);
    RightClick(0, -236);
    ASSERT_TRUE(director->IsPaused());
    RunLevelPass({.x = 0, .y = -236});
    EXPECT_TRUE(button->GetVisible());
    // The player stands under the pointer, on the button: a right click there resumes.
    RightClick(0, -236);
    EXPECT_FALSE(director->IsPaused());
    EXPECT_FALSE(button->GetVisible());
    EXPECT_FALSE(button->IsClicked());
}

TEST_F(PauseMenu, WithoutADirectorTheMachineStaysPut)
{
    director->SetName("gone");
    RunLevelPass({});
    EXPECT_FALSE(button->GetVisible());
    EXPECT_EQ(button->GetPauseMachine()->GetCurrent(), 1);
}

} // namespace
