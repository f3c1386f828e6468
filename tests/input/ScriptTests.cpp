// The script methods of the mouse and the keyboard, called from Lua source on
// detached devices fed with recorded input; none of this touches the display.

#include "input/Internal_Keyboard.h"
#include "input/Internal_Mouse.h"
#include "tests/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace InputScriptTests {

// A script expression and its results as DeviceScript::Evaluate formats them.
struct ScriptCase {
    // Lua source that Evaluate places after "return ", so a comma-separated list of calls yields
    // several results.
    const char* expression;
    const char* results;
};

using ScriptTest::NamesOf;

// Builds a button state by feeding Advance one down-or-up reading per update, in order, so {true,
// false} is a button that went down on one update and came up on the next.
Input::ButtonState StateAfter(std::initializer_list<bool> updates)
{
    Input::ButtonState state;
    for (const bool isDown : updates) {
        state.Advance(isDown);
    }
    return state;
}

// One down update: the mouse cases read this state as pressed, triggered and down, but not up.
const Input::ButtonState kTriggered = StateAfter({true});
// Two down updates: the cases read only pressed as true; triggered, down and up are all false.
const Input::ButtonState kHeld = StateAfter({true, true});
// Down, then up: only up reads true.
const Input::ButtonState kReleased = StateAfter({true, false});

// A Lua state with the script library's value constructors, the devices' method
// tables registered under their script names, and four devices as globals: "mouse"
// and "keyboard" with recorded input, "stillMouse" and "idleKeyboard" without.
class DeviceScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = ScriptTest::NewState();
        ScriptTest::DefineValueConstructors(state);
        ScriptTest::RegisterMethods(state, "MouseImp", Input::MouseImp::ScriptMethods());
        ScriptTest::RegisterMethods(state, "KeyboardImp", Input::KeyboardImp::ScriptMethods());

        // Only "mouse" receives this block. "stillMouse" keeps its initial state, which the cases
        // read as position (0, 0) with the in-window, moved and cursor-visible flags false.
        Input::MouseTransferBlock block;
        block.buttons[Input::MOUSE_LEFT] = kTriggered;
        block.buttons[Input::MOUSE_MIDDLE] = kHeld;
        block.buttons[Input::MOUSE_RIGHT] = kReleased;
        block.x = 12;
        block.y = 34;
        block.inWindow = true;
        block.moved = true;
        block.cursorVisible = true;
        // The block's address is passed together with its own size.
        mouse->ImportState(&block, sizeof(block));
        // A, the digit 0 and left Shift are down; Escape has just gone up.
        keyboard->SetFrameEvents({0x41, 0x30, 0xA0, 0x1B}, {kTriggered, kHeld, kHeld, kReleased});

        // The globals are set only after both recorded devices are fed, so every script case sees
        // the recorded input.
        Share("mouse", mouse.Get());
        Share("stillMouse", stillMouse.Get());
        Share("keyboard", keyboard.Get());
        Share("idleKeyboard", idleKeyboard.Get());
    }

    // Closes the state that SetUp opened; gtest calls TearDown before the fixture's members are
    // destroyed.
    void TearDown() override { lua_close(state); }

    void Share(const char* name, Core::Object* device)
    {
        // Pushes the device's script object; lua_setglobal then pops it into the named global,
        // which leaves the stack as it was.
        device->PushToScript(state);
        lua_setglobal(state, name);
    }

    // The expression's results joined by ", ": "none" for no result, "error" when
    // it raises one, points as "Point2D(x, y)".
    std::string Evaluate(const char* expression)
    {
        // Prefixing "return " makes the expression's values the chunk's results. CallAndFormat
        // formats each result with Format and joins them with ", ".
        const std::string results = ScriptTest::CallAndFormat(state, std::string("return ") + expression, ", ",
                                                              [this](int index) { return Format(index); });
        // An empty join means the call returned nothing, which shows as "none".
        return results.empty() ? "none" : results;
    }

    std::string Format(int index)
    {
        // Only booleans, numbers and tables get their own formats. Any other type, nil included,
        // shows as its Lua type name.
        switch (lua_type(state, index)) {
        case LUA_TBOOLEAN:
            return lua_toboolean(state, index) != 0 ? "true" : "false";
        case LUA_TNUMBER:
            return NumberText(lua_tonumber(state, index));
        case LUA_TTABLE:
            // A table is read as a point from its className, X and Y fields, so a table {className
            // = "Point2D", X = 12, Y = 34} shows as "Point2D(12, 34)".
            return Field(index, "className") + "(" + Field(index, "X") + ", " + Field(index, "Y") + ")";
        default:
            return luaL_typename(state, index);
        }
    }

    std::string Field(int table, const char* name)
    {
        // lua_getfield pushes the field's value. The pop below removes it, so the stack is
        // balanced again between the three Field calls.
        lua_getfield(state, table, name);
        // Numbers are checked first because lua_isnumber also accepts numeric strings, which then
        // print through %g. A field that is neither a number nor a string shows as "?".
        const std::string text = lua_isnumber(state, -1) != 0 ? NumberText(lua_tonumber(state, -1))
                                                               : (lua_isstring(state, -1) != 0 ? lua_tostring(state, -1) : "?");
        lua_pop(state, 1);
        return text;
    }

    static std::string NumberText(double value)
    {
        char text[32];
        // %g drops a whole number's trailing zeros, so 12.0 prints as "12".
        std::snprintf(text, sizeof(text), "%g", value);
        return text;
    }

    void ExpectCases(std::initializer_list<ScriptCase> cases)
    {
        for (const ScriptCase& entry : cases) {
            // EXPECT_EQ does not stop the test, so every case runs even after a failure. The
            // streamed expression names the failing case.
            EXPECT_EQ(Evaluate(entry.expression), entry.results) << entry.expression;
        }
    }

    lua_State* state = nullptr;
    // Created during member construction, before SetUp runs, so SetUp can feed them and share them
    // straight away.
    Core::SmartPointer<Input::Mouse> mouse = Input::CreateDetachedMouse();
    Core::SmartPointer<Input::Mouse> stillMouse = Input::CreateDetachedMouse();
    Core::SmartPointer<Input::Keyboard> keyboard = Input::CreateDetachedKeyboard();
    Core::SmartPointer<Input::Keyboard> idleKeyboard = Input::CreateDetachedKeyboard();
};

TEST_F(DeviceScript, MouseMethods)
{
    // Compares the full method list in order, so adding, removing or reordering a mouse script
    // method fails here.
    EXPECT_EQ(NamesOf(Input::MouseImp::ScriptMethods()),
              (std::vector<std::string>{"GetPosition", "GetPositionX", "GetPositionY", "IsInWindow", "IsMoved",
                                        "IsPressed", "IsTriggered", "IsDown", "IsUp", "IsCursorVisible"}));
    // The cases show how arguments are read. A fractional index is cut toward zero, so 0.9 reads
    // button 0. Out-of-range and non-finite numbers read false. A missing argument gives no
    // result, while nil or a string raises an error. A call whose self is the keyboard or a plain
    // table gives no result.
    ExpectCases({
        {"mouse:GetPosition()", "Point2D(12, 34)"},
        {"stillMouse:GetPosition()", "Point2D(0, 0)"},
        {"mouse:GetPositionX(), mouse:GetPositionY()", "12, 34"},
        {"mouse:IsInWindow(), stillMouse:IsInWindow()", "true, false"},
        {"mouse:IsMoved(), stillMouse:IsMoved()", "true, false"},
        {"mouse:IsCursorVisible(), stillMouse:IsCursorVisible()", "true, false"},
        // Pressed, triggered, down and released of the left, middle and right buttons.
        {"mouse:IsPressed(0), mouse:IsTriggered(0), mouse:IsDown(0), mouse:IsUp(0)", "true, true, true, false"},
        {"mouse:IsPressed(1), mouse:IsTriggered(1), mouse:IsDown(1), mouse:IsUp(1)", "true, false, false, false"},
        {"mouse:IsPressed(2), mouse:IsTriggered(2), mouse:IsDown(2), mouse:IsUp(2)", "false, false, false, true"},
        {"mouse:IsPressed(0.9), mouse:IsPressed(3), mouse:IsPressed(-1)", "true, false, false"},
        {"mouse:IsPressed(2^32), mouse:IsPressed(-2^32), mouse:IsPressed(0/0)", "false, false, false"},
        {"mouse:IsPressed()", "none"},
        {"mouse:IsUp(nil)", "error"},
        {"mouse:IsTriggered('left')", "error"},
        {"mouse.IsMoved(keyboard)", "none"},
        {"mouse.GetPosition(keyboard)", "none"},
        {"mouse.IsPressed(keyboard, 0)", "none"},
        {"mouse.GetPositionX({})", "none"},
    });
}

TEST_F(DeviceScript, KeyboardMethods)
{
    // Compares the full keyboard method list in order, as the mouse test does.
    EXPECT_EQ(NamesOf(Input::KeyboardImp::ScriptMethods()),
              (std::vector<std::string>{"IsPressed", "IsTriggered", "IsDown", "IsUp", "AnyKey", "GetPressed",
                                        "GetTriggered", "GetKeyAsChar"}));
    // Against the recorded frame, GetPressed and GetTriggered each return one key code, 43 and 53
    // here, and nothing on the idle keyboard. GetKeyAsChar follows the Shift state of its own
    // keyboard. 2^32 + 53 reads false, so a large index does not wrap around to 53.
    ExpectCases({
        // Pressed, triggered, down and released of A (53), the digit 0 (43) and Escape (22).
        {"keyboard:IsPressed(53), keyboard:IsTriggered(53), keyboard:IsDown(53), keyboard:IsUp(53)",
         "true, true, true, false"},
        {"keyboard:IsPressed(43), keyboard:IsTriggered(43), keyboard:IsDown(43), keyboard:IsUp(43)",
         "true, false, false, false"},
        {"keyboard:IsPressed(22), keyboard:IsTriggered(22), keyboard:IsDown(22), keyboard:IsUp(22)",
         "false, false, false, true"},
        {"keyboard:IsPressed(196), keyboard:IsPressed(-1), keyboard:IsPressed(2^32 + 53)", "false, false, false"},
        {"keyboard:IsPressed()", "none"},
        {"keyboard:IsTriggered('A')", "error"},
        {"keyboard:AnyKey(), idleKeyboard:AnyKey()", "true, false"},
        {"keyboard:GetPressed(), keyboard:GetTriggered()", "43, 53"},
        {"idleKeyboard:GetPressed()", "none"},
        {"idleKeyboard:GetTriggered()", "none"},
        // Shift is down on "keyboard": the digit 0 types ")" (41) there and "0" (48) on the idle one.
        {"keyboard:GetKeyAsChar(43), idleKeyboard:GetKeyAsChar(43)", "41, 48"},
        {"keyboard:GetKeyAsChar(9), keyboard:GetKeyAsChar(22), keyboard:GetKeyAsChar(2^31)", "10, 0, 0"},
        {"keyboard:GetKeyAsChar()", "none"},
        {"keyboard.AnyKey(mouse)", "none"},
        {"keyboard.GetPressed(mouse)", "none"},
        {"keyboard.IsPressed(mouse, 53)", "none"},
        {"keyboard.GetKeyAsChar(mouse, 43)", "none"},
    });
}

} // namespace InputScriptTests
