/*
 * Serializes equal-length float channels into a complete 16-bit PCM WAVE file in memory: a 44-byte
 * header, then the samples interleaved frame by frame.
 */
#include "tools/resgen/Resgen_Wave.h"

#include "tools/resgen/Resgen_Bytes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Resgen {

Bytes EncodeWave(const std::vector<Signal>& channels)
{
    // An empty channel list is rejected as well as mismatched lengths.
    if (channels.empty() || std::any_of(channels.begin(), channels.end(),
                                [&](const Signal& c) { return c.size() != channels.front().size(); })) {
        throw std::runtime_error("a sound's channels differ in length");
    }
    const auto channelCount = static_cast<std::int32_t>(channels.size());
    const auto frames = static_cast<std::int32_t>(channels.front().size());
    const std::int32_t blockAlign = 2 * channelCount;
    const std::int32_t dataSize = frames * blockAlign;
    Bytes file;
    file.reserve(44 + static_cast<std::size_t>(dataSize));
    AppendTag(file, "RIFF");
    // The RIFF size counts everything after its own field: the WAVE tag (4), the fmt chunk (8+16),
    // the data header (8) and the samples.
    AppendInt32(file, 4 + 8 + 16 + 8 + dataSize);
    AppendTag(file, "WAVE");
    AppendTag(file, "fmt ");
    AppendInt32(file, 16);
    AppendInt16(file, 1);  // PCM
    AppendInt16(file, channelCount);
    AppendInt32(file, kSampleRate);
    AppendInt32(file, kSampleRate * blockAlign);
    AppendInt16(file, blockAlign);
    AppendInt16(file, 16);
    AppendTag(file, "data");
    AppendInt32(file, dataSize);
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        for (const Signal& channel : channels) {
            // Scaling by 32767 maps +1 to 32767 and -1 to -32767; values beyond ±1 are clamped
            // instead of wrapping.
            const double scaled = std::round(channel[frame] * 32767.0);
            AppendInt16(file, static_cast<std::int32_t>(std::clamp(scaled, -32768.0, 32767.0)));
        }
    }
    return file;
}

} // namespace Resgen
