/*
 * Connects GUI code to the main input mouse. It reads and moves the pointer as float vectors and
 * checks that a position could lie on a screen.
 */
#include "gui/Gui_Mouse.h"

#include "input/Input_Mouse.h"

#include <cstdint>

namespace GUI {

Math::Vector2D GetMousePosition()
{
    Input::Mouse* mouse = Input::GetMainMouse();
    if (mouse == nullptr) {
        return {};
    }
    return {static_cast<float>(mouse->GetPositionX()), static_cast<float>(mouse->GetPositionY())};
}

namespace {

// The limit itself is excluded, so 32768 is off-screen.
constexpr float kScreenSideLimit = 32768.0f;

bool IsOnAScreenSide(float coordinate)
{
    // Any comparison with NaN is false, so NaN fails, and +infinity fails the upper bound.
    return coordinate >= 0.0f && coordinate < kScreenSideLimit;
}

} // namespace

bool IsOnAScreen(const Math::Vector2D& position)
{
    return IsOnAScreenSide(position.x) && IsOnAScreenSide(position.y);
}

void SetMousePosition(const Math::Vector2D& position)
{
    if (Input::Mouse* mouse = Input::GetMainMouse()) {
        // The cast truncates toward zero, so 12.9 becomes 12.
        mouse->SetPosition(static_cast<std::int32_t>(position.x), static_cast<std::int32_t>(position.y));
    }
}

} // namespace GUI
