#pragma once

#include <cstdint>

namespace Input {

// The state of one mouse button or key as seen by the polled devices.
struct ButtonState {
    std::uint8_t pressed = 0;   // down at the last update
    std::uint8_t triggered = 0; // went down in the last update
    std::uint8_t held = 0;      // latched from the update it went down until it is seen up
    std::uint8_t down = 0;      // set and cleared together with triggered
    std::uint8_t released = 0;  // went up in the last update

    // Moves the state on by one update in which the button is down or up.
    void Advance(bool isDown)
    {
        if (isDown) {
            const std::uint8_t wentDown = held == 0 ? 1 : 0;
            pressed = 1;
            held = 1;
            triggered = wentDown;
            down = wentDown;
            released = 0;
        } else {
            released = held;
            pressed = held = triggered = down = 0;
        }
    }

    bool IsClear() const { return (pressed | triggered | held | down | released) == 0; }
};

// One of the five bytes, for queries that read a chosen byte.
using ButtonFlag = std::uint8_t ButtonState::*;

static_assert(sizeof(ButtonState) == 5, "the transfer records carry five bytes per button");

} // namespace Input
