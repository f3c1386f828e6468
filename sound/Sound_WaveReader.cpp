#include "sound/Sound_WaveReader.h"

#include "core/Core_ByteOrder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <span>

namespace Sound {

namespace {

using Core::ReadLittleEndian;

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::uint32_t kMinimumFormatSize = 16;
constexpr std::uint32_t kPlainFormatSize = 18;
constexpr std::uint32_t kExtensibleFormatSize = 40;
constexpr std::uint16_t kPcmTag = 1;
constexpr std::uint16_t kExtensibleTag = 0xFFFE;
// The integer-PCM sub-format of the extensible record, as it lies in the file.
constexpr std::uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool IsIdentifier(const std::uint8_t* bytes, const char* identifier)
{
    for (std::size_t index = 0; index < 4; ++index) {
        if (std::toupper(bytes[index]) != std::toupper(static_cast<unsigned char>(identifier[index]))) {
            return false;
        }
    }
    return true;
}

bool Skip(ByteSource& source, std::uint32_t count)
{
    return source.Seek(count, SEEK_CUR);
}

// What the chunk walk found besides the format.
struct DataChunk {
    bool found = false;
    std::uint32_t declaredSize = 0;
    std::int64_t offset = 0;
};

void CopyPlainFields(std::span<const std::uint8_t> body, std::uint32_t size, WaveFormat& format)
{
    format.formatTag = ReadLittleEndian<std::uint16_t>(body, 0);
    format.channels = ReadLittleEndian<std::uint16_t>(body, 2);
    format.samplesPerSecond = ReadLittleEndian<std::uint32_t>(body, 4);
    format.averageBytesPerSecond = ReadLittleEndian<std::uint32_t>(body, 8);
    format.blockAlign = ReadLittleEndian<std::uint16_t>(body, 12);
    format.bitsPerSample = ReadLittleEndian<std::uint16_t>(body, 14);
    format.extraSize = size >= kPlainFormatSize ? ReadLittleEndian<std::uint16_t>(body, 16) : 0;
}

void CopyExtensibleFields(std::span<const std::uint8_t> body, WaveFormat& format)
{
    format.validBitsPerSample = ReadLittleEndian<std::uint16_t>(body, 18);
    format.channelMask = ReadLittleEndian<std::uint32_t>(body, 20);
    std::memcpy(format.subFormat.data(), body.data() + 24, format.subFormat.size());
}

enum class FormatChunk { Found, NotFound, ShortRead };

// Takes fields only from bytes actually read: a body too small for its record is no format.
FormatChunk ReadFormatChunk(ByteSource& source, std::uint32_t size, WaveFileInfo& info)
{
    if (size > kExtensibleFormatSize || size < kMinimumFormatSize) {
        Skip(source, size);
        return FormatChunk::NotFound;
    }
    std::uint8_t body[kExtensibleFormatSize] = {};
    if (source.Read(body, size) < size) {
        return FormatChunk::ShortRead;
    }
    const std::uint16_t tag = ReadLittleEndian<std::uint16_t>(body, 0);
    if (tag == kPcmTag) {
        info.waveType = WaveFileInfo::kPlainFormat;
        CopyPlainFields(body, size, info.format);
    } else if (tag == kExtensibleTag) {
        if (size < kExtensibleFormatSize) {
            return FormatChunk::NotFound;
        }
        info.waveType = WaveFileInfo::kExtensibleFormat;
        CopyPlainFields(body, size, info.format);
        CopyExtensibleFields(body, info.format);
    }
    return FormatChunk::Found;
}

// A block align that disagrees with the channels and the width would split frames
// wrongly (and a 0 would divide by zero), so integer PCM gets the one it must have.
void NormaliseFormat(WaveFileInfo& info)
{
    WaveFormat& format = info.format;
    if (!IsIntegerPcm(info.waveType, format) || format.bitsPerSample % 8 != 0) {
        return;
    }
    const std::uint32_t frameSize = format.channels * info.GetBytesPerSample();
    if (frameSize <= std::numeric_limits<std::uint16_t>::max()) {
        format.blockAlign = static_cast<std::uint16_t>(frameSize);
    }
    if (format.averageBytesPerSecond == 0) {
        const std::uint64_t perSecond = std::uint64_t{format.samplesPerSecond} * format.blockAlign;
        format.averageBytesPerSecond =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(perSecond, std::numeric_limits<std::uint32_t>::max()));
    }
}

// An unfinished recording may claim more data than the file holds (0xFFFFFFFF, say),
// and OpenAL refuses a buffer that ends inside a frame.
std::uint32_t PresentWholeFrames(const DataChunk& data, std::int64_t fileSize, std::uint16_t blockAlign)
{
    const std::int64_t present = std::max<std::int64_t>(fileSize - data.offset, 0);
    std::uint32_t size = static_cast<std::uint32_t>(std::min<std::int64_t>(data.declaredSize, present));
    if (blockAlign > 0) {
        size -= size % blockAlign;
    }
    return size;
}

bool ReadRiffHeader(ByteSource& source)
{
    std::uint8_t header[kRiffHeaderSize];
    return source.Read(header, sizeof(header)) == sizeof(header) && IsIdentifier(header, "RIFF") &&
           IsIdentifier(header + 8, "WAVE");
}

} // namespace

bool IsIntegerPcm(std::int32_t waveType, const WaveFormat& format)
{
    if (waveType == WaveFileInfo::kPlainFormat) {
        return format.formatTag == kPcmTag;
    }
    return format.formatTag == kExtensibleTag &&
           std::memcmp(format.subFormat.data(), kPcmSubFormat, sizeof(kPcmSubFormat)) == 0;
}

std::int32_t ReadWaveLayout(ByteSource& source, WaveFileInfo& info)
{
    constexpr std::int32_t kBadFile = -2;
    if (!ReadRiffHeader(source)) {
        return kBadFile;
    }
    bool formatFound = false;
    DataChunk data;
    std::uint8_t header[kChunkHeaderSize];
    // Every pass moves at least one header forward, so the walk ends at the file's end.
    while (source.Read(header, sizeof(header)) == sizeof(header)) {
        const std::uint32_t size = ReadLittleEndian<std::uint32_t>(header, 4);
        if (IsIdentifier(header, "fmt ")) {
            const FormatChunk format = ReadFormatChunk(source, size, info);
            if (format == FormatChunk::ShortRead) {
                return kBadFile;
            }
            formatFound = formatFound || format == FormatChunk::Found;
        } else if (IsIdentifier(header, "data")) {
            data = DataChunk{true, size, source.Tell()};
            Skip(source, size);
        } else {
            Skip(source, size);
        }
        if (size % 2 != 0) {
            Skip(source, 1);
        }
    }
    if (!formatFound || !data.found) {
        return kBadFile;
    }
    NormaliseFormat(info);
    info.pcmSize = PresentWholeFrames(data, source.GetSize(), info.format.blockAlign);
    info.dataOffset = data.offset;
    // After the walk, so that a "fmt " chunk behind the data still gives the rate.
    const std::uint32_t perSecond = info.format.averageBytesPerSecond;
    info.durationSeconds = perSecond > 0 ? static_cast<double>(info.pcmSize) / perSecond : 0.0;
    source.ClearError();
    return source.Seek(data.offset, SEEK_SET) ? 0 : kBadFile;
}

} // namespace Sound
