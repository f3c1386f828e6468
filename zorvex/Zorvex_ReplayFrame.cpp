/*
 * Writes and reads recorded input frames. A frame holds an optional block of keyboard events, an
 * optional block of mouse events, then the mouse position and dt. Each event block is a count with
 * one byte per code, then a count with raw ButtonState bytes. Reading goes into a separate list
 * and is appended to the caller's frames only when the whole read succeeded.
 */
#include "zorvex/Zorvex_ReplayFrame.h"

#include "core/Core_File.h"

#include <cmath>

namespace Zorvex {

namespace {

// The fewest bytes a frame takes: two flags, the mouse position and dt.
constexpr std::uint32_t kSmallestFrameBytes = 1 + 1 + 4 + 4 + 4;
constexpr std::uint32_t kStateBytes = sizeof(Input::ButtonState);

// Codes are narrowed to one byte each, so codes above 255 do not survive. States are written as
// their raw bytes.
template <class Code>
void WriteEvents(Core::File& file, const std::vector<Code>& codes, const std::vector<Input::ButtonState>& states)
{
    file << static_cast<std::int32_t>(codes.size());
    for (const Code code : codes) {
        file << static_cast<unsigned char>(code);
    }
    file << static_cast<std::int32_t>(states.size());
    file.Write(states.data(), static_cast<std::uint32_t>(states.size() * kStateBytes));
}

template <class Code>
void ReadEvents(Core::File& file, std::vector<Code>& codes, std::vector<Input::ButtonState>& states)
{
    std::int32_t codeCount = 0;
    file.ReadCount(codeCount);
    codes.resize(static_cast<std::size_t>(codeCount));
    for (Code& code : codes) {
        unsigned char byte = 0;
        file >> byte;
        code = static_cast<Code>(byte);
    }
    std::int32_t stateCount = 0;
    file.ReadCount(stateCount, kStateBytes);
    states.resize(static_cast<std::size_t>(stateCount));
    file.Read(states.data(), static_cast<std::uint32_t>(states.size() * kStateBytes));
}

// The mouse position and dt are always written, whatever the two flags say.
void WriteFrame(Core::File& file, const ReplayFrame& frame)
{
    file << frame.hasKeyboard;
    if (frame.hasKeyboard) {
        WriteEvents(file, frame.keys, frame.keyStates);
    }
    file << frame.hasMouse;
    if (frame.hasMouse) {
        WriteEvents(file, frame.mouseButtons, frame.mouseStates);
    }
    file << frame.mouse.x << frame.mouse.y << frame.dt;
}

void ReadFrame(Core::File& file, ReplayFrame& frame)
{
    file >> frame.hasKeyboard;
    if (frame.hasKeyboard) {
        ReadEvents(file, frame.keys, frame.keyStates);
    }
    file >> frame.hasMouse;
    if (frame.hasMouse) {
        ReadEvents(file, frame.mouseButtons, frame.mouseStates);
    }
    file >> frame.mouse.x >> frame.mouse.y >> frame.dt;
    // The frame's dt replaces the measured one during playback.
    if (!std::isfinite(frame.dt) || frame.dt < 0.0f) {
        file.SetError();
    }
}

} // namespace

void WriteReplayFrames(Core::File& file, const std::vector<ReplayFrame>& frames)
{
    // Writes every frame except the last. For example, 5 frames write a count of 4 and frames 0 to
    // 3; an empty list writes 0, which avoids size() - 1 wrapping around.
    const std::size_t count = frames.empty() ? 0 : frames.size() - 1;
    file << static_cast<std::int32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        WriteFrame(file, frames[i]);
    }
}

bool ReadReplayFrames(Core::File& file, std::vector<ReplayFrame>& frames)
{
    std::int32_t count = 0;
    // The 14-byte smallest frame size is passed as the size of each counted item.
    file.ReadCount(count, kSmallestFrameBytes);
    std::vector<ReplayFrame> read(static_cast<std::size_t>(count));
    for (ReplayFrame& frame : read) {
        // Stops at the first error, leaving the remaining frames default-constructed; they are
        // thrown away below.
        if (file.HasError()) {
            break;
        }
        ReadFrame(file, frame);
    }
    if (file.HasError()) {
        return false;
    }
    // Appends to the caller's frames rather than replacing them, and only on success, so a failed
    // read leaves frames untouched.
    frames.insert(frames.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return true;
}

} // namespace Zorvex
