/*
 * Exercises the HUD frame by frame: which cursor a draw shows, when the system cursor is shown,
 * what Clear keeps, whether a running frame allocates, the process-wide pointers, and how forms
 * react to mouse input. HUDFrames runs a frame as clear, Update and Draw, then reads one pixel to
 * see whether the arrow cursor is drawn. HUDForms feeds a mouse point and three button flags
 * through RunInputFrame, and clicks over four frames. Many checks sit a frame or two after the
 * action, because these tests show the HUD applying cursor choices, raises and removals on later
 * updates.
 */
#include "core/Core_MemoryFile.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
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
    // The pixel lies 8 pixels off on each axis from the mouse point (100, 200) used below; red
    // there is read as the arrow being drawn.
    bool ArrowShows() { return ReadPixel(108, 192) == kRed; }
};

// A frame's draw shows the cursor chosen by the update of the frame before. So the first frame
// shows none, and hiding or showing again only appears one frame after it is set.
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

    // Moving back inside makes the next frame hide the cursor, even though ShowCursor(true) came
    // after the move. A second ShowCursor(true) without a move is then left alone.
    MoveMouse(10, 10);
    GetMouse().ShowCursor(true);
    RunFrame();
    EXPECT_FALSE(PAL::IsCursorShowing());
    GetMouse().ShowCursor(true);
    RunFrame();
    EXPECT_TRUE(PAL::IsCursorShowing()) << "no call while the mouse stays inside";
}

// After one more update with the cursor hidden, one object is queued. Clear drops it, keeps the
// hidden flag and the instance pointer, and leaves the system cursor hidden although it was shown
// just before.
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

// Two warm-up frames come first, so allocations made only on early frames are not counted. The
// global count and the tracked counter must then both stay unchanged across one update and draw.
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

// Constructing a HUD sets it, its graphics and its cursor manager as the process-wide pointers;
// leaving the scope resets all three to null.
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

namespace GuiTests {
namespace {

constexpr std::array<bool, 3> kUp{false, false, false};
constexpr std::array<bool, 3> kLeftDown{true, false, false};

// Handlers for the form tests: a click asks for deletions or adds controls.
class Reactions {
public:
    void DestroySender(GUI::Control* sender) { sender->Destroy(); }
    // Adds a 10 by 10 child at (5, 5) to the sender and a new form through the HUD instance, both
    // while the update is running.
    void AddChildAndForm(GUI::Control* sender)
    {
        sender->AddControl(new GUI::Control({5.0f, 5.0f}, {10.0f, 10.0f}));
        GUI::HUD::GetInstance()->AddForm(new GUI::Form());
    }
};

class HUDForms : public GuiFixture {
protected:
    // 100 x 100: the client area lies 8 pixels in from the bottom-left corner.
    Core::SmartPointer<GUI::Form> AddForm(float x, float y)
    {
        Core::SmartPointer<GUI::Form> form = new GUI::Form();
        form->SetPosition(x, y);
        form->SetControlSize({100.0f, 100.0f});
        GetHUD().AddForm(form.Get());
        return form;
    }

    // Rests, presses and releases the left button at the point.
    void Click(std::int32_t x, std::int32_t y)
    {
        RunInputFrame(x, y, kUp);
        RunInputFrame(x, y, kUp);
        RunInputFrame(x, y, kLeftDown);
        RunInputFrame(x, y, kUp);
    }

    Reactions reactions;
};

TEST_F(HUDForms, WithNoFormsNothingIsHoveredOrPressed)
{
    RunInputFrame(100, 100, kLeftDown);
    RunInputFrame(120, 100, kLeftDown);
    EXPECT_EQ(GetHUD().GetHoveredControl(), nullptr);
    EXPECT_EQ(GetHUD().GetPressedControl(), nullptr);
}

// The two forms overlap from 150 to 200 on both axes, and at (175, 175) the later, higher form is
// hovered. (120, 120) lies only in the lower form, so the click makes it active at once, while its
// move to the top of the list (index 1) shows two frames later.
TEST_F(HUDForms, TheTopMostFormUnderTheMouseIsHoveredAndAClickRaisesIt)
{
    Core::SmartPointer<GUI::Form> lower = AddForm(100.0f, 100.0f);
    Core::SmartPointer<GUI::Form> upper = AddForm(150.0f, 150.0f);
    RunInputFrame(175, 175, kUp);
    EXPECT_EQ(GetHUD().GetHoveredControl(), upper.Get());
    EXPECT_GT(upper->GetZOrder(), lower->GetZOrder());

    Click(120, 120);
    EXPECT_EQ(GetHUD().GetActiveForm(), lower.Get());
    RunInputFrame(175, 175, kUp);
    RunInputFrame(175, 175, kUp);
    EXPECT_EQ(GetHUD().GetForm(1), lower.Get()) << "the clicked form moved to the top";
    EXPECT_EQ(GetHUD().GetHoveredControl(), lower.Get());
}

// The handler destroys the child during the click, and the child leaves the HUD's control list at
// once. The form still counts it beside its close button until the next frame, and a destroyed
// form needs two frames to leave the form list.
TEST_F(HUDForms, ADeletionAskedByAHandlerIsCarriedOutInTheSameUpdate)
{
    Core::SmartPointer<GUI::Form> form = AddForm(100.0f, 100.0f);
    Core::SmartPointer<GUI::Control> child = new GUI::Control({10.0f, 10.0f}, {40.0f, 40.0f});
    form->AddControl(child.Get());
    child->Click.Add(&reactions, &Reactions::DestroySender);
    Click(120, 120);
    EXPECT_EQ(std::count(GetHUD().GetControls().begin(), GetHUD().GetControls().end(), child.Get()), 0);
    EXPECT_EQ(form->GetControlsCount(), 2u) << "the child leaves its parent in the update after";
    RunInputFrame(20, 20, kUp);
    EXPECT_EQ(form->GetControlsCount(), 1u) << "the close button stays";

    form->Destroy();
    RunInputFrame(20, 20, kUp);
    EXPECT_EQ(GetHUD().GetFormCount(), 1u);
    EXPECT_EQ(GetHUD().GetActiveForm(), nullptr);
    RunInputFrame(20, 20, kUp);
    EXPECT_EQ(GetHUD().GetFormCount(), 0u);
}

// A raise asked for a form already being destroyed, with the test's last reference dropped, must
// leave neither the form nor a pending raise behind.
TEST_F(HUDForms, AFormClosedAndRaisedInOneFrameStaysClosed)
{
    Core::SmartPointer<GUI::Form> form = AddForm(100.0f, 100.0f);
    RunInputFrame(20, 20, kUp);
    form->Destroy();
    RunInputFrame(20, 20, kUp);
    GetHUD().RaiseForm(form.Get());
    form = nullptr;
    RunInputFrame(20, 20, kUp);
    EXPECT_EQ(GetHUD().GetFormCount(), 0u);
    EXPECT_EQ(GetHUD().GetFormToRaise(), nullptr);
}

// The click fires the form's own Click. The handler's child and form count at once, and one frame
// later the HUD lists all five controls.
TEST_F(HUDForms, HandlersMayAddControlsAndFormsDuringTheUpdate)
{
    Core::SmartPointer<GUI::Form> form = AddForm(100.0f, 100.0f);
    form->Click.Add(&reactions, &Reactions::AddChildAndForm);
    Click(150, 150);
    EXPECT_EQ(form->GetControlsCount(), 2u);
    EXPECT_EQ(GetHUD().GetFormCount(), 2u);
    RunInputFrame(20, 20, kUp);
    EXPECT_EQ(GetHUD().GetControls().size(), 5u) << "two forms with their close buttons and the child";
}

TEST_F(HUDForms, ADestroyedControlLeavesNoPointerBehind)
{
    Core::SmartPointer<GUI::Form> form = AddForm(100.0f, 100.0f);
    Core::SmartPointer<GUI::Control> child = new GUI::Control({0.0f, 0.0f}, {50.0f, 50.0f});
    form->AddControl(child.Get());
    child->Destroy();
    form->Destroy();
    child = nullptr;
    form = nullptr;
    GetHUD().Clear();
    EXPECT_TRUE(GetHUD().GetControls().empty());
    EXPECT_EQ(GetHUD().GetActiveForm(), nullptr);
    EXPECT_EQ(GetHUD().GetFocusedControl(), nullptr);
    RunInputFrame(20, 20, kUp);
}

// The mouse at (320, 120) is over the child: the upper form's client area starts at (308, 108), so
// the child spans 318 to 358 and 118 to 158. The two frames let hover and activation settle before
// the write.
TEST_F(HUDForms, WriteThenReadRestoresTheListsPointersAndFlags)
{
    Core::SmartPointer<GUI::Form> lower = AddForm(100.0f, 100.0f);
    Core::SmartPointer<GUI::Form> upper = AddForm(300.0f, 100.0f);
    lower->SetName("lower");
    Core::SmartPointer<GUI::Control> child = new GUI::Control({10.0f, 10.0f}, {40.0f, 40.0f});
    child->SetName("child");
    upper->AddControl(child.Get());
    RunInputFrame(320, 120, kUp);
    RunInputFrame(320, 120, kUp);
    GetHUD().SetCursorVisible(false);
    const float counter = GUI::GetZOrderCounter();

    Core::MemoryFile file;
    GetHUD().Write(file);
    GetHUD().Clear();
    lower = upper = nullptr;
    child = nullptr;
    GetHUD().SetCursorVisible(true);
    MoveMouse(700, 500);

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    GetHUD().Read(reader);
    ASSERT_FALSE(reader.HasError());
    EXPECT_EQ(reader.GetRemaining(), 0u);
    ASSERT_EQ(GetHUD().GetFormCount(), 2u);
    EXPECT_EQ(GetHUD().GetFormByName("lower"), GetHUD().GetForm(0));
    GUI::Control* restored = GetHUD().GetForm(1)->FindChild("child");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetParent(), GetHUD().GetForm(1));
    EXPECT_EQ(GetHUD().GetControls().size(), 5u);
    EXPECT_EQ(GetHUD().GetHoveredControl(), restored);
    EXPECT_EQ(GetHUD().GetActiveForm(), GetHUD().GetForm(1));
    EXPECT_FALSE(GetHUD().IsCursorVisible());
    EXPECT_FALSE(GetHUD().IsLoading());
    EXPECT_EQ(GUI::GetZOrderCounter(), counter);
    EXPECT_EQ(GetMouse().GetPositionX(), 320);
    EXPECT_EQ(GetMouse().GetPositionY(), 120);
}

// The stream holds a count of one followed by the default cursor in place of a form. The read must
// flag an error, add no form, end loading, and leave a HUD that still runs a frame.
TEST_F(HUDForms, AReadRefusesAReferenceOfAnotherClass)
{
    Core::MemoryFile file;
    file << std::int32_t{1};
    file.WriteObject(GetHUD().GetDefaultCursor());
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    GetHUD().Read(reader);
    EXPECT_TRUE(reader.HasError());
    EXPECT_EQ(GetHUD().GetFormCount(), 0u);
    EXPECT_FALSE(GetHUD().IsLoading());
    RunInputFrame(20, 20, kUp);
}

} // namespace
} // namespace GuiTests
