#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "input/Internal_Keyboard.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

namespace {

// Engine key code 1 names the right button's virtual key.
constexpr std::int32_t kRightButtonKey = 1;

// A press and its release that both reach the window system between two polls: the
// live state reads up at the poll, so only the latched event shows the press.
class PressLatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<PAL::Window>(320, 240);
        mouse_ = Input::CreateMainMouse();
        mouse_->SetWindow(window_->GetHandle());
        keyboard_ = Input::CreateMainKeyboard();
        PAL::PumpMessages();
        mouse_->Update();
        keyboard_->Update();
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    static void PushClick(Uint8 button)
    {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            Push(event);
        }
    }

    static void PushKeyTap(SDL_Scancode scancode)
    {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = scancode;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            Push(event);
        }
    }

    // Every press waiting at the keyboard, taken in turn.
    std::vector<std::int32_t> TakePresses()
    {
        std::vector<std::int32_t> presses;
        std::int32_t keyCode = -1;
        while (keyboard_->TakeNextPress(keyCode)) {
            presses.push_back(keyCode);
        }
        return presses;
    }

    static void PushKeyRepeat(SDL_Scancode scancode)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        event.key.state = SDL_PRESSED;
        event.key.repeat = 1;
        Push(event);
    }

    void Poll()
    {
        PAL::PumpMessages();
        mouse_->Update();
        keyboard_->Update();
    }

    std::unique_ptr<PAL::Window> window_;
    Core::SmartPointer<Input::Mouse> mouse_;
    Core::SmartPointer<Input::Keyboard> keyboard_;
};

TEST_F(PressLatch, AClickWithinOneFrameReadsDownForOnePollThenUp)
{
    PushClick(SDL_BUTTON_RIGHT);
    Poll();
    EXPECT_TRUE(mouse_->IsDown(Input::MOUSE_RIGHT));
    EXPECT_FALSE(mouse_->IsDown(Input::MOUSE_LEFT));
    EXPECT_TRUE(keyboard_->IsDown(kRightButtonKey)) << "the keyboard sees the button at its virtual key";
    Poll();
    EXPECT_TRUE(mouse_->IsUp(Input::MOUSE_RIGHT));
    EXPECT_TRUE(keyboard_->IsUp(kRightButtonKey));
    Poll();
    EXPECT_FALSE(mouse_->IsPressed(Input::MOUSE_RIGHT));
    EXPECT_FALSE(mouse_->IsUp(Input::MOUSE_RIGHT));
}

TEST_F(PressLatch, AKeyTapWithinOneFrameReadsTriggeredForOnePoll)
{
    PushKeyTap(SDL_SCANCODE_TAB);
    Poll();
    EXPECT_TRUE(keyboard_->IsTriggered(Input::KEY_TAB));
    EXPECT_FALSE(mouse_->IsPressed(Input::MOUSE_LEFT));
    Poll();
    EXPECT_FALSE(keyboard_->IsPressed(Input::KEY_TAB));
    EXPECT_TRUE(keyboard_->IsUp(Input::KEY_TAB));
}

// Keys typed faster than the polls come: each press waits at the keyboard, in the order
// the keys were typed, until it is taken; a key's repeats are no presses.
TEST_F(PressLatch, KeyPressesWaitInTheirOrderUntilTaken)
{
    for (SDL_Scancode scancode : {SDL_SCANCODE_Z, SDL_SCANCODE_Y, SDL_SCANCODE_X}) {
        PushKeyTap(scancode);
    }
    Poll();
    PushKeyTap(SDL_SCANCODE_RETURN);
    PushKeyRepeat(SDL_SCANCODE_RETURN);
    Poll();
    EXPECT_EQ(TakePresses(), (std::vector<std::int32_t>{Input::KEY_Z, Input::KEY_Z - 1, Input::KEY_Z - 2,
                                                        Input::KEY_RETURN}));
    Poll();
    EXPECT_TRUE(TakePresses().empty());
}

// A clear (a level switch) forgets the presses not taken yet; the presses the platform
// reported meanwhile are the old screen's too.
TEST_F(PressLatch, AClearForgetsWaitingKeyPresses)
{
    PushKeyTap(SDL_SCANCODE_A);
    Poll();
    PushKeyTap(SDL_SCANCODE_B);
    PAL::PumpMessages();
    keyboard_->Clear();
    Poll();
    Poll();
    EXPECT_TRUE(TakePresses().empty());
    PushKeyTap(SDL_SCANCODE_C);
    Poll();
    EXPECT_EQ(TakePresses(), (std::vector<std::int32_t>{Input::KEY_A + 2}));
}

// Presses nobody takes are kept up to a bound, the first ones in their order.
TEST_F(PressLatch, WaitingKeyPressesAreBounded)
{
    const int typed = Input::KeyboardImp::kMaxWaitingPresses + 10;
    for (int press = 0; press < typed; ++press) {
        PushKeyTap(static_cast<SDL_Scancode>(SDL_SCANCODE_A + press % 26));
    }
    Poll();
    const std::vector<std::int32_t> presses = TakePresses();
    ASSERT_EQ(presses.size(), static_cast<std::size_t>(Input::KeyboardImp::kMaxWaitingPresses));
    for (std::size_t press = 0; press < presses.size(); ++press) {
        EXPECT_EQ(presses[press], Input::KEY_A + static_cast<std::int32_t>(press % 26)) << press;
    }
}

// A held key repeats while the machine is slow to poll; a repeat that arrives just
// before the release must not read as a press after it.
TEST_F(PressLatch, AKeyRepeatIsNoPress)
{
    PushKeyRepeat(SDL_SCANCODE_TAB);
    Poll();
    EXPECT_FALSE(keyboard_->IsPressed(Input::KEY_TAB));
}

TEST_F(PressLatch, AResetForgetsALatchedClick)
{
    PushClick(SDL_BUTTON_LEFT);
    PAL::PumpMessages();
    mouse_->Reset();
    mouse_->Update();
    mouse_->Update();
    EXPECT_FALSE(mouse_->IsDown(Input::MOUSE_LEFT));
    EXPECT_FALSE(mouse_->IsPressed(Input::MOUSE_LEFT));
}

} // namespace
