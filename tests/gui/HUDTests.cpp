#include "gui/Gui_HUD.h"
#include "pal/PAL_Mouse.h"
#include "tests/gui/GuiFixture.h"
#include "tests/support/AllocationCounter.h"

namespace GuiTests {
namespace {

class HUDFrames : public GuiFixture {
protected:
    // One frame of the game: the HUD's update, then its draw over black.
    void RunFrame()
    {
        ClearToBlack();
        GetHUD().Update(1.0f / 60.0f);
        GetHUD().Draw();
    }
    bool ArrowShows() { return ReadPixel(108, 192) == kRed; }
};

TEST_F(HUDFrames, EachFrameShowsTheCursorThePreviousUpdateChose)
{
    MoveMouse(100, 200);
    RunFrame();
    EXPECT_FALSE(ArrowShows()) << "no cursor is chosen before the first update";
    RunFrame();
    EXPECT_TRUE(ArrowShows());

    GetHUD().SetCursorVisible(false);
    RunFrame();
    EXPECT_TRUE(ArrowShows()) << "the update before chose the arrow";
    RunFrame();
    EXPECT_FALSE(ArrowShows());
    GetHUD().SetCursorVisible(true);
    RunFrame();
    RunFrame();
    EXPECT_TRUE(ArrowShows());
}

TEST_F(HUDFrames, TheSystemCursorShowsExactlyWhileTheMouseIsOutside)
{
    RunFrame();
    EXPECT_FALSE(PAL::IsCursorShowing());
    MoveMouseOutside();
    RunFrame();
    EXPECT_TRUE(PAL::IsCursorShowing());

    // Hidden behind the HUD's back: only a change of place makes it act again.
    GetMouse().ShowCursor(false);
    RunFrame();
    EXPECT_FALSE(PAL::IsCursorShowing());

    MoveMouse(10, 10);
    GetMouse().ShowCursor(true);
    RunFrame();
    EXPECT_FALSE(PAL::IsCursorShowing());
    GetMouse().ShowCursor(true);
    RunFrame();
    EXPECT_TRUE(PAL::IsCursorShowing()) << "no call while the mouse stays inside";
}

TEST_F(HUDFrames, ClearForgetsQueuedObjectsAndKeepsTheShowCursorFlag)
{
    RunFrame();
    GetHUD().SetCursorVisible(false);
    GetHUD().Update(1.0f / 60.0f);
    EXPECT_EQ(QueuedObjects(), 1u);
    GetMouse().ShowCursor(true);
    GetHUD().Clear();
    EXPECT_EQ(QueuedObjects(), 0u);
    EXPECT_FALSE(GetHUD().IsCursorVisible());
    EXPECT_FALSE(PAL::IsCursorShowing());
    EXPECT_EQ(GUI::HUD::GetInstance(), &GetHUD());
}

TEST_F(HUDFrames, ARunningUpdateAndDrawAllocateNothing)
{
    RunFrame();
    RunFrame();
    const std::size_t before = TestSupport::AllocationCount();
    TestSupport::TrackedAllocationCounter tracked;
    GetHUD().Update(1.0f / 60.0f);
    GetHUD().Draw();
    EXPECT_EQ(TestSupport::AllocationCount(), before);
    EXPECT_EQ(tracked.GetCount(), 0u);
}

TEST(HUDLifetime, TheProcessWidePointersGoWithTheHUD)
{
    {
        GUI::HUD hud;
        EXPECT_EQ(GUI::HUD::GetInstance(), &hud);
        EXPECT_EQ(GUI::GetGraphics(), &hud.GetGraphics());
        EXPECT_EQ(GUI::GetCursorManager(), &hud.GetCursorManager());
    }
    EXPECT_EQ(GUI::HUD::GetInstance(), nullptr);
    EXPECT_EQ(GUI::GetGraphics(), nullptr);
    EXPECT_EQ(GUI::GetCursorManager(), nullptr);
}

} // namespace
} // namespace GuiTests
