#pragma once

#include <string>

namespace SoundTest {

// The file that OpenAL Soft's wave-file driver writes everything it mixes to, as
// 16-bit stereo at 44,100 Hz; complete once the device is closed. Each process
// has its own.
const std::string& WaveOutputPath();

} // namespace SoundTest
