/*
 * Picks the OpenAL buffer format name for a decoded sound and converts wide PCM samples to match
 * it. ChooseBufferFormat sends Ogg sounds to a fixed table by channel count. It refuses anything
 * that is not integer PCM of 8, 16, 24 or 32 bits. It then looks plain WAVE formats up by channel
 * count, and extensible ones by both channel count and channel mask. 24- and 32-bit samples get a
 * 16-bit format name, so their data must pass through ToSixteenBit before upload.
 */
#include "sound/Sound_BufferFormat.h"

#include "sound/Sound_WaveReader.h"

namespace Sound {

namespace {

const char* ByWidth(std::uint16_t bits, const char* eightBit, const char* sixteenBit)
{
    // Every width other than 8 gets the 16-bit name; ChooseBufferFormat has already limited widths
    // to 8, 16, 24 or 32.
    return bits == 8 ? eightBit : sixteenBit;
}

const char* PlainFormat(const WaveFormat& format)
{
    switch (format.channels) {
    case 1:
        return ByWidth(format.bitsPerSample, "AL_FORMAT_MONO8", "AL_FORMAT_MONO16");
    case 2:
        return ByWidth(format.bitsPerSample, "AL_FORMAT_STEREO8", "AL_FORMAT_STEREO16");
    case 4:
        // Quad has no 8-bit format and is taken only at exactly 16 bits, so 8-, 24- and 32-bit
        // quad are refused, unlike mono and stereo.
        return format.bitsPerSample == 16 ? "AL_FORMAT_QUAD16" : nullptr;
    default:
        return nullptr;
    }
}

// The layouts beyond stereo exist in OpenAL only as 16-bit formats.
struct MaskedFormat {
    std::uint16_t channels;
    std::uint32_t mask;
    const char* eightBit;
    const char* sixteenBit;
};

constexpr MaskedFormat kMaskedFormats[] = {
    {1, 0x4, "AL_FORMAT_MONO8", "AL_FORMAT_MONO16"},
    {2, 0x3, "AL_FORMAT_STEREO8", "AL_FORMAT_STEREO16"},
    {2, 0x30, nullptr, "AL_FORMAT_REAR16"},
    {4, 0x33, nullptr, "AL_FORMAT_QUAD16"},
    {6, 0x3F, nullptr, "AL_FORMAT_51CHN16"},
    {7, 0x13F, nullptr, "AL_FORMAT_61CHN16"},
    {8, 0x63F, nullptr, "AL_FORMAT_71CHN16"},
};

const char* ExtensibleFormat(const WaveFormat& format)
{
    // Both the channel count and the mask must match one entry exactly; a mask that is not in the
    // table gives null even for a channel count that is.
    for (const MaskedFormat& entry : kMaskedFormats) {
        if (entry.channels == format.channels && entry.mask == format.channelMask) {
            if (format.bitsPerSample == 8) {
                return entry.eightBit;
            }
            // Mono and stereo take any 16-bit-format width; the others exactly 16 bits.
            return entry.eightBit != nullptr || format.bitsPerSample == 16 ? entry.sixteenBit : nullptr;
        }
    }
    return nullptr;
}

const char* OggFormat(std::uint16_t channels)
{
    switch (channels) {
    case 1:
        return "AL_FORMAT_MONO16";
    case 2:
        return "AL_FORMAT_STEREO16";
    case 4:
        return "AL_FORMAT_QUAD16";
    case 6:
        return "AL_FORMAT_51CHN16";
    default:
        return nullptr;
    }
}

bool IsSupportedWidth(std::uint16_t bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

const char* ChooseBufferFormat(bool ogg, const WaveFileInfo& info)
{
    if (ogg) {
        return OggFormat(info.format.channels);
    }
    if (!IsIntegerPcm(info.waveType, info.format) || !IsSupportedWidth(info.format.bitsPerSample)) {
        return nullptr;
    }
    return info.waveType == WaveFileInfo::kExtensibleFormat ? ExtensibleFormat(info.format)
                                                            : PlainFormat(info.format);
}

void ToSixteenBit(const std::uint8_t* pcm, std::uint32_t size, std::uint32_t bytesPerSample,
                  std::vector<std::uint8_t>& out)
{
    // Widths of 2 bytes or fewer give no samples and leave out empty. Example: size 7 with 3-byte
    // samples gives 2 samples, copies bytes 1-2 and 4-5 into 4 output bytes, and drops byte 6.
    const std::uint32_t samples = bytesPerSample > 2 ? size / bytesPerSample : 0;
    out.resize(std::size_t{samples} * 2);
    for (std::uint32_t sample = 0; sample < samples; ++sample) {
        const std::uint8_t* top = pcm + std::size_t{sample} * bytesPerSample + bytesPerSample - 2;
        out[std::size_t{sample} * 2] = top[0];
        out[std::size_t{sample} * 2 + 1] = top[1];
    }
}

} // namespace Sound
