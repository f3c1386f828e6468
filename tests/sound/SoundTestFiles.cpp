/*
 * Builds WAV and Ogg Vorbis test files in memory as byte vectors. Little-endian appenders underlie
 * Chunk, which wraps a body in an identifier and size, and Riff, which puts chunks after "WAVE"
 * under a RIFF header. PlainFormat and ExtensibleFormat produce "fmt " bodies from a Format, Pcm16
 * interleaves samples from a callback, and Wave16 joins them into a whole file. EncodeOgg drives
 * libvorbis through a scoped Encoder in a fixed order: header packets, then sine samples block by
 * block, then an end-of-input signal and a last flush of Ogg pages. TempFolder makes a unique
 * directory and deletes it with its contents when destroyed.
 */
#include "tests/sound/SoundTestFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace SoundTest {

// Writes the low 16 bits, low byte first; anything above is dropped by the casts, so 0x12345
// appends 0x45, 0x23.
void AppendUint16(Bytes& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Two 16-bit halves, low half first, so 0x11223344 becomes 44 33 22 11.
void AppendUint32(Bytes& bytes, std::uint32_t value)
{
    AppendUint16(bytes, value & 0xFFFF);
    AppendUint16(bytes, value >> 16);
}

// A declaredSize of 0 or more overrides only the size field; the whole body is still written. The
// pad byte follows the body but is not counted, so a 3-byte body gives 12 bytes with a size field
// of 3.
Bytes Chunk(const char* identifier, const Bytes& body, std::int64_t declaredSize)
{
    // Copies exactly four characters, so identifier must have at least four.
    Bytes chunk(identifier, identifier + 4);
    // A negative declaredSize (the default -1) means the body's own size; 0xFFFFFFFF still fits
    // the 32-bit field.
    AppendUint32(chunk, static_cast<std::uint32_t>(declaredSize >= 0 ? declaredSize : std::int64_t(body.size())));
    chunk.insert(chunk.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) {
        chunk.push_back(0);
    }
    return chunk;
}

// The RIFF size counts "WAVE" and every chunk byte, pad bytes included, but not the 8-byte RIFF
// header; one 12-byte chunk gives a size of 16.
Bytes Riff(const std::vector<Bytes>& chunks)
{
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks) {
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    Bytes riff{'R', 'I', 'F', 'F'};
    AppendUint32(riff, static_cast<std::uint32_t>(body.size()));
    riff.insert(riff.end(), body.begin(), body.end());
    return riff;
}

Bytes PlainFormat(const Format& format)
{
    // Integer division: stereo 16-bit gives 4, stereo 4-bit gives 0, stereo 12-bit gives 2.
    const std::int64_t align = format.blockAlign >= 0 ? format.blockAlign : format.channels * (format.bits / 8);
    // Stereo 16-bit at 44,100 Hz: 4 * 44100 = 176400.
    const std::int64_t perSecond = format.bytesPerSecond >= 0 ? format.bytesPerSecond : align * format.rate;
    Bytes body;
    AppendUint16(body, format.tag);
    AppendUint16(body, format.channels);
    AppendUint32(body, format.rate);
    AppendUint32(body, static_cast<std::uint32_t>(perSecond));
    AppendUint16(body, static_cast<std::uint32_t>(align));
    AppendUint16(body, format.bits);
    // A zero extra-size field makes the body 18 bytes.
    AppendUint16(body, 0);
    return body;
}

// Taken by value so that overriding the tag does not touch the caller's Format.
Bytes ExtensibleFormat(Format format, std::uint32_t mask, bool floatSamples)
{
    format.tag = 0xFFFE;
    Bytes body = PlainFormat(format);
    // Offset 16 is the low byte of PlainFormat's zero extra-size field; 22 counts the 2 + 4 + 16
    // bytes appended below, making 40 in all.
    body[16] = 22; // extra size
    AppendUint16(body, format.bits);
    AppendUint32(body, mask);
    // Only the first byte depends on floatSamples (3 or 1); the other fifteen are fixed.
    const std::uint8_t guid[16] = {static_cast<std::uint8_t>(floatSamples ? 3 : 1), 0, 0, 0, 0, 0, 0x10, 0,
                                   0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    body.insert(body.end(), guid, guid + 16);
    return body;
}

// Frame-major order: frame 0 channel 0, frame 0 channel 1, frame 1 channel 0, and so on; 4410
// stereo frames make 17640 bytes.
Bytes Pcm16(std::uint32_t frames, std::uint32_t channels,
            const std::function<std::int16_t(std::uint32_t, std::uint32_t)>& sample)
{
    Bytes pcm;
    pcm.reserve(std::size_t{frames} * channels * 2);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
            // The cast keeps the two's-complement bits, so -1 is written as FF FF.
            AppendUint16(pcm, static_cast<std::uint16_t>(sample(frame, channel)));
        }
    }
    return pcm;
}

Bytes Wave16(std::uint32_t channels, std::uint32_t rate, const Bytes& pcm)
{
    Format format;
    format.channels = static_cast<std::uint16_t>(channels);
    format.rate = rate;
    return Riff({Chunk("fmt ", PlainFormat(format)), Chunk("data", pcm)});
}

// Channel 0 gets frame % 30000 + 1, from 1 to 30000, so it fits int16 and is never 0 (frame 29999
// gives 30000, frame 30000 gives 1); every other channel gets its negation.
std::int16_t RampSample(std::uint32_t frame, std::uint32_t channel)
{
    const auto step = static_cast<std::int16_t>(frame % 30000 + 1);
    return channel == 0 ? step : static_cast<std::int16_t>(-step);
}

namespace {

// Ogg pages out of the stream, appended to the bytes.
void DrainPages(ogg_stream_state& stream, Bytes& out, bool flush)
{
    ogg_page page;
    // A flush pushes out pages even when not full, while pageout returns only pages libogg
    // considers complete; both loop until nothing more comes.
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

// Owns the libvorbis and libogg state: the constructor sets it up in dependency order and the
// destructor clears it in reverse.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;

    Encoder(std::uint32_t channels, std::uint32_t rate)
    {
        vorbis_info_init(&info);
        // VBR quality 0.5; a failure throws before the other state is set up.
        if (vorbis_encode_init_vbr(&info, static_cast<long>(channels), static_cast<long>(rate), 0.5f) != 0) {
            throw std::runtime_error("vorbis_encode_init_vbr failed");
        }
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 1);
    }
    ~Encoder()
    {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    void WriteHeaders(Bytes& out)
    {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        // libvorbis produces the three header packets that must precede audio; flushing after them
        // makes the audio start on a fresh page.
        vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        DrainPages(stream, out, true);
    }

    void EncodeBlocks(Bytes& out)
    {
        ogg_packet packet;
        // blockout returns 1 while enough input is buffered for a block; each block passes through
        // bitrate management, which may yield zero or more packets.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                DrainPages(stream, out, false);
            }
        }
    }
};

} // namespace

double ChannelLevel(const std::uint8_t* pcm, std::uint32_t size, std::uint32_t channel, std::uint32_t channels)
{
    // A trailing partial frame is ignored; memcpy reads each sample in host byte order.
    const std::uint32_t frames = size / (channels * 2);
    double sum = 0.0;
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        std::int16_t sample = 0;
        std::memcpy(&sample, pcm + (std::size_t{frame} * channels + channel) * 2, 2);
        // A full-scale constant 32767 gives a level near 1.0; a sine of amplitude 0.5 gives about
        // 0.354.
        sum += (sample / 32768.0) * (sample / 32768.0);
    }
    return std::sqrt(sum / frames);
}

Bytes EncodeOgg(std::uint32_t channels, std::uint32_t rate, std::uint32_t frames, const std::vector<float>& amplitudes)
{
    // amplitudes needs an entry for every channel.
    Encoder encoder(channels, rate);
    Bytes out;
    encoder.WriteHeaders(out);
    constexpr std::uint32_t kBlock = 1024;
    // Feeds at most 1024 frames per pass: 2500 frames go as 1024, 1024 and 452.
    for (std::uint32_t start = 0; start < frames; start += kBlock) {
        const std::uint32_t count = std::min(kBlock, frames - start);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
            for (std::uint32_t frame = 0; frame < count; ++frame) {
                // The absolute frame index keeps the 220 Hz sine continuous across passes.
                const double phase = 2.0 * std::numbers::pi * 220.0 * (start + frame) / rate;
                buffer[channel][frame] = amplitudes[channel] * static_cast<float>(std::sin(phase));
            }
        }
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        encoder.EncodeBlocks(out);
    }
    // Writing zero samples marks the end of input, so the remaining blocks and the last packet
    // come out.
    vorbis_analysis_wrote(&encoder.dsp, 0);
    encoder.EncodeBlocks(out);
    // Emits the final partial page.
    DrainPages(encoder.stream, out, true);
    return out;
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quivala-sound-XXXXXX").string();
    // mkdtemp replaces XXXXXX in the string's own buffer and creates the directory.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Errors are ignored so that the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

// An existing file of that name is overwritten; the stream closes, flushing its bytes, before the
// caller gets the path.
std::string TempFolder::Write(const std::string& name, const Bytes& bytes) const
{
    const std::string path = PathOf(name);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace SoundTest
