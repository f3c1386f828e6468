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

void SetMousePosition(const Math::Vector2D& position)
{
    if (Input::Mouse* mouse = Input::GetMainMouse()) {
        mouse->SetPosition(static_cast<std::int32_t>(position.x), static_cast<std::int32_t>(position.y));
    }
}

} // namespace GUI
