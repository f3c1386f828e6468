/*
 * Tests the ways out of the tutorial through the screen machine. SetUp enters the Help state and
 * finds the "mastermind" director. One test jumps to the end page and clicks, which must reach the
 * main menu on the next step with no fade. The other clicks the pause menu's button, which must
 * keep the Help state while the fade runs.
 */
#include "game/RVN_HelpIngame_MenuButton.h"
#include "game/RVN_HelperMind.h"
#include "game/RVN_MyGame.h"
#include "game/RVN_TransitionLayer.h"
#include "gui/Gui_HUD.h"
#include "tests/game/levels/GameLevelFixture.h"
#include "zorvex/Zorvex_Level.h"

#include <gtest/gtest.h>

// The ways out of the tutorial through the screen machine: the last page's click at
// once, the pause menu button after the fade.

namespace {

constexpr std::int32_t kEndPage = 23;

class TutorialScreenFlow : public GameLevels::GameLevelTest {
protected:
    void SetUp() override
    {
        GameLevelTest::SetUp();
        // A skipped base setup leaves no game to drive, so the rest must not run.
        if (IsSkipped()) {
            return;
        }
        game->GetScreenMachine()->SetPending(MyGame::kHelpState);
        Step();
        // The first step must already hide the cursor. The second must have loaded the Help level.
        EXPECT_FALSE(game->GetHUD()->IsCursorVisible());
        Step();
        ASSERT_EQ(game->GetCurrentLevel()->GetName(), "Help");
        director = Zorvex::FindObjectByName<HelperMind>("mastermind");
        ASSERT_NE(director, nullptr);
        RunLevelPass({});
    }

    bool IsFadeFinished() const
    {
        const auto* fade = Zorvex::FindObjectByName<TransitionLayer>("transitionlayer");
        // A missing transition layer counts as not finished.
        return fade != nullptr && fade->IsFinished();
    }

    HelperMind* director = nullptr;
};

TEST_F(TutorialScreenFlow, TheLastPagesClickLeadsToTheMenuWithoutAFade)
{
    director->GetPageMachine()->SetPending(kEndPage);
    // A click before the text is fully typed does not finish the tutorial, so the test waits for
    // the text first (at most 100 passes).
    for (int pass = 0; pass < 100 && !director->IsTextComplete(); ++pass) {
        RunLevelPass({});
    }
    RunLevelPass({.left = true});
    ASSERT_TRUE(director->IsTutorialFinished());
    Step();
    EXPECT_EQ(CurrentState(), MyGame::kMainMenuState);
    // With no fade, the state is already the menu on the very next step.
    EXPECT_FALSE(IsFadeFinished());
    EXPECT_TRUE(game->GetHUD()->IsCursorVisible());
    Step();
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), "MainMenu");
}

TEST_F(TutorialScreenFlow, ThePauseMenuButtonLeadsToTheMenuAfterTheFade)
{
    // The right click pauses, and an empty pass follows it.
    RunLevelPass({.right = true});
    RunLevelPass({});
    ASSERT_TRUE(director->IsPaused());
    const auto* button = Zorvex::FindObjectByName<HelpIngame_MenuButton>("ingame_menubutton");
    ASSERT_NE(button, nullptr);
    const auto x = static_cast<std::int32_t>(button->GetPositionX());
    const auto y = static_cast<std::int32_t>(button->GetPositionY());
    // The pointer hovers over the button, presses on it, then releases.
    RunLevelPass({.x = x, .y = y});
    RunLevelPass({.x = x, .y = y, .left = true});
    RunLevelPass({.x = x, .y = y});
    ASSERT_TRUE(button->IsClicked());

    Step();
    EXPECT_EQ(CurrentState(), MyGame::kHelpState) << "the fade runs first";
    const int frames = StepUntilLevel("MainMenu", 300);
    // Taking more than one step shows that the fade ran before the level changed.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(CurrentState(), MyGame::kMainMenuState);
}

} // namespace
