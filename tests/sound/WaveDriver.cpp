/*
 * Makes OpenAL Soft mix into a WAV file of this process's own before any test runs. A
 * namespace-scope object writes a config file and sets environment variables during static
 * initialization, and it removes both files at process exit. WaveOutputPath exposes the file's
 * path, and ReadWrittenOutput reads what the mixer has written so far back as frames.
 */
#include "tests/sound/WaveDriver.h"

#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace SoundTest {

namespace {

std::string ProcessFile(const char* suffix)
{
    // The process id keeps test processes that run at the same time from sharing files.
    return (std::filesystem::temp_directory_path() / ("quivala-sound-output-" + std::to_string(getpid()) + suffix))
        .string();
}

// OpenAL Soft reads its driver and configuration once, at its first call, so they
// are chosen before main. The files go when the process ends.
struct WaveDriver {
    std::string config = ProcessFile(".conf");
    std::string output = ProcessFile(".wav");

    WaveDriver()
    {
        // 44,100 Hz, int16, stereo and no dithering, so written samples match the Frame layout
        // exactly.
        std::ofstream(config) << "[general]\nfrequency = 44100\nsample-type = int16\nchannels = stereo\n"
                                 "dither = false\n[wave]\nfile = "
                              << output << "\n";
        // The third argument 1 overwrites any existing value.
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", config.c_str(), 1);
    }
    ~WaveDriver()
    {
        std::error_code ignored;
        std::filesystem::remove(config, ignored);
        std::filesystem::remove(output, ignored);
    }
};

const WaveDriver driver;

} // namespace

const std::string& WaveOutputPath()
{
    return driver.output;
}

std::vector<Frame> ReadWrittenOutput()
{
    std::ifstream file(WaveOutputPath(), std::ios::binary);
    // A missing file reads as empty, has no "data" tag, and yields no frames.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t tag = bytes.find("data");
    if (tag == std::string::npos) {
        return {};
    }
    // Skips the tag and its size field, since the size is not filled in while the device is open.
    const std::size_t start = tag + 8;
    // The min guards against a tag near the end; a trailing partial frame is dropped.
    std::vector<Frame> frames((bytes.size() - std::min(start, bytes.size())) / sizeof(Frame));
    std::memcpy(frames.data(), bytes.data() + start, frames.size() * sizeof(Frame));
    // Leading all-zero frames are skipped, so frame 0 is the first sound; all-silent output yields
    // nothing.
    const auto first = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.left || f.right; });
    return std::vector<Frame>(first, frames.end());
}

} // namespace SoundTest
