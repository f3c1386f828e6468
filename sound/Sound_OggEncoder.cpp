#include "sound/Sound_OggEncoder.h"

#include "core/Core_ByteOrder.h"
#include "pal/PAL_Path.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <span>
#include <vector>

namespace Sound {

namespace {

constexpr int kFirstSerialNumber = 3333;
std::atomic<int> nextSerialNumber{kFirstSerialNumber};

constexpr char kCommentTag[] = "ENCODER";
constexpr char kCommentValue[] = "SuperQel";

constexpr float kDefaultQuality = 0.4f;
constexpr float kLevelQualities[] = {-0.1f, 0.1f, 0.4f, 0.7f, 1.0f};

// One read is a second of sound, but a rate the file makes up must not make the
// scratch buffer or the encoder's analysis buffer huge.
constexpr std::uint32_t kMaxFramesPerRead = 1u << 18;

// Vorbis I orders the channels of these layouts differently from WAVE files:
// plane p of the encoder takes file channel order[p].
struct VorbisLayout {
    std::uint32_t mask;
    std::uint16_t channels;
    std::uint8_t order[6];
};

constexpr VorbisLayout kVorbisLayouts[] = {
    {0x7, 3, {0, 2, 1}},
    {0x37, 5, {0, 2, 1, 3, 4}},
    {0x3F, 6, {0, 2, 1, 4, 5, 3}},
};

// Null when the file order is already the Vorbis one.
const std::uint8_t* VorbisOrderOf(const WaveFormat& format)
{
    for (const VorbisLayout& layout : kVorbisLayouts) {
        if (layout.mask == format.channelMask && layout.channels == format.channels) {
            return layout.order;
        }
    }
    return nullptr;
}

bool IsEncodable(const WaveFormat& format)
{
    const std::uint16_t bits = format.bitsPerSample;
    return format.channels > 0 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

std::uint32_t FrameSizeOf(const WaveFormat& format)
{
    return std::uint32_t{format.bitsPerSample} / 8u * format.channels;
}

// Little-endian samples of one to four bytes; only 8-bit ones are unsigned.
float SampleToFloat(std::span<const std::uint8_t> sample)
{
    switch (sample.size()) {
    case 1:
        return static_cast<float>(static_cast<int>(sample[0]) - 128) / 128.0f;
    case 2:
        return static_cast<float>(static_cast<std::int16_t>(Core::ReadLittleEndian<std::uint16_t>(sample))) / 32768.0f;
    case 3: {
        const std::uint32_t raw = Core::ReadLittleEndian<std::uint16_t>(sample) | std::uint32_t{sample[2]} << 16;
        // Shifting the 24 bits to the top and back extends the sign.
        const std::int32_t value = static_cast<std::int32_t>(raw << 8) >> 8;
        return static_cast<float>(value) / 8388608.0f;
    }
    default: {
        const std::uint32_t raw = Core::ReadLittleEndian<std::uint32_t>(sample);
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(raw)) / 2147483648.0);
    }
    }
}

// The libvorbis and libogg state of one encoding, cleared in the order the
// libraries want: stream, block, analysis, comment, info.
class VorbisSession {
public:
    VorbisSession()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisSession()
    {
        if (started_) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisSession(const VorbisSession&) = delete;
    VorbisSession& operator=(const VorbisSession&) = delete;

    bool Start(const WaveFormat& format, float quality)
    {
        if (vorbis_encode_init_vbr(&info, format.channels, static_cast<long>(format.samplesPerSecond), quality) != 0) {
            return false;
        }
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, nextSerialNumber.fetch_add(1));
        vorbis_comment_add_tag(&comment, kCommentTag, kCommentValue);
        started_ = true;
        return true;
    }

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};

private:
    bool started_ = false;
};

bool WriteWholePage(const ogg_page& page, std::FILE* output)
{
    return WriteOggPage(page, output) == static_cast<std::size_t>(page.header_len) + static_cast<std::size_t>(page.body_len);
}

// The three header packets go out on pages of their own, as Vorbis I asks.
bool WriteHeaders(VorbisSession& session, std::FILE* output)
{
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&session.dsp, &session.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&session.stream, &identification);
    ogg_stream_packetin(&session.stream, &comments);
    ogg_stream_packetin(&session.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&session.stream, &page) != 0) {
        if (!WriteWholePage(page, output)) {
            return false;
        }
    }
    return true;
}

// Encodes every block the analysis has ready and writes the pages they fill;
// ended is set once the end-of-stream page is out.
bool WriteReadyBlocks(VorbisSession& session, std::FILE* output, bool& ended)
{
    while (vorbis_analysis_blockout(&session.dsp, &session.block) == 1) {
        vorbis_analysis(&session.block, nullptr);
        vorbis_bitrate_addblock(&session.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&session.dsp, &packet) == 1) {
            ogg_stream_packetin(&session.stream, &packet);
            ogg_page page;
            while (!ended && ogg_stream_pageout(&session.stream, &page) != 0) {
                if (!WriteWholePage(page, output)) {
                    return false;
                }
                ended = ogg_page_eos(&page) != 0;
            }
        }
    }
    return true;
}

bool WriteAudio(VorbisSession& session, const WaveFileInfo& wave, std::FILE* output)
{
    const std::uint32_t framesPerRead =
        std::min(wave.format.averageBytesPerSecond / FrameSizeOf(wave.format) + 1, kMaxFramesPerRead);
    std::uint32_t framesDone = 0;
    bool ended = false;
    bool inputEnded = false;
    while (!ended) {
        // The packets of the last block carry the end of the stream; a stream
        // still open after them would never end.
        if (inputEnded) {
            return false;
        }
        float** planes = vorbis_analysis_buffer(&session.dsp, static_cast<int>(framesPerRead));
        const std::uint32_t converted = ConvertPcmToFloat(wave, planes, framesPerRead, framesDone);
        framesDone += converted;
        vorbis_analysis_wrote(&session.dsp, static_cast<int>(converted));
        inputEnded = converted == 0;
        if (!WriteReadyBlocks(session, output, ended)) {
            return false;
        }
    }
    return true;
}

} // namespace

float VorbisQualityOfLevel(std::int32_t level)
{
    constexpr std::int32_t kLevelCount = static_cast<std::int32_t>(std::size(kLevelQualities));
    return level >= 0 && level < kLevelCount ? kLevelQualities[level] : kDefaultQuality;
}

std::size_t WriteOggPage(const ogg_page& page, std::FILE* output)
{
    const std::size_t header = std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), output);
    const std::size_t body = std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), output);
    return header + body;
}

std::uint32_t ConvertPcmToFloat(const WaveFileInfo& info, float** planes, std::uint32_t frames,
                                std::uint32_t framesDone)
{
    const WaveFormat& format = info.format;
    if (!IsEncodable(format) || info.file == nullptr) {
        return 0;
    }
    const std::uint32_t bytesPerSample = info.GetBytesPerSample();
    const std::uint32_t frameSize = FrameSizeOf(format);
    const std::uint32_t totalFrames = info.pcmSize / frameSize;
    // Whatever follows the data chunk in the file is not sound.
    const std::uint32_t wanted = framesDone < totalFrames ? std::min(frames, totalFrames - framesDone) : 0;
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(wanted) * frameSize);
    const std::uint32_t converted = static_cast<std::uint32_t>(info.file->Read(scratch.data(), scratch.size()) / frameSize);
    if (converted == 0) {
        return 0;
    }
    const std::uint8_t* order = VorbisOrderOf(format);
    for (std::uint32_t plane = 0; plane < format.channels; ++plane) {
        const std::uint32_t channel = order != nullptr ? order[plane] : plane;
        const std::uint8_t* sample = scratch.data() + channel * bytesPerSample;
        for (std::uint32_t frame = 0; frame < converted; ++frame, sample += frameSize) {
            planes[plane][frame] = SampleToFloat({sample, bytesPerSample});
        }
    }
    return converted;
}

bool EncodeWave(SoundResource& input, std::FILE* output, float quality)
{
    const WaveFileInfo& wave = input.GetInfo();
    if (input.GetKind() != SoundResource::kWave || wave.file == nullptr || !IsEncodable(wave.format) ||
        input.Rewind() != 0) {
        return false;
    }
    VorbisSession session;
    return session.Start(wave.format, quality) && WriteHeaders(session, output) && WriteAudio(session, wave, output);
}

bool EncodeWavToOgg(const char* inputPath, const char* outputPath, float quality)
{
    SoundResource input;
    if (input.Open(inputPath) != 0 || input.GetKind() != SoundResource::kWave) {
        return false;
    }
    std::FILE* output = std::fopen(PAL::ToNativePath(outputPath).c_str(), "wb");
    if (output == nullptr) {
        return false;
    }
    const bool encoded = EncodeWave(input, output, quality);
    // Buffered pages reach the disk here: a full disk shows only now.
    const bool closed = std::fclose(output) == 0;
    return encoded && closed;
}

} // namespace Sound
