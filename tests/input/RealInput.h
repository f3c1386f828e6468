#pragma once

// Drives the real window system: a shown window with the keyboard focus on the
// test's own Xvfb server, and synthetic pointer and key events sent with xdotool.

#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Mouse.h"
#include "pal/PAL_Window.h"
#include "tests/input/PrivateDisplay.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace TestSupport {

// Runs xdotool with the arguments, stopping it when it outlasts the event timeout;
// true when it succeeded.
inline bool Xdotool(const std::string& arguments)
{
    const std::string command = "timeout " + std::to_string(kEventTimeout.count()) + " xdotool " + arguments;
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A test with an 800 x 600 window shown on the private display and holding the
// keyboard focus, the pointer resting in its middle.
class RealInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartPrivateDisplay()); }

    void SetUp() override
    {
        window_ = std::make_unique<PAL::Window>(800, 600);
        window_->SetVisible(true);
        ASSERT_TRUE(WaitUntil([&] { return (SDL_GetWindowFlags(GetHandle()) & SDL_WINDOW_SHOWN) != 0; }));
        ASSERT_TRUE(PAL::GetClientArea(GetHandle(), area_));
        MovePointer(area_.x + area_.width / 2, area_.y + area_.height / 2);
        SDL_SetWindowInputFocus(GetHandle());
        ASSERT_TRUE(WaitUntil([&] { return (SDL_GetWindowFlags(GetHandle()) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
    }

    SDL_Window* GetHandle() const { return window_->GetHandle(); }
    const PAL::ClientArea& GetArea() const { return area_; }

    // Moves the pointer to a screen point, as a pointing device does, and waits until
    // the display reports it there. (xdotool's absolute move warps the pointer, which
    // SDL's cached global state does not notice; device motion it does.)
    void MovePointer(int x, int y)
    {
        const PAL::CursorState from = PAL::GetCursorState();
        if (from.x != x || from.y != y) {
            ASSERT_TRUE(Xdotool("mousemove_relative -- " + std::to_string(x - from.x) + " " +
                                std::to_string(y - from.y)));
        }
        ASSERT_TRUE(WaitUntil([&] {
            const PAL::CursorState cursor = PAL::GetCursorState();
            return cursor.x == x && cursor.y == y;
        }));
    }

    // Presses (or releases) a button, 1 left, 2 middle, 3 right, and waits until the display reports it.
    void SetButton(int button, bool down)
    {
        ASSERT_TRUE(Xdotool(std::string(down ? "mousedown " : "mouseup ") + std::to_string(button)));
        ASSERT_TRUE(WaitUntil([&] { return IsButtonDown(button) == down; }));
    }

private:
    static bool IsButtonDown(int button)
    {
        const PAL::CursorState cursor = PAL::GetCursorState();
        return button == 1 ? cursor.left : button == 2 ? cursor.middle : cursor.right;
    }

    std::unique_ptr<PAL::Window> window_;
    PAL::ClientArea area_;
};

} // namespace TestSupport
