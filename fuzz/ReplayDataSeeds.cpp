// Seeds: replay data as the game writes it, for a recording of no frame and for one
// of four frames with keyboard and mouse events.

#include "core/Core_MemoryFile.h"
#include "fuzz/support/FuzzSeeds.h"
#include "zorvex/Zorvex_ReplayFrame.h"

namespace ReplayDataSeeds {

FuzzSeeds::Bytes Written(const std::vector<Zorvex::ReplayFrame>& frames)
{
    Core::MemoryFile stream;
    Zorvex::WriteReplayFrames(stream, frames);
    return FuzzSeeds::Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
}

std::vector<Zorvex::ReplayFrame> RecordedFrames()
{
    std::vector<Zorvex::ReplayFrame> frames(5);
    Input::ButtonState pressed;
    pressed.Advance(true);
    frames[0].hasKeyboard = true;
    frames[0].keys = {0x25, 0x20};
    frames[0].keyStates = {pressed, Input::ButtonState()};
    frames[1].hasMouse = true;
    frames[1].mouseButtons = {Input::MOUSE_LEFT};
    frames[1].mouseStates = {pressed};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].mouse = {0, 0, false, static_cast<std::int32_t>(10 * i), 300};
        frames[i].dt = 1.0f / 60.0f;
    }
    return frames;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    return {
        {"empty", Written({})},
        {"recorded", Written(RecordedFrames())},
    };
}

} // namespace ReplayDataSeeds

QUIVALA_FUZZ_SEEDS(replay_data, ReplayDataSeeds::MakeSeeds)
