// The detached devices replay recorded input and take input received from peers;
// none of this touches the display.

#include "input/Internal_Keyboard.h"
#include "input/Internal_Mouse.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// A single Advance(true) from a fresh state is the first frame of a press. Per the table below,
// that sets pressed, triggered, held and down.
Input::ButtonState Triggered()
{
    Input::ButtonState state;
    state.Advance(true);
    return state;
}

// A second Advance(true) keeps pressed and held set and clears triggered and down.
Input::ButtonState Held()
{
    Input::ButtonState state = Triggered();
    state.Advance(true);
    return state;
}

// A press followed by Advance(false) leaves only released set.
Input::ButtonState Released()
{
    Input::ButtonState state = Triggered();
    state.Advance(false);
    return state;
}

TEST(ButtonState, AdvancesThroughPressHoldReleaseAndIdle)
{
    // The expected states are compared byte for byte with memcmp, so each brace list must follow
    // the field order noted here.
    struct Step {
        bool isDown;
        Input::ButtonState expected; // pressed, triggered, held, down, released
    };
    const Step steps[] = {
        {true, {1, 1, 1, 1, 0}},
        {true, {1, 0, 1, 0, 0}},
        {false, {0, 0, 0, 0, 1}},
        {false, {0, 0, 0, 0, 0}},
    };
    Input::ButtonState state;
    for (const Step& step : steps) {
        state.Advance(step.isDown);
        EXPECT_EQ(std::memcmp(&state, &step.expected, sizeof(state)), 0);
    }
}

TEST(DetachedMouse, ImportsOnlyWholeTransferBlocks)
{
    Input::MouseTransferBlock block;
    block.buttons[Input::MOUSE_RIGHT] = Triggered();
    block.x = 12;
    block.y = 34;
    block.inWindow = true;
    block.moved = true;
    block.cursorVisible = true;

    auto mouse = Input::CreateDetachedMouse();
    // A size one byte short of the block is refused whole: nothing is taken, not even the button
    // states at its front.
    mouse->ImportState(&block, sizeof(block) - 1);
    EXPECT_FALSE(mouse->IsPressed(Input::MOUSE_RIGHT));
    EXPECT_FALSE(mouse->IsInWindow());

    mouse->ImportState(&block, sizeof(block));
    EXPECT_TRUE(mouse->IsTriggered(Input::MOUSE_RIGHT));
    EXPECT_FALSE(mouse->IsPressed(Input::MOUSE_LEFT));
    EXPECT_EQ(mouse->GetPositionX(), 12);
    EXPECT_EQ(mouse->GetPositionY(), 34);
    EXPECT_TRUE(mouse->IsInWindow());
    EXPECT_TRUE(mouse->IsMoved());
    EXPECT_TRUE(mouse->IsCursorVisible());

    auto hardware = Input::CreateMainMouse(); // samples the display only: an import changes nothing
    hardware->ImportState(&block, sizeof(block));
    EXPECT_FALSE(hardware->IsTriggered(Input::MOUSE_RIGHT));
    EXPECT_FALSE(hardware->IsMoved());
}

TEST(DetachedMouse, TakesAnyNonZeroFlagByteFromAPeerAsSet)
{
    Input::MouseTransferBlock block;
    // The block is copied into raw bytes so the flag bytes can hold values other than 0 and 1, as
    // bytes from a peer may.
    unsigned char bytes[sizeof(block)];
    std::memcpy(bytes, &block, sizeof(block));
    const std::size_t flags[] = {offsetof(Input::MouseTransferBlock, inWindow),
                                 offsetof(Input::MouseTransferBlock, moved),
                                 offsetof(Input::MouseTransferBlock, cursorVisible)};
    // Both 0x02 and 0xff must read as set for every flag.
    for (const unsigned char value : {0x02, 0xff}) {
        for (const std::size_t flag : flags) {
            bytes[flag] = value;
        }
        auto mouse = Input::CreateDetachedMouse();
        mouse->ImportState(bytes, sizeof(bytes));
        EXPECT_TRUE(mouse->IsInWindow()) << int{value};
        EXPECT_TRUE(mouse->IsMoved()) << int{value};
        EXPECT_TRUE(mouse->IsCursorVisible()) << int{value};
    }
}

TEST(DetachedMouse, HasNoWindowAndExportsNothing)
{
    auto mouse = Input::CreateDetachedMouse();
    // The pointer serves only as a non-null value. GetWindow still returns null afterwards.
    mouse->SetWindow(reinterpret_cast<SDL_Window*>(0x1));
    EXPECT_EQ(mouse->GetWindow(), nullptr);
    // block and size start as non-null and 5, so the expectations show that ExportState overwrote
    // them with null and 0.
    const void* block = &mouse;
    std::uint32_t size = 5;
    mouse->ExportState(block, size);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(size, 0U);
    // Creating a detached mouse does not make it the main mouse.
    EXPECT_EQ(Input::GetMainMouse(), nullptr);
}

TEST(DetachedMouse, ButtonNumbersOutsideTheThreeAreNeverPressed)
{
    Input::MouseTransferBlock block;
    // Every button in the block is triggered, so any false below can come only from the button
    // number.
    for (Input::ButtonState& button : block.buttons) {
        button = Triggered();
    }
    auto mouse = Input::CreateDetachedMouse();
    mouse->ImportState(&block, sizeof(block));
    // All three numbers lie outside 0 to 2.
    for (const std::int32_t button : {-1, 3, 100}) {
        EXPECT_FALSE(mouse->IsPressed(button));
        EXPECT_FALSE(mouse->IsTriggered(button));
        EXPECT_FALSE(mouse->IsDown(button));
        EXPECT_FALSE(mouse->IsUp(button));
    }
}

TEST(DetachedMouse, ReplaysRecordedFrames)
{
    auto mouse = Input::CreateDetachedMouse();
    // A recorded frame carries its button numbers and their states as parallel lists. The first
    // frame's record differs from the second only in its first two values, and only the first
    // reports a move.
    mouse->SetFrameState({0, 0, false, 100, 200}, {Input::MOUSE_LEFT}, {Triggered()});
    EXPECT_TRUE(mouse->IsMoved());
    EXPECT_TRUE(mouse->IsTriggered(Input::MOUSE_LEFT));

    mouse->SetFrameState({100, 200, false, 100, 200}, {Input::MOUSE_LEFT, Input::MOUSE_MIDDLE, 7},
                         {Released(), Held(), Triggered()});
    EXPECT_FALSE(mouse->IsMoved());
    EXPECT_TRUE(mouse->IsUp(Input::MOUSE_LEFT));
    EXPECT_TRUE(mouse->IsPressed(Input::MOUSE_MIDDLE));
    EXPECT_FALSE(mouse->IsPressed(Input::MOUSE_RIGHT));

    Input::MouseFrameRecord record;
    std::vector<std::int32_t> buttons;
    std::vector<Input::ButtonState> states;
    EXPECT_FALSE(mouse->GetFrameState(record, buttons, states)); // a detached mouse lists nothing
    EXPECT_EQ(record.x, 100);
    EXPECT_EQ(record.y, 200);

    mouse->SetFrameState({100, 200, true, 1, 2}, {}, {});
    EXPECT_TRUE(mouse->GetFrameState(record, buttons, states)); // moved
    // Left was listed as released in the frame before. It is not listed in this frame, so it no
    // longer reads as up.
    EXPECT_FALSE(mouse->IsUp(Input::MOUSE_LEFT));
}

// Builds one transfer record from a virtual key and a button state.
Input::KeyTransferRecord KeyRecord(std::int32_t virtualKey, const Input::ButtonState& state)
{
    Input::KeyTransferRecord record;
    record.state = state;
    record.virtualKey = virtualKey;
    return record;
}

TEST(DetachedKeyboard, ImportReplacesEveryKeyState)
{
    auto keyboard = Input::CreateDetachedKeyboard();
    const Input::KeyTransferRecord first[] = {KeyRecord(0x41, Triggered()), KeyRecord(0x15, Held())};
    // The size is in bytes, so sizeof(first) covers both records.
    keyboard->ImportState(first, sizeof(first));
    EXPECT_TRUE(keyboard->IsTriggered(Input::KEY_A));
    EXPECT_TRUE(keyboard->IsPressed(16)); // 16 and 17 both name virtual key 15
    EXPECT_TRUE(keyboard->IsPressed(17));
    // Engine codes 15, 16 and 17 all map to virtual key 0x15, so one imported state is seen
    // through all three codes.
    EXPECT_TRUE(keyboard->IsPressed(15));

    // This import replaces the whole key set. A from the first import loses its press, 0x42 (A +
    // 1) reads up, and the record for virtual key 300 sets nothing that AnyKey sees, even though
    // it is held.
    const Input::KeyTransferRecord second[] = {KeyRecord(0x42, Released()), KeyRecord(300, Held())};
    keyboard->ImportState(second, sizeof(second));
    EXPECT_FALSE(keyboard->IsPressed(Input::KEY_A));
    EXPECT_TRUE(keyboard->IsUp(Input::KEY_A + 1));
    EXPECT_FALSE(keyboard->AnyKey());

    // exported starts out pointing at real records, so the expectation shows that ExportState
    // replaced it with null.
    const Input::KeyTransferRecord* exported = first;
    std::uint32_t size = 1;
    keyboard->ExportState(exported, size);
    EXPECT_EQ(exported, nullptr);
    EXPECT_EQ(size, 0U);

    auto hardware = Input::CreateMainKeyboard(); // reads the keyboard only: an import changes nothing
    hardware->ImportState(first, sizeof(first));
    EXPECT_FALSE(hardware->IsTriggered(Input::KEY_A));
}

TEST(DetachedKeyboard, LowestKeyFromCodeSixOn)
{
    auto keyboard = Input::CreateDetachedKeyboard();
    // Engine codes 0 to 5 map to virtual keys 0x01 to 0x06, which are the mouse-button slots, so
    // 0x01 is skipped. Escape (0x1B) is held and Z (0x5A) is triggered. GetPressed therefore
    // returns Escape as the lowest pressed code, while GetTriggered returns Z, the only new press.
    keyboard->SetFrameEvents({0x01, 0x5A, 0x1B}, {Triggered(), Triggered(), Held()});
    std::int32_t code = -1;
    ASSERT_TRUE(keyboard->GetPressed(code));
    EXPECT_EQ(code, Input::KEY_ESCAPE);
    ASSERT_TRUE(keyboard->GetTriggered(code));
    EXPECT_EQ(code, Input::KEY_Z);
    EXPECT_TRUE(keyboard->AnyKey());

    // Only mouse-button slots are down, so both searches and AnyKey find nothing.
    keyboard->SetFrameEvents({0x01, 0x02, 0x04}, {Held(), Held(), Held()});
    EXPECT_FALSE(keyboard->GetPressed(code));
    EXPECT_FALSE(keyboard->AnyKey());
    // -1 and kKeyCodeCount lie just outside the engine-code range, and both read as not pressed.
    EXPECT_FALSE(keyboard->IsPressed(-1));
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyCodeCount));
}

// A recorded frame's keys that went down are its presses, in key order (a frame does not
// record the order they came in); mouse buttons and held keys are none. A press not taken
// yet waits through the next frames.
TEST(DetachedKeyboard, RecordedFramesQueueTheirPressesInKeyOrder)
{
    auto keyboard = Input::CreateDetachedKeyboard();
    // 0x01 is a mouse slot and Escape is only held, so the queue gets A and then Z, the two
    // triggered keys in key order.
    keyboard->SetFrameEvents({0x01, 0x1B, 0x41, 0x5A}, {Triggered(), Held(), Triggered(), Triggered()});
    std::int32_t code = -1;
    ASSERT_TRUE(keyboard->TakeNextPress(code));
    EXPECT_EQ(code, Input::KEY_A);
    keyboard->SetFrameEvents({0x0D}, {Triggered()});
    keyboard->SetFrameEvents({}, {});
    // Z was queued before Return because its frame came first. The empty frame between them drops
    // nothing from the queue.
    for (std::int32_t expected : {Input::KEY_Z, Input::KEY_RETURN}) {
        ASSERT_TRUE(keyboard->TakeNextPress(code));
        EXPECT_EQ(code, expected);
    }
    EXPECT_FALSE(keyboard->TakeNextPress(code));
}

TEST(DetachedKeyboard, CharactersWithAndWithoutShift)
{
    struct Case {
        std::int32_t keyCode;
        char plain;
        char shifted;
    };
    // Return gives 10, not 13. Keys with no character give 0: Separator, Escape and F1.
    const Case cases[] = {
        {Input::KEY_TAB, '\t', '\t'},      {Input::KEY_RETURN, 10, 10},        {Input::KEY_SPACE, ' ', ' '},
        {Input::KEY_0, '0', ')'},          {Input::KEY_0 + 1, '1', '!'},       {Input::KEY_9, '9', '('},
        {Input::KEY_MULTIPLY, '*', '*'},   {Input::KEY_ADD, '+', '+'},         {Input::KEY_SUBTRACT, '-', '-'},
        {Input::KEY_DIVIDE, '/', '/'},     {Input::KEY_SEPARATOR, 0, 0},       {Input::KEY_OEM_1, ';', ':'},
        {Input::KEY_OEM_PLUS, '=', '+'},   {Input::KEY_OEM_COMMA, ',', '<'},   {Input::KEY_OEM_MINUS, '-', '_'},
        {Input::KEY_OEM_PERIOD, '.', '>'}, {Input::KEY_OEM_2, '/', '?'},       {Input::KEY_OEM_3, '`', '~'},
        {Input::KEY_OEM_4, '[', '{'},      {Input::KEY_OEM_5, '\\', '|'},      {Input::KEY_OEM_6, ']', '}'},
        {Input::KEY_OEM_7, '\'', '"'},     {Input::KEY_ESCAPE, 0, 0},          {Input::KEY_F1, 0, 0},
    };
    auto keyboard = Input::CreateDetachedKeyboard();
    for (const Case& entry : cases) {
        // The empty frame releases Shift before each plain lookup. The frame after it holds right
        // Shift for the shifted lookup.
        keyboard->SetFrameEvents({}, {});
        EXPECT_EQ(keyboard->GetKeyAsChar(entry.keyCode), entry.plain) << "key code " << entry.keyCode;
        keyboard->SetFrameEvents({0xA1}, {Held()}); // right Shift
        EXPECT_EQ(keyboard->GetKeyAsChar(entry.keyCode), entry.shifted) << "key code " << entry.keyCode;
    }
}

TEST(DetachedKeyboard, InterruptKeyStartsAsEscape)
{
    auto keyboard = Input::CreateDetachedKeyboard();
    // A new keyboard's interrupt key is Escape until SetInterruptKey changes it.
    EXPECT_EQ(keyboard->GetInterruptKey(), Input::KEY_ESCAPE);
    keyboard->SetInterruptKey(Input::KEY_SPACE);
    EXPECT_EQ(keyboard->GetInterruptKey(), Input::KEY_SPACE);
}

} // namespace
