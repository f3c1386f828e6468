/*
 * Drives the main keyboard with real X key events sent through xdotool and checks what
 * Input::Keyboard reports after each Update. The tests cover the press, trigger and release cycle,
 * the wait after Clear, Shift and lock handling in GetKeyAsChar, generic and sided modifiers, and
 * export to a detached keyboard. After each X event the helpers wait on PAL's keyboard state, so
 * the next Update sees the key as set. Each test releases or restores every key it changed before
 * returning, because SetUp's first Update relies on all keys being up.
 */
#include "input/Internal_Keyboard.h"
#include "pal/PAL_Keyboard.h"
#include "tests/input/RealInput.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::RealInputTest;
using TestSupport::WaitUntil;
using TestSupport::Xdotool;

// Reads PAL's whole state array on each call, apart from any Input::Keyboard, so the waits can
// confirm that the X event has landed.
bool IsVirtualKeyInState(std::uint8_t virtualKey, std::uint8_t bit)
{
    std::uint8_t keys[PAL::kVirtualKeyCount];
    PAL::GetKeyboardState(keys);
    return (keys[virtualKey] & bit) != 0;
}

class KeyboardTest : public RealInputTest {
protected:
    void SetUp() override
    {
        RealInputTest::SetUp();
        keyboard_ = Input::CreateMainKeyboard();
        keyboard_->Update(); // all keys are up: the wait after construction ends
    }

    Input::Keyboard& Keyboard() { return *keyboard_; }

    // Presses or releases an X key and waits until the keyboard state shows its virtual key so.
    void SetKey(const char* keyName, std::uint8_t virtualKey, bool down)
    {
        ASSERT_TRUE(Xdotool(std::string(down ? "keydown " : "keyup ") + keyName));
        // The state is compared against down, so the same wait serves both presses and releases.
        ASSERT_TRUE(WaitUntil([&] { return IsVirtualKeyInState(virtualKey, PAL::kKeyDownBit) == down; }));
    }

    // Taps a lock key and waits until its toggle bit is as asked.
    void ToggleLock(const char* keyName, std::uint8_t virtualKey, bool on)
    {
        ASSERT_TRUE(Xdotool(std::string("key ") + keyName));
        // A key tap presses and releases, so the toggle bit is the only lasting change to wait
        // for.
        ASSERT_TRUE(WaitUntil([&] { return PAL::IsKeyToggled(virtualKey) == on; }));
    }

private:
    Core::SmartPointer<Input::Keyboard> keyboard_;
};

constexpr std::uint8_t kVirtualKeyA = 0x41;

TEST_F(KeyboardTest, KeyPressedForOneUpdateIsReleasedInTheNextAndIdleAfter)
{
    SetKey("a", kVirtualKeyA, true);
    Keyboard().Update();
    EXPECT_TRUE(Keyboard().IsPressed(Input::KEY_A));
    EXPECT_TRUE(Keyboard().IsTriggered(Input::KEY_A));
    EXPECT_TRUE(Keyboard().IsDown(Input::KEY_A));
    EXPECT_FALSE(Keyboard().IsUp(Input::KEY_A));
    EXPECT_TRUE(Keyboard().AnyKey());

    SetKey("a", kVirtualKeyA, false);
    // After the release the key reads up for exactly one Update. The Update after that leaves it
    // idle.
    Keyboard().Update();
    EXPECT_FALSE(Keyboard().IsPressed(Input::KEY_A));
    EXPECT_FALSE(Keyboard().IsTriggered(Input::KEY_A));
    EXPECT_TRUE(Keyboard().IsUp(Input::KEY_A));

    Keyboard().Update();
    EXPECT_FALSE(Keyboard().IsUp(Input::KEY_A));
    EXPECT_FALSE(Keyboard().AnyKey());
}

TEST_F(KeyboardTest, KeyHeldAcrossAClearStaysSilentUntilReleased)
{
    SetKey("a", kVirtualKeyA, true);
    Keyboard().Update();
    // After Clear, the held key stays silent for as long as it is held; ten updates are checked
    // here.
    Keyboard().Clear();
    for (int update = 0; update < 10; ++update) {
        Keyboard().Update();
        EXPECT_FALSE(Keyboard().IsPressed(Input::KEY_A));
    }
    SetKey("a", kVirtualKeyA, false);
    Keyboard().Update();
    EXPECT_FALSE(Keyboard().IsUp(Input::KEY_A)); // the press before the clear is forgotten
    std::vector<std::uint8_t> keys;
    std::vector<Input::ButtonState> states;
    // The release after a Clear records no frame events either.
    EXPECT_FALSE(Keyboard().GetFrameEvents(keys, states));
}

TEST_F(KeyboardTest, KeyHeldPastTheWaitLimitReportsAFreshPress)
{
    SetKey("a", kVirtualKeyA, true);
    Keyboard().Update();
    Keyboard().Clear();
    // The key is still silent after kMaxWaitUpdates updates. The next Update ends the wait and
    // reports the still-held key as a fresh trigger.
    for (int update = 0; update < Input::KeyboardImp::kMaxWaitUpdates; ++update) {
        Keyboard().Update();
    }
    EXPECT_FALSE(Keyboard().IsPressed(Input::KEY_A));
    Keyboard().Update();
    EXPECT_TRUE(Keyboard().IsTriggered(Input::KEY_A));
    SetKey("a", kVirtualKeyA, false);
}

TEST_F(KeyboardTest, MouseButtonsKeepTheKeyboardWaitingButAreNoKeys)
{
    // X button 1 is left. It shows at engine code 0 (virtual key 0x01), but AnyKey and GetPressed
    // skip it.
    SetButton(1, true);
    Keyboard().Update();
    EXPECT_FALSE(Keyboard().AnyKey());
    std::int32_t code = -1;
    EXPECT_FALSE(Keyboard().GetPressed(code));
    EXPECT_TRUE(Keyboard().IsPressed(0)); // engine code 0 is the left button

    // After Clear, the held button keeps the keyboard waiting, so code 0 reads unpressed.
    Keyboard().Clear();
    Keyboard().Update();
    EXPECT_FALSE(Keyboard().IsPressed(0));
    SetButton(1, false);
}

TEST_F(KeyboardTest, LettersFollowShiftAndCapsLock)
{
    SetKey("a", kVirtualKeyA, true);
    Keyboard().Update();
    EXPECT_EQ(Keyboard().GetKeyAsChar(Input::KEY_A), 'a');

    SetKey("shift", PAL::VirtualKey::LeftShift, true);
    Keyboard().Update();
    EXPECT_EQ(Keyboard().GetKeyAsChar(Input::KEY_A), 'A');
    // Shift with KEY_0 + 2 gives '@', the US-layout shifted 2.
    EXPECT_EQ(Keyboard().GetKeyAsChar(Input::KEY_0 + 2), '@');

    ToggleLock("Caps_Lock", PAL::VirtualKey::CapsLock, true);
    Keyboard().Update();
    // Caps Lock with Shift gives lower case, and Caps Lock alone gives upper case.
    EXPECT_EQ(Keyboard().GetKeyAsChar(Input::KEY_A), 'a');

    SetKey("shift", PAL::VirtualKey::LeftShift, false);
    Keyboard().Update();
    EXPECT_EQ(Keyboard().GetKeyAsChar(Input::KEY_A), 'A');

    ToggleLock("Caps_Lock", PAL::VirtualKey::CapsLock, false);
    SetKey("a", kVirtualKeyA, false);
}

TEST_F(KeyboardTest, PadDigitsNeedNumLock)
{
    // The test starts from whatever Num Lock state the display has, flips it and restores it at
    // the end. GetKeyAsChar follows the new state with no Update in between.
    const bool numLockOn = PAL::IsKeyToggled(PAL::VirtualKey::NumLock);
    EXPECT_EQ(Keyboard().GetKeyAsChar(Input::KEY_NUMPAD0 + 7), numLockOn ? '7' : 0);
    ToggleLock("Num_Lock", PAL::VirtualKey::NumLock, !numLockOn);
    EXPECT_EQ(Keyboard().GetKeyAsChar(Input::KEY_NUMPAD0 + 7), numLockOn ? 0 : '7');
    EXPECT_EQ(Keyboard().GetKeyAsChar(Input::KEY_DECIMAL), numLockOn ? 0 : '.');
    ToggleLock("Num_Lock", PAL::VirtualKey::NumLock, numLockOn);
}

TEST_F(KeyboardTest, GenericAndSidedModifiersAreBothDown)
{
    SetKey("Control_L", PAL::VirtualKey::LeftControl, true);
    Keyboard().Update();
    EXPECT_TRUE(Keyboard().IsPressed(Input::KEY_CONTROL));
    EXPECT_TRUE(Keyboard().IsPressed(Input::KEY_LCONTROL));
    EXPECT_FALSE(Keyboard().IsPressed(Input::KEY_RCONTROL));
    std::int32_t code = -1;
    // KEY_CONTROL comes before KEY_LCONTROL in code order, so it is the triggered code returned.
    ASSERT_TRUE(Keyboard().GetTriggered(code));
    EXPECT_EQ(code, Input::KEY_CONTROL);
    SetKey("Control_L", PAL::VirtualKey::LeftControl, false);
}

TEST_F(KeyboardTest, ExportListsOnlyKeysWithAState)
{
    const Input::KeyTransferRecord* records = nullptr;
    // size starts at 1, so the expectation shows that ExportState set it to 0 when nothing has a
    // state.
    std::uint32_t size = 1;
    Keyboard().ExportState(records, size);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(size, 0U);

    SetKey("space", 0x20, true);
    Keyboard().Update();
    Keyboard().ExportState(records, size);
    // The size is in bytes: here it holds one record, for Space.
    ASSERT_EQ(size, sizeof(Input::KeyTransferRecord));
    EXPECT_EQ(records[0].virtualKey, 0x20);
    EXPECT_EQ(records[0].state.triggered, 1);

    auto detached = Input::CreateDetachedKeyboard();
    // The main keyboard's records feed a detached keyboard as they are.
    detached->ImportState(records, size);
    EXPECT_TRUE(detached->IsTriggered(Input::KEY_SPACE));
    SetKey("space", 0x20, false);
}

} // namespace
