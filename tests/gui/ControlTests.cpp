/*
 * Checks which events a GUI control raises, and in what order, as mouse input arrives frame by
 * frame, and then checks tab and enter handling, modal forms, child positions and clipping.
 * ControlEvents puts one form into the HUD with an EventLog attached and lets subclasses add
 * controls through Populate. It then runs one input frame with the mouse outside before each test.
 * Tests feed further frames through RunInputFrame and compare the log. Take empties the log, so
 * each comparison covers only the frames since the previous one.
 */
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "tests/gui/GuiFixture.h"

#include <string>
#include <vector>

namespace GuiTests {
namespace {

using Events = std::vector<std::string>;

// The three mouse button states of an input frame; Run puts the left button first.
constexpr std::array<bool, 3> kNoButton{false, false, false};
constexpr std::array<bool, 3> kLeft{true, false, false};
constexpr std::uint8_t kTabKey = 0x09;
constexpr std::uint8_t kEnterKey = 0x0D;

// Writes the name of every event a control raises, in order.
class EventLog {
public:
    // Subscribes to all ten events a test may look for; entries land in the order the control
    // raises them, across every subscription.
    void Attach(GUI::Control& control)
    {
        control.Click.Add(this, &EventLog::OnClick);
        control.DoubleClick.Add(this, &EventLog::OnDoubleClick);
        control.MouseClick.Add(this, &EventLog::OnMouseClick);
        control.MouseDoubleClick.Add(this, &EventLog::OnMouseDoubleClick);
        control.MouseEnter.Add(this, &EventLog::OnMouseEnter);
        control.MouseHover.Add(this, &EventLog::OnMouseHover);
        control.MouseLeave.Add(this, &EventLog::OnMouseLeave);
        control.MouseMove.Add(this, &EventLog::OnMouseMove);
        control.MouseUp.Add(this, &EventLog::OnMouseUp);
        control.MouseDown.Add(this, &EventLog::OnMouseDown);
    }
    // Only what the log has seen since the last call.
    Events Take() { return std::exchange(events_, {}); }
    // Counts without emptying the log, unlike Take.
    std::size_t Count(const std::string& name) const { return std::count(events_.begin(), events_.end(), name); }

private:
    void OnClick(GUI::Control*) { events_.push_back("Click"); }
    void OnDoubleClick(GUI::Control*) { events_.push_back("DoubleClick"); }
    void OnMouseClick(GUI::Control*) { events_.push_back("MouseClick"); }
    void OnMouseDoubleClick(GUI::Control*) { events_.push_back("MouseDoubleClick"); }
    void OnMouseEnter(GUI::Control*) { events_.push_back("MouseEnter"); }
    void OnMouseHover(GUI::Control*) { events_.push_back("MouseHover"); }
    void OnMouseLeave(GUI::Control*) { events_.push_back("MouseLeave"); }
    void OnMouseMove(GUI::Control*, GUI::MouseEventArgs*) { events_.push_back("MouseMove"); }
    void OnMouseUp(GUI::Control*, GUI::MouseEventArgs*) { events_.push_back("MouseUp"); }
    void OnMouseDown(GUI::Control*, GUI::MouseEventArgs*) { events_.push_back("MouseDown"); }

    Events events_;
};

// One input frame of a table: the mouse at (x, y) with the left button down or up.
struct Frame {
    std::int32_t x;
    std::int32_t y;
    bool left;
};

// One top-level control at (100, 100), 200 x 100, in the HUD's form list.
class ControlEvents : public GuiFixture {
protected:
    // The closing frame at (20, 20) lies outside the form, so each test starts with the mouse away
    // and its first frame over the form counts as an entry.
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        form = MakeForm();
        GetHUD().AddForm(form.Get());
        log.Attach(*form);
        Populate();
        RunInputFrame(20, 20, kNoButton);
    }

    // At (100, 100), 200 x 100: its client area spans (108, 108) to (292, 168).
    static Core::SmartPointer<GUI::Form> MakeForm()
    {
        // Static so that the double-click test can build a fresh form for each case.
        Core::SmartPointer<GUI::Form> made = new GUI::Form();
        made->SetPosition(100.0f, 100.0f);
        made->SetControlSize({200.0f, 100.0f});
        return made;
    }

    // Adds what a test needs before the form's first update.
    virtual void Populate() {}

    void Run(const std::vector<Frame>& frames)
    {
        for (const Frame& frame : frames) {
            RunInputFrame(frame.x, frame.y, {frame.left, false, false});
        }
    }

    // A press and a release at (150, 150), the release after `gap` frames counted from
    // the release before.
    void ClickAfter(int gap)
    {
        // gap - 2 idle frames, then a press frame and a release frame, put the release gap frames
        // after the previous one: gap 18 gives 16 idle frames, and with gap 2 the press follows
        // the last release at once.
        for (int frame = 0; frame < gap - 2; ++frame) {
            RunInputFrame(150, 150, kNoButton);
        }
        RunInputFrame(150, 150, kLeft);
        RunInputFrame(150, 150, kNoButton);
    }

    Core::SmartPointer<GUI::Form> form;
    EventLog log;
};

TEST_F(ControlEvents, ASimpleClickRaisesExactlyTheseEvents)
{
    // Frame 1 enters, frames 2 and 3 hover and frame 3 also presses; frame 4 hovers, and Click and
    // MouseClick come before MouseUp.
    Run({{150, 150, false}, {150, 150, false}, {150, 150, true}, {150, 150, false}});
    EXPECT_EQ(log.Take(), (Events{"MouseEnter", "MouseHover", "MouseHover", "MouseDown", "MouseHover", "Click",
                                  "MouseClick", "MouseUp"}));
}

TEST_F(ControlEvents, AReleaseOutsideRaisesUpButNoClick)
{
    // The two frames over the control are dropped from the log; dragging out with the button held
    // raises Move and then Leave, and the release outside still reaches the control as MouseUp,
    // with no click.
    Run({{150, 150, false}, {150, 150, false}});
    log.Take();
    Run({{150, 150, true}, {20, 20, true}, {20, 20, false}});
    EXPECT_EQ(log.Take(), (Events{"MouseHover", "MouseDown", "MouseMove", "MouseLeave", "MouseUp"}));
}

TEST_F(ControlEvents, AButtonPressedOverEmptySpaceNeverPressesTheControl)
{
    // The button is already down when the mouse arrives, so entering raises MouseEnter only, and
    // holding and releasing there never counts as a press.
    Run({{20, 20, true}, {150, 150, true}, {150, 150, true}, {150, 150, false}, {150, 150, false}});
    const Events events = log.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "MouseDown"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Click"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "MouseEnter"), 1);
}

TEST_F(ControlEvents, DoubleClicksNeedTheirReleasesBetweenATenthAndHalfASecondApart)
{
    struct Case {
        std::vector<int> gaps;
        Events clicks;
    };
    // Each case lists the gaps, in frames, from one release to the next: 18 pairs into a double
    // click, 3 is too soon and 36 too late, and a third click 18 frames after a double click
    // counts only as a single click.
    const Case cases[] = {
        {{18}, {"Click", "MouseClick", "DoubleClick", "MouseDoubleClick"}},
        {{3}, {"Click", "MouseClick", "Click", "MouseClick"}},
        {{36}, {"Click", "MouseClick", "Click", "MouseClick"}},
        {{18, 18}, {"Click", "MouseClick", "DoubleClick", "MouseDoubleClick", "Click", "MouseClick"}},
    };
    for (const Case& test : cases) {
        // Each case starts on a fresh form and log, so no click from an earlier case can pair with
        // this one's.
        form = nullptr;
        GetHUD().Clear();
        form = MakeForm();
        GetHUD().AddForm(form.Get());
        EventLog full;
        full.Attach(*form);
        // Two frames over the form enter it and hover before the first click, whose press follows
        // at once (gap 2).
        RunInputFrame(150, 150, kNoButton);
        RunInputFrame(150, 150, kNoButton);
        ClickAfter(2);
        for (int gap : test.gaps) {
            ClickAfter(gap);
        }
        Events events = full.Take();
        // Keeps only the four click events, whose names all contain "Click".
        std::erase_if(events, [](const std::string& name) { return name.find("Click") == std::string::npos; });
        EXPECT_EQ(events, test.clicks) << "gaps " << test.gaps.size() << " first " << test.gaps[0];
    }
}

TEST_F(ControlEvents, ARestingMouseHoversEveryFrameAndAMovingOneMoves)
{
    // A mouse that stays put raises MouseHover on every frame after the entry; a move of even one
    // pixel raises MouseMove instead.
    Run({{150, 150, false}, {150, 150, false}, {150, 150, false}, {150, 150, false}});
    EXPECT_EQ(log.Take(), (Events{"MouseEnter", "MouseHover", "MouseHover", "MouseHover"}));
    Run({{151, 150, false}, {152, 151, false}, {160, 140, false}});
    EXPECT_EQ(log.Take(), (Events{"MouseMove", "MouseMove", "MouseMove"}));
}

// A form with three tab stops side by side, tab indices in reverse of their order.
class ControlKeys : public ControlEvents {
protected:
    void Populate() override
    {
        for (int index = 0; index < 3; ++index) {
            // Children at x 10, 70 and 130, each 50 x 50; tab indices 2, 1 and 0 put the last
            // child first in tab order.
            children[index] = new GUI::Control({10.0f + 60.0f * index, 10.0f}, {50.0f, 50.0f});
            form->AddControl(children[index].Get());
        }
        // Each sort renumbers the order by position: the indices are set together.
        for (int index = 0; index < 3; ++index) {
            children[index]->SetTabIndex(2 - index);
        }
        form->SortTabOrder();
    }

    GUI::Control* Focused() { return GetHUD().GetFocusedControl(); }
    // A frame with the key, then one without it, so that each call is a separate press.
    void PressTab()
    {
        RunInputFrame(20, 20, kNoButton, {kTabKey});
        RunInputFrame(20, 20, kNoButton);
    }

    Core::SmartPointer<GUI::Control> children[3];
};

TEST_F(ControlKeys, TabCyclesTheEligibleStopsInTabIndexOrderAndWraps)
{
    // The tab order runs children[2], [1], [0] and then wraps back to [2].
    EXPECT_EQ(Focused(), children[2].Get()) << "the first update focuses the first tab stop";
    PressTab();
    EXPECT_EQ(Focused(), children[1].Get());
    EXPECT_FALSE(children[2]->IsFocused());
    PressTab();
    EXPECT_EQ(Focused(), children[0].Get());
    PressTab();
    EXPECT_EQ(Focused(), children[2].Get());

    // From [2] with [1] disabled, the next eligible stop is [0]; once [2] is hidden as well, [0]
    // is the only eligible stop, and Tab leaves the focus on it.
    children[1]->SetEnabled(false);
    PressTab();
    EXPECT_EQ(Focused(), children[0].Get()) << "disabled stops are skipped";
    children[2]->SetVisible(false);
    PressTab();
    EXPECT_EQ(Focused(), children[0].Get()) << "hidden stops are skipped";
}

TEST_F(ControlKeys, TabDoesNothingWhenEveryStopIsDisabled)
{
    for (auto& child : children) {
        child->SetEnabled(false);
    }
    // With no eligible stop, Tab neither moves the focus nor advances the tab cursor.
    const GUI::Control* before = Focused();
    PressTab();
    EXPECT_EQ(Focused(), before);
    EXPECT_EQ(form->GetTabCursor(), 0);
}

TEST_F(ControlKeys, HidingOrDisablingTheFocusedControlMovesTheFocusOn)
{
    // No frame runs between the change and the check: hiding or disabling moves the focus at once,
    // to the next stop in tab order.
    children[2]->SetVisible(false);
    EXPECT_EQ(Focused(), children[1].Get());
    EXPECT_FALSE(children[2]->IsFocused());
    children[1]->SetEnabled(false);
    EXPECT_EQ(Focused(), children[0].Get());
    EXPECT_FALSE(children[1]->IsFocused()) << "a disabled control keeps no focus";
}

TEST_F(ControlKeys, EnterClicksTheFocusedControl)
{
    EventLog focused;
    EventLog other;
    focused.Attach(*children[2]);
    other.Attach(*children[0]);
    // The focused child is children[2]; Enter raises only Click on it, not MouseClick, and nothing
    // on the other child.
    RunInputFrame(20, 20, kNoButton, {kEnterKey});
    EXPECT_EQ(focused.Take(), Events{"Click"});
    EXPECT_EQ(other.Take(), Events{});
    children[2]->SetEnterClicks(false);
    // A key-free frame comes first, so the second Enter is a separate press.
    RunInputFrame(20, 20, kNoButton);
    RunInputFrame(20, 20, kNoButton, {kEnterKey});
    EXPECT_EQ(focused.Take(), Events{});
}

// A modal form with a child and a grandchild, and a second form beside it.
class ControlModality : public ControlEvents {
protected:
    void Populate() override
    {
        // With the form's client area at (108, 108), the child starts there, and the grandchild,
        // 50 to the right within it, covers x 158 to 208 and y 108 to 158; the second form starts
        // at x 400, and the modal form is set before the first frame.
        child = new GUI::Control({0.0f, 0.0f}, {100.0f, 100.0f});
        grandchild = new GUI::Control({50.0f, 0.0f}, {50.0f, 50.0f});
        other = MakeForm();
        other->SetPosition(400.0f, 100.0f);
        form->AddControl(child.Get());
        child->AddControl(grandchild.Get());
        GetHUD().AddForm(other.Get());
        childLog.Attach(*child);
        grandchildLog.Attach(*grandchild);
        otherLog.Attach(*other);
        GetHUD().SetModalForm(form.Get());
    }

    void ClickAt(std::int32_t x, std::int32_t y)
    {
        // Two frames over the point, a press, a release, then two frames at (20, 20), so that the
        // next click starts from outside.
        Run({{x, y, false}, {x, y, false}, {x, y, true}, {x, y, false}, {20, 20, false}, {20, 20, false}});
    }

    Core::SmartPointer<GUI::Control> child;
    Core::SmartPointer<GUI::Control> grandchild;
    Core::SmartPointer<GUI::Form> other;
    EventLog childLog;
    EventLog grandchildLog;
    EventLog otherLog;
};

TEST_F(ControlModality, OnlyTheModalFormAndItsChildrenHearTheMouse)
{
    // (120, 120) lies in the child only; (170, 120) falls in the grandchild's rectangle, yet
    // nothing reaches it; (450, 150) is inside the second form, which hears nothing while the
    // first is modal, and the click does not make it active.
    ClickAt(120, 120);
    EXPECT_EQ(childLog.Count("Click"), 1u);
    ClickAt(170, 120);
    EXPECT_EQ(grandchildLog.Take(), Events{});
    ClickAt(450, 150);
    EXPECT_EQ(otherLog.Take(), Events{});
    EXPECT_EQ(GetHUD().GetModalForm(), form.Get());
    EXPECT_EQ(GetHUD().GetActiveForm(), form.Get());
}

TEST_F(ControlEvents, MovingAParentMovesItsChildren)
{
    Core::SmartPointer<GUI::Control> child = new GUI::Control({10.0f, 20.0f}, {30.0f, 30.0f});
    form->AddControl(child.Get());
    RunInputFrame(20, 20, kNoButton);
    // Absolute position = form 100 + client offset 8 + child offset, giving (118, 128); after the
    // form moves to (200, 50) it is (218, 78), with no frame run in between.
    EXPECT_EQ(child->GetRectangle(), GUI::NRectangle(118.0f, 128.0f, 30.0f, 30.0f));
    form->SetPosition(200.0f, 50.0f);
    EXPECT_EQ(child->GetPosition(), (Math::Vector2D{10.0f, 20.0f}));
    EXPECT_EQ(child->GetAbsolutePosition(), (Math::Vector2D{218.0f, 78.0f}));
    EXPECT_EQ(child->GetRectangle(), GUI::NRectangle(218.0f, 78.0f, 30.0f, 30.0f));
}

TEST_F(ControlEvents, AClippedChildIsHitOnlyInsideItsParentsClientArea)
{
    // The child sticks out of the form's client area, which ends at x 292.
    Core::SmartPointer<GUI::Control> child = new GUI::Control({160.0f, 10.0f}, {80.0f, 50.0f});
    // The child spans x 268 to 348 (108 + 160, plus 80); the client edge at 292 still counts as a
    // hit and 293 does not, and y 130 is inside both.
    form->AddControl(child.Get());
    struct Case {
        std::int32_t x;
        bool hit;
    };
    for (const Case& test : {Case{280, true}, Case{292, true}, Case{293, false}, Case{335, false}}) {
        RunInputFrame(test.x, 130, kNoButton);
        EXPECT_EQ(GetHUD().GetHoveredControl() == child.Get(), test.hit) << test.x;
    }
    // Without clipping, x 320, outside the client area but inside the child, hits the child.
    child->SetClipMode(GUI::Control::kNoClip);
    RunInputFrame(320, 130, kNoButton);
    EXPECT_EQ(GetHUD().GetHoveredControl(), child.Get());
}

} // namespace
} // namespace GuiTests
