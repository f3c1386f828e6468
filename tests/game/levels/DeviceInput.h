#pragma once

#include "input/Input_ButtonState.h"

#include <cstdint>
#include <span>

class MyGame;

namespace GameLevels {

// One frame's input set on the game's devices directly, for a level pass or a world
// pass that does not poll them: the pointer at a world point of the 800 x 600 window,
// the left and right buttons down or up (their edges follow on from the previous
// frame) and the keys (engine key codes) that went down in this frame.
class DeviceInput {
public:
    void Set(MyGame& game, std::int32_t x, std::int32_t y, bool left, bool right, std::span<const std::int32_t> keys);

private:
    ::Input::ButtonState left_;
    ::Input::ButtonState right_;
};

} // namespace GameLevels
