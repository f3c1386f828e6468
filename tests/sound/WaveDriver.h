#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundTest {

// The file that OpenAL Soft's wave-file driver writes everything it mixes to, as
// 16-bit stereo at 44,100 Hz; complete once the device is closed. Each process
// has its own.
const std::string& WaveOutputPath();

// One stereo frame as the mixer wrote it.
struct Frame {
    std::int16_t left;
    std::int16_t right;
};

// What the mixer has written so far, from its first sound on: the file grows while
// the device is open, its header is completed only when the device closes.
std::vector<Frame> ReadWrittenOutput();

} // namespace SoundTest
