#pragma once

#include "input/Input_ButtonState.h"
#include "input/Input_Mouse.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Zorvex {

// The input of one recorded frame: what the keyboard and the mouse reported after
// their update, and the frame's dt in seconds.
struct ReplayFrame {
    // Keyboard events were recorded: the virtual keys that changed and their states.
    bool hasKeyboard = false;
    // Mouse events were recorded: the buttons (0 left, 1 middle, 2 right) that changed
    // and their states.
    bool hasMouse = false;
    // Positions in the mouse's coordinates; a frame read back has previous position
    // and moved flag zero.
    Input::MouseFrameRecord mouse;
    std::vector<std::uint8_t> keys;
    std::vector<Input::ButtonState> keyStates;
    std::vector<std::int32_t> mouseButtons;
    std::vector<Input::ButtonState> mouseStates;
    float dt = 0.0f;
};

// The replay data file: int32 frame count F, then F frames, each: has-keyboard byte
// [int32 K, K key bytes, int32 S, S five-byte states], has-mouse byte [int32 B, B
// button bytes, int32 S, S states], mouse x and y (int32), dt (float).
//
// Writes every frame but the last (F = frames - 1, 0 for none): the last one is the
// frame in which the recording stopped.
void WriteReplayFrames(Core::File& file, const std::vector<ReplayFrame>& frames);

// Appends the frames of the stream. Counts are checked against the bytes left and a
// dt must be finite and not negative; on any failure the stream's error is set,
// nothing is appended and the answer is false.
bool ReadReplayFrames(Core::File& file, std::vector<ReplayFrame>& frames);

} // namespace Zorvex
