/*
 * Checks the game-over name entry screen's class and its four arrow buttons, all made by name,
 * with the arrows built here on a small sprite sheet. Each arrow's pressed flag is driven frame by
 * frame through the fixture's pointer. SetPointer sets the pointer position and the left button,
 * and then each arrow's Update reads them.
 */
#include "core/Core_ClassRegistry.h"
#include "game/RVN_GameOverState.h"
#include "game/RVN_GameOver_BackButton.h"
#include "game/RVN_GameOver_DownButton.h"
#include "game/RVN_GameOver_NextButton.h"
#include "game/RVN_GameOver_UpButton.h"
#include "gui/Gui_HUD.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

namespace {

using GameTests::LeftHeld;
using GameTests::LeftIdle;
using GameTests::LeftWentDown;
using GameTests::LeftWentUp;

TEST(NameEntryButtonRegistry, MakesTheScreenAndEveryArrowByItsName)
{
    for (const char* name : {"GameOverState", "GameOver_BackButton", "GameOver_NextButton", "GameOver_UpButton",
                             "GameOver_DownButton"}) {
        Core::SmartPointer<Core::Object> object(Core::CreateObject(name));
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
    // The screen class is only made by name here; cloning is checked for the four arrows.
    for (const char* name : {"GameOver_BackButton", "GameOver_NextButton", "GameOver_UpButton", "GameOver_DownButton"}) {
        Core::SmartPointer<Core::Object> object(Core::CreateObject(name));
        EXPECT_STREQ(Core::SmartPointer<Core::Object>(object->Clone())->GetClassName(), name);
    }
}

class NameEntryButtons : public GameTests::GameTest {
protected:
    // An arrow's sheet: 3 x 3 cells of 64 x 64, at the centre of the screen.
    template <class Button>
    Core::SmartPointer<Button> MakeArrow()
    {
        Core::SmartPointer<Button> button(
            QEL_NEW Button(Zorvex::Sprite::Animations{GameTests::MakeSheet(folder, 3, 3, 9, 64, 64)}));
        button->OnStart();
        return button;
    }

    // Holds the sheet that MakeSheet writes for every arrow this fixture builds.
    TestSupport::TemporaryFolder folder;
};

struct Frame {
    std::int32_t x;  // the pointer; the arrows cover -31..32 around the centre
    Input::ButtonState left;
};

// The pressed flag after each frame, for the back arrow (the press edge counts) and
// the up arrow (a held button counts; let go anywhere, it clears).
TEST_F(NameEntryButtons, FlagsFollowTheLeftButton)
{
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::vector<bool> back;
        std::vector<bool> up;
    };
    // In "held from elsewhere" the press starts at x 100, outside the arrows, so the back arrow
    // never sets, while the up arrow sets as soon as the held button is over it. In "let go
    // elsewhere" the back arrow stays set through the release and the idle frame at x 100, while
    // the up arrow clears on the release frame.
    const Case cases[] = {
        {"pressed over it", {{0, LeftWentDown()}, {0, LeftHeld()}, {0, LeftWentUp()}}, {true, true, false},
         {true, true, false}},
        {"held from elsewhere", {{100, LeftWentDown()}, {0, LeftHeld()}, {0, LeftHeld()}}, {false, false, false},
         {false, true, true}},
        {"let go elsewhere", {{0, LeftWentDown()}, {100, LeftHeld()}, {100, LeftWentUp()}, {100, LeftIdle()}},
         {true, true, true, true},
         {true, true, false, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Fresh arrows for each case, so no flag carries over from one case to the next.
        const auto back = MakeArrow<GameOver_BackButton>();
        const auto up = MakeArrow<GameOver_UpButton>();
        for (std::size_t frame = 0; frame < test.frames.size(); ++frame) {
            SetPointer(test.frames[frame].x, 0, test.frames[frame].left);
            // The frame time is zero; the flags here come from the pointer state set on the line
            // before.
            back->Update(0.0f);
            up->Update(0.0f);
            EXPECT_EQ(back->IsClicked(), test.back[frame]) << "frame " << frame;
            EXPECT_EQ(up->IsClicked(), test.up[frame]) << "frame " << frame;
        }
    }
}

TEST_F(NameEntryButtons, TheirImagesTurnAndTheCursorStaysShown)
{
    const auto next = MakeArrow<GameOver_NextButton>();
    const auto down = MakeArrow<GameOver_DownButton>();
    EXPECT_TRUE(next->GetFlipHorizontal());
    EXPECT_FALSE(next->GetFlipVertical());
    EXPECT_TRUE(down->GetFlipVertical());
    EXPECT_FALSE(down->GetFlipHorizontal());
    // The cursor is shown first, so the check below tells that a full press and release on the
    // next arrow leaves it shown.
    game->GetHUD()->SetCursorVisible(true);
    SetPointer(0, 0, LeftWentDown());
    next->Update(0.0f);
    SetPointer(0, 0, LeftWentUp());
    next->Update(0.0f);
    EXPECT_TRUE(game->GetHUD()->IsCursorVisible());
}

} // namespace
