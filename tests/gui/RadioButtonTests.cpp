/*
 * Tests radio buttons, which form a group with the other radio buttons of the same parent.
 * RadioGroup puts three buttons in a form, and its Watcher records CheckedChanged and Click
 * senders. Click drives the mouse over one button's middle across several input frames, then moves
 * it away. The tests cover the first button being checked on the first update, a click moving the
 * check, the image record each state shows, disabled buttons, the default size and skin, and
 * SetPosition from Lua.
 */
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "tests/gui/WidgetFixture.h"
#include "tests/support/ScriptTestSupport.h"

namespace GuiTests {
namespace {

using GUI::RadioButton;

// Counts the events of the radio buttons it watches, by sender.
struct Watcher {
    void OnCheckedChanged(GUI::Control* sender) { changed.push_back(sender); }
    void OnClick(GUI::Control* sender) { clicks.push_back(sender); }
    std::vector<GUI::Control*> changed;
    std::vector<GUI::Control*> clicks;
};

// Three radio buttons side by side in a new form at (100, 100), none a tab stop.
class RadioGroup : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        form = AddForm(100.0f, 100.0f);
        for (int index = 0; index < 3; ++index) {
            buttons[index] = new RadioButton();
            buttons[index]->SetTabStop(false);
            buttons[index]->SetPosition(20.0f * index, 0.0f);
            buttons[index]->CheckedChanged.Add(&watcher, &Watcher::OnCheckedChanged);
            buttons[index]->Click.Add(&watcher, &Watcher::OnClick);
            form->AddControl(buttons[index].Get());
        }
        // One frame runs so the group's first update can check the first button, which the first
        // test relies on.
        RunInputFrame(20, 20, kNoButtons);
    }

    void Click(int index)
    {
        // The point is the form's 100, plus an 8-pixel inset, plus 20 per button, plus 6 into the
        // 13-pixel-wide button; for index 1 that gives (134, 114).
        const std::int32_t x = 100 + 8 + 20 * index + 6;
        const std::int32_t y = 100 + 8 + 6;
        for (const auto& state : {kNoButtons, kNoButtons, kLeftButton, kNoButtons}) {
            RunInputFrame(x, y, state);
        }
        // Two frames with the mouse away from the buttons, so the checks that follow see the
        // buttons without the mouse over them.
        RunInputFrame(20, 20, kNoButtons);
        RunInputFrame(20, 20, kNoButtons);
    }

    bool Checked(int index) const { return buttons[index]->GetChecked(); }

    Core::SmartPointer<GUI::Form> form;
    Core::SmartPointer<RadioButton> buttons[3];
    Watcher watcher;
};

TEST_F(RadioGroup, TheFirstIsCheckedAtTheFirstUpdateAndAClickMovesTheCheck)
{
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1));
    watcher.changed.clear();
    Click(1);
    EXPECT_FALSE(Checked(0));
    EXPECT_TRUE(Checked(1));
    EXPECT_EQ(watcher.changed, std::vector<GUI::Control*>{buttons[1].Get()});
    // An enabled button shows record 1 unchecked and 6 checked; a disabled one shows 2 unchecked
    // and 7 checked, as the disabled test confirms.
    EXPECT_EQ(buttons[0]->GetShownRecord(), 1);
    EXPECT_EQ(buttons[1]->GetShownRecord(), 6);
}

// Clicking the checked button raises Click but no change, and unchecking it from code leaves the
// group with none checked and still no event.
TEST_F(RadioGroup, ClickingTheCheckedButtonClicksWithoutAChange)
{
    watcher.changed.clear();
    Click(0);
    EXPECT_EQ(watcher.clicks, std::vector<GUI::Control*>{buttons[0].Get()});
    EXPECT_TRUE(watcher.changed.empty());
    buttons[0]->SetChecked(false);
    EXPECT_FALSE(Checked(0) || Checked(1) || Checked(2));
    EXPECT_TRUE(watcher.changed.empty());
}

// Checking a button in another form does not uncheck this group's first button, and a button with
// no parent can be checked on its own.
TEST_F(RadioGroup, GroupsAreTheChildrenOfOneParent)
{
    Core::SmartPointer<GUI::Form> second = AddForm(400.0f, 100.0f);
    Core::SmartPointer<RadioButton> stranger = new RadioButton();
    second->AddControl(stranger.Get());
    stranger->SetChecked(true);
    EXPECT_TRUE(Checked(0));
    RadioButton alone;
    alone.SetChecked(true);
    EXPECT_TRUE(alone.GetChecked());
}

TEST_F(RadioGroup, ADisabledButtonShowsItsRecordAndIgnoresClicks)
{
    buttons[2]->SetEnabled(false);
    EXPECT_EQ(buttons[2]->GetShownRecord(), 2);
    Click(2);
    EXPECT_FALSE(Checked(2));
    EXPECT_TRUE(watcher.clicks.empty());
    buttons[0]->SetEnabled(false);
    EXPECT_EQ(buttons[0]->GetShownRecord(), 7);
}

// The default size of 13 by 13 is set without raising Resize; the skin name stays empty while a
// 13-pixel-wide skin image is present.
TEST_F(RadioGroup, ANewRadioButtonIs13By13WithoutAResizeOrASkinName)
{
    struct ResizeCounter {
        void OnResize(GUI::Control*) { ++count; }
        int count = 0;
    } resizes;
    RadioButton button;
    button.Resize.Add(&resizes, &ResizeCounter::OnResize);
    EXPECT_EQ(button.GetControlSize(), (Math::Vector2D{13, 13}));
    EXPECT_EQ(resizes.count, 0);
    EXPECT_EQ(button.GetSkin(), "");
    ASSERT_TRUE(button.GetSkinImage());
    EXPECT_EQ(button.GetSkinImage()->GetWidth(), 13.0f);
    EXPECT_EQ(button.GetShownRecord(), 1);
}

// From Lua, SetPosition takes one point table; two numbers leave the position at (0, 0).
TEST_F(RadioGroup, TheScriptPositionIsOnePoint)
{
    lua_State* state = ScriptTest::NewState();
    ScriptTest::DefineValueConstructors(state);
    ScriptTest::RegisterMethods(state, "RadioButton", RadioButton::ScriptMethods());
    buttons[1]->PushToScript(state);
    lua_setglobal(state, "radio");
    ASSERT_EQ(luaL_dostring(state, "radio:SetPosition(10, 20)"), 0);
    EXPECT_EQ(buttons[1]->GetPosition(), (Math::Vector2D{0, 0}));
    ASSERT_EQ(luaL_dostring(state, "radio:SetPosition({X = 10, Y = 20}) radio:SetChecked(true)"), 0);
    EXPECT_EQ(buttons[1]->GetPosition(), (Math::Vector2D{10, 20}));
    EXPECT_TRUE(Checked(1));
    lua_close(state);
}

} // namespace
} // namespace GuiTests
