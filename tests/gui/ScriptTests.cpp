/*
 * Checks the GUI's Lua bindings in two ways: the exact names and order of each class's method
 * table, and the results of calls made from Lua on a rectangle, two controls and the HUD.
 * GuiScript builds a Lua state with the value constructors, a CreateSize global and the Control,
 * HUD and NRectangle tables, and it shares objects as named globals. ExpectCalls runs each chunk
 * and compares its results, turned into text by Format, with the expected string.
 */
#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_NRectangleScript.h"
#include "gui/Gui_RadioButton.h"
#include "tests/gui/GuiFixture.h"
#include "tests/support/ScriptTestSupport.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace GuiTests {
namespace {

using ScriptTest::NamesOf;

// A Lua state with the value constructors, "CreateSize", and the GUI's script classes
// installed the way the script engine installs method tables.
class GuiScript : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // If the base fixture skipped the test, no Lua state is made, and TearDown closes the
        // state only when one exists.
        if (IsSkipped()) {
            return;
        }
        state = ScriptTest::NewState();
        ScriptTest::DefineValueConstructors(state);
        // CreateSize is a global returning a table tagged 'Size'; the chunk must run without
        // error.
        ASSERT_EQ(luaL_dostring(state, "function CreateSize() return { className = 'Size' } end"), 0);
        ScriptTest::RegisterMethods(state, "Control", GUI::Control::ScriptMethods());
        ScriptTest::RegisterMethods(state, "HUD", GUI::HUD::ScriptMethods());
        ScriptTest::RegisterMethods(state, "NRectangle", GUI::ScriptNRectangle::ScriptMethods());
        Share("hud", &GetHUD());
    }

    void TearDown() override
    {
        if (state != nullptr) {
            lua_close(state);
        }
        GuiFixture::TearDown();
    }

    // The name is stored under the object's address, so Format can print a returned userdata by
    // its global name.
    void Share(const char* name, Core::Base* object)
    {
        names[object] = name;
        object->PushToScript(state);
        lua_setglobal(state, name);
    }

    void ExpectCalls(const std::vector<ScriptTest::ScriptCase>& cases)
    {
        // Each returned value is formatted through Format by its stack index.
        ScriptTest::ExpectCalls(state, cases, [this](int index) { return Format(index); });
    }

    // Numbers with six digits, booleans, strings in quotes; point, size and colour
    // tables by their fields; shared objects by name, other userdata by class.
    std::string Format(int index)
    {
        switch (lua_type(state, index)) {
        case LUA_TNUMBER:
            return Number(lua_tonumber(state, index));
        case LUA_TBOOLEAN:
            return lua_toboolean(state, index) ? "true" : "false";
        case LUA_TSTRING:
            return std::string("'") + lua_tostring(state, index) + "'";
        case LUA_TTABLE:
            return FormatTable(index);
        case LUA_TUSERDATA: {
            const auto name = names.find(Core::ToScriptObject(state, index));
            return name != names.end() ? name->second : "userdata";
        }
        default:
            return luaL_typename(state, index);
        }
    }

    // %.6g prints at most six significant digits with no trailing zeros, so 0.5 gives "0.5" and
    // 3.0 gives "3".
    static std::string Number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", value);
        return text;
    }

    // The fields are read in a fixed order and only numeric ones are kept, joined by commas; {X =
    // 10, Y = 20} gives "(10,20)", and a table with none of the fields gives "()".
    std::string FormatTable(int index)
    {
        std::string text = "(";
        for (const char* field : {"X", "Y", "Width", "Height", "R", "G", "B", "A"}) {
            lua_getfield(state, index, field);
            if (lua_isnumber(state, -1)) {
                text += (text.size() > 1 ? "," : "") + Number(lua_tonumber(state, -1));
            }
            lua_pop(state, 1);
        }
        return text + ")";
    }

    lua_State* state = nullptr;
    std::map<const Core::Base*, std::string> names;
};

TEST(GuiScriptTables, TheTablesListTheirMethodsInOrder)
{
    EXPECT_EQ(NamesOf(GUI::Control::ScriptMethods()),
              (std::vector<std::string>{
                  "SetPosition", "SetPositionX", "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY",
                  "SetWidth", "GetWidth", "SetHeight", "GetHeight", "SetControlSize", "GetControlSize", "SetSkin",
                  "GetSkin", "SetText", "GetText", "SetVisible", "GetVisible", "SetFont", "GetFont",
                  "SetModulationColor", "GetModulationColor", "SetTextModulationColor", "GetTextModulationColor",
                  "SetOpacity", "GetOpacity", "SetEnabled", "GetEnabled", "SetName", "GetName", "SetTabStop",
                  "GetTabStop", "SetTabIndex", "GetTabIndex", "Destroy", "GetRectangle", "GetClientRectangle",
                  "GetFocused", "SetUserData", "GetUserData", "AddControl", "GetControl", "GetParent",
                  "GetControlsCount", "UpdatePosition"}));
    EXPECT_EQ(NamesOf(GUI::ScriptNRectangle::ScriptMethods()),
              (std::vector<std::string>{"LuaZeroize", "SetPosition", "GetPosition", "SetSize", "GetSize", "SetLeft",
                                        "GetLeft", "SetBottom", "GetBottom", "SetWidth", "GetWidth", "SetHeight",
                                        "GetHeight", "GetRight", "GetTop", "IsInside", "IsValid", "Translate",
                                        "Intersect"}));
    EXPECT_EQ(NamesOf(GUI::HUD::ScriptMethods()),
              (std::vector<std::string>{"ShowCursor", "IsCursorVisible", "AddForm", "GetForm", "IsLoading"}));
}

// The control's list from "SetPositionX" to "GetControlsCount" without the names given.
std::vector<std::string> ControlTail(std::initializer_list<std::string> without)
{
    // Control's table holds 45 names from SetPosition to UpdatePosition, as the test above fixes.
    // Dropping the first and the last leaves 43 names before the given ones are removed.
    std::vector<std::string> names = NamesOf(GUI::Control::ScriptMethods());
    names.erase(names.begin(), names.begin() + 1);
    names.pop_back();
    std::erase_if(names, [&without](const std::string& name) {
        return std::find(without.begin(), without.end(), name) != without.end();
    });
    return names;
}

std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Each derived table lists its own methods first, then Control's remaining ones, without those it
// defines itself: 22 + (43 − 2) = 63 for Form, 6 + (43 − 4) = 45 for Button and 8 + 39 = 47 for
// RadioButton.
TEST(GuiScriptTables, FormsButtonsAndRadioButtonsListTheirOwnMethodsThenTheControls)
{
    const std::vector<std::string> form = NamesOf(GUI::Form::ScriptMethods());
    EXPECT_EQ(form.size(), 63u);
    EXPECT_EQ(form, Joined({"Close", "SetPosition", "SetOpacity", "SetVisible", "SetModal", "GetModal",
                            "SetShowOnlyControls", "GetShowOnlyControls", "SetPicture", "GetPicture",
                            "SetInactiveModulationColor", "GetInactiveModulationColor", "SetCloseButtonVisible",
                            "GetCloseButtonVisible", "SetCaptionHeight", "GetCaptionHeight", "SetBottomBorderHeight",
                            "GetBottomBorderHeight", "SetLeftBorderWidth", "GetLeftBorderWidth",
                            "SetRightBorderWidth", "GetRightBorderWidth"},
                           ControlTail({"SetVisible", "SetOpacity"})));
    const auto buttonTail = ControlTail({"SetVisible", "SetModulationColor", "SetOpacity", "SetEnabled"});
    const std::vector<std::string> button = NamesOf(GUI::Button::ScriptMethods());
    EXPECT_EQ(button.size(), 45u);
    EXPECT_EQ(button, Joined({"SetModulationColor", "SetPosition", "SetOpacity", "SetVisible", "SetEnabled",
                              "UpdatePosition"},
                             buttonTail));
    const std::vector<std::string> radio = NamesOf(GUI::RadioButton::ScriptMethods());
    EXPECT_EQ(radio.size(), 47u);
    EXPECT_EQ(radio, Joined({"UpdatePosition", "SetModulationColor", "SetPosition", "SetOpacity", "SetVisible",
                             "SetEnabled", "SetChecked", "GetChecked"},
                            buttonTail));
}

// The rectangle (10, 20, 30, 40) reaches 40 and 60, and edge points count as inside. A missing
// argument gives an empty result, and a one-number Translate leaves the position as it was.
// SetSize(7) and SetPosition(nil) both end at (0, 0), and LuaZeroize leaves width 0 and the
// rectangle invalid.
TEST_F(GuiScript, RectangleMethods)
{
    GUI::PushNRectangle(state, GUI::NRectangle(10.0f, 20.0f, 30.0f, 40.0f));
    lua_setglobal(state, "r");
    ExpectCalls({
        {"return r:GetLeft(), r:GetBottom(), r:GetRight(), r:GetTop()", "10 20 40 60"},
        {"return r:IsInside(40, 60), r:IsInside(41, 60)", "true false"},
        {"return r:IsInside(40)", ""},
        {"r:Translate(5) return r:GetPosition()", "(10,20)"},
        {"r:Translate(5, -5) return r:GetPosition()", "(15,15)"},
        {"r:SetSize(7) return r:GetSize()", "(0,0)"},
        {"r:SetSize({Width = 3, Height = 4}) return r:GetSize(), r:IsValid()", "(3,4) true"},
        {"r:SetPosition(nil) return r:GetPosition()", "(0,0)"},
        {"local s = r:Intersect(r) return s:GetSize(), s:IsValid()", "(3,4) true"},
        {"return r:Intersect()", ""},
        {"r:LuaZeroize() return r:GetWidth(), r:IsValid()", "0 false"},
    });
}

// GetControl takes an index, a name or a fractional index (0.9 finds child 0); out-of-range,
// negative, unknown-name and table arguments give an empty result. Opacity 2 reads back as 1,
// hiding the form makes the child report hidden, and a tab index of 3.7 reads back as 3. The
// child's left of 17 is the form's x of 7, set earlier, plus the child's 10; the form here is a
// plain Control. SetText with a table is expected to give "error".
TEST_F(GuiScript, ControlMethods)
{
    Core::SmartPointer<GUI::Control> form = new GUI::Control({100.0f, 100.0f}, {200.0f, 100.0f});
    Core::SmartPointer<GUI::Control> child = new GUI::Control({10.0f, 10.0f}, {20.0f, 30.0f});
    child->SetName("child");
    Share("form", form.Get());
    Share("child", child.Get());
    ExpectCalls({
        {"form:AddControl(child) return form:GetControlsCount(), child:GetParent()", "1 form"},
        {"return form:GetControl(0), form:GetControl('child'), form:GetControl(0.9)", "child child child"},
        {"return form:GetControl(1)", ""},
        {"return form:GetControl(-1)", ""},
        {"return form:GetControl('none')", ""},
        {"return form:GetControl({})", ""},
        {"return form:GetParent()", ""},
        {"return form:GetUserData()", ""},
        {"form:SetPosition(5, 6) return form:GetPosition()", "(5,6)"},
        {"form:SetPosition({X = 7, Y = 8}) return form:GetPositionX(), form:GetPositionY()", "7 8"},
        {"form:SetControlSize({Width = 50, Height = 60}) return form:GetControlSize()", "(50,60)"},
        {"form:SetWidth(70) return form:GetWidth(), form:GetHeight()", "70 60"},
        {"form:SetOpacity(2) return form:GetOpacity()", "1"},
        {"form:SetVisible(false) return form:GetVisible(), child:GetVisible()", "false false"},
        {"form:SetVisible(true) child:SetEnabled(false) return child:GetEnabled()", "false"},
        {"child:SetText('hi') return child:GetText(), child:GetName()", "'hi' 'child'"},
        {"child:SetTabIndex(3.7) return child:GetTabIndex(), child:GetTabStop()", "3 true"},
        {"child:SetModulationColor({R = 1, G = 0.5, B = 0, A = 1}) return child:GetModulationColor()",
         "(1,0.5,0,1)"},
        {"child:SetUserData(form) return child:GetUserData()", "form"},
        {"form:UpdatePosition() return child:GetRectangle():GetLeft()", "17"},
        {"child:SetText()", ""},
        {"child:SetText({})", "error"},
    });
}

// ShowCursor with no argument leaves the cursor hidden. GetForm finds the form by index or by
// name, and a wrong index, an unknown name or a boolean gives an empty result.
TEST_F(GuiScript, HUDMethods)
{
    Core::SmartPointer<GUI::Form> form = new GUI::Form();
    form->SetName("main");
    Share("form", form.Get());
    ExpectCalls({
        {"hud:ShowCursor(false) return hud:IsCursorVisible(), hud:IsLoading()", "false false"},
        {"hud:ShowCursor() return hud:IsCursorVisible()", "false"},
        {"hud:AddForm(form) return hud:GetForm(0), hud:GetForm('main')", "form form"},
        {"return hud:GetForm(1)", ""},
        {"return hud:GetForm('other')", ""},
        {"return hud:GetForm(true)", ""},
    });
}

} // namespace
} // namespace GuiTests
