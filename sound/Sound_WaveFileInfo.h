#pragma once

#include "sound/Sound_ByteSource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Sound {

// The fields of a WAVE "fmt " chunk, the extensible ones included.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
    std::uint16_t validBitsPerSample = 0;
    std::uint32_t channelMask = 0;
    std::array<std::uint8_t, 16> subFormat{};
};

// What a sound resource knows of its file: the format, the PCM and where it lies.
// Ogg files fill it too (16-bit PCM, no file of their own: the decoder owns that).
struct WaveFileInfo {
    static constexpr std::int32_t kPlainFormat = 1;
    static constexpr std::int32_t kExtensibleFormat = 2;

    std::int32_t waveType = kPlainFormat;
    WaveFormat format;
    // The whole PCM after loading, or the stream buffer of a streamed sound.
    std::vector<std::uint8_t> pcm;
    // Bytes of PCM in the file (whole frames of it), or decoded from an Ogg stream.
    std::uint32_t pcmSize = 0;
    double durationSeconds = 0.0;
    // The open WAV file; null for Ogg.
    std::unique_ptr<ByteSource> file;
    // File offset of the first PCM byte (WAV); 0 for Ogg.
    std::int64_t dataOffset = 0;

    // Closes the file, frees the PCM and clears every field.
    void Reset() { *this = WaveFileInfo(); }
    std::uint32_t GetBytesPerSample() const { return format.bitsPerSample / 8u; }
};

} // namespace Sound
