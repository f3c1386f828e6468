/*
 * Sets one frame's mouse position, mouse buttons and pressed keys directly on a MyGame's devices.
 * The two stored button states persist between calls, so each Set advances them from the previous
 * frame's values.
 */
#include "tests/game/levels/DeviceInput.h"

#include "game/RVN_MyGame.h"
#include "input/Input_KeyCodes.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

#include <vector>

namespace GameLevels {

void DeviceInput::Set(MyGame& game, std::int32_t x, std::int32_t y, bool left, bool right,
                      std::span<const std::int32_t> keys)
{
    left_.Advance(left);
    right_.Advance(right);
    ::Input::Mouse& mouse = *game.GetMouse();
    // The frame records hold desktop coordinates: the mouse converts the client point.
    mouse.SetPosition(x + 400, y + 300);
    ::Input::MouseFrameRecord record;
    std::vector<std::int32_t> buttons;
    std::vector<::Input::ButtonState> states;
    // The current frame record is read back first, so the position just set is written again with
    // the new button states.
    mouse.GetFrameState(record, buttons, states);
    mouse.SetFrameState(record, {::Input::MOUSE_LEFT, ::Input::MOUSE_RIGHT}, {left_, right_});
    std::vector<std::uint8_t> virtualKeys;
    std::vector<::Input::ButtonState> keyStates;
    for (const std::int32_t key : keys) {
        ::Input::ButtonState state;
        // Each listed key gets a fresh state advanced once to down, so it reads as going down in
        // this frame only.
        state.Advance(true);
        virtualKeys.push_back(::Input::GetVirtualKey(key));
        keyStates.push_back(state);
    }
    game.GetKeyboard()->SetFrameEvents(virtualKeys, keyStates);
}

} // namespace GameLevels
