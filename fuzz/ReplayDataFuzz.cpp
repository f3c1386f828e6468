// Replay data files (Zorvex::ReadReplayFrames) through Core::MemoryFile: any bytes give
// the frames written or a stream error with nothing appended. What was read is
// written again, as the game does when a played replay is recorded anew.

#include "core/Core_MemoryFile.h"
#include "zorvex/Zorvex_ReplayFrame.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > UINT32_MAX) {
        return 0;
    }
    Core::MemoryFile stream(data, static_cast<std::uint32_t>(size));
    std::vector<Zorvex::ReplayFrame> frames;
    const bool read = Zorvex::ReadReplayFrames(stream, frames);
    if (read == stream.HasError() || (!read && !frames.empty())) {
        std::abort();
    }
    for (const Zorvex::ReplayFrame& frame : frames) {
        if (!std::isfinite(frame.dt) || frame.dt < 0.0f) {
            std::abort();
        }
    }
    Core::MemoryFile copy;
    Zorvex::WriteReplayFrames(copy, frames);
    return 0;
}
