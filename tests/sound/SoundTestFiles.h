#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Sound files made by the tests themselves: RIFF WAVE bytes put together chunk by
// chunk (so that a test can bend any field), and Ogg Vorbis bytes from libvorbisenc.
namespace SoundTest {

using Bytes = std::vector<std::uint8_t>;

void AppendUint16(Bytes& bytes, std::uint32_t value);
void AppendUint32(Bytes& bytes, std::uint32_t value);

// One chunk: identifier, size (the body's unless given), body, pad byte when odd.
Bytes Chunk(const char* identifier, const Bytes& body, std::int64_t declaredSize = -1);
// "RIFF", size, "WAVE", then the chunks in order.
Bytes Riff(const std::vector<Bytes>& chunks);

// The fields of a "fmt " body; a block align or byte rate of -1 is computed.
struct Format {
    std::uint16_t tag = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::int64_t blockAlign = -1;
    std::int64_t bytesPerSecond = -1;
};
// The 18-byte plain record.
Bytes PlainFormat(const Format& format);
// The 40-byte extensible record (tag 0xFFFE) with a channel mask and, unless
// floatSamples, the integer-PCM sub-format.
Bytes ExtensibleFormat(Format format, std::uint32_t mask, bool floatSamples = false);

// Interleaved 16-bit PCM: sample(frame, channel).
Bytes Pcm16(std::uint32_t frames, std::uint32_t channels,
            const std::function<std::int16_t(std::uint32_t, std::uint32_t)>& sample);
// A whole 16-bit file: "fmt " then "data".
Bytes Wave16(std::uint32_t channels, std::uint32_t rate, const Bytes& pcm);
// A 16-bit stereo ramp that is never 0 in either channel: left climbs, right falls.
std::int16_t RampSample(std::uint32_t frame, std::uint32_t channel);

// Root mean square of one channel of interleaved 16-bit PCM, from 0 to 1 (a sine of
// amplitude a has the level a / sqrt(2)).
double ChannelLevel(const std::uint8_t* pcm, std::uint32_t size, std::uint32_t channel, std::uint32_t channels);

// Vorbis-encoded sine waves, one amplitude (0 to 1) per channel in Vorbis's own
// channel order, at 220 Hz.
Bytes EncodeOgg(std::uint32_t channels, std::uint32_t rate, std::uint32_t frames, const std::vector<float>& amplitudes);

// A folder of its own under /tmp, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes the file and returns its path.
    std::string Write(const std::string& name, const Bytes& bytes) const;
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace SoundTest
