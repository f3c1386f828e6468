#include "sound/Sound_Resource.h"

#include "pal/PAL_Path.h"
#include "sound/Sound_BufferFormat.h"
#include "sound/Sound_OggEntryPoints.h"
#include "sound/Sound_WaveReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace Sound {

namespace {

constexpr std::uint32_t kUint32Max = std::numeric_limits<std::uint32_t>::max();
// Ogg files decode in chunks of one second of PCM, but no chunk grows past this
// whatever rate the file claims.
constexpr std::uint32_t kMaxOggChunkSize = 4u << 20;
// Vorbis at its lowest rates packs music about 30 to 1; silence packs further, and
// its buffer then grows as it decodes.
constexpr std::uint64_t kMaxOggExpansion = 64;

bool EndsWithIgnoringCase(const char* path, std::size_t length, const char* suffix)
{
    const char* tail = path + length - 3;
    for (std::size_t index = 0; index < 3; ++index) {
        if (std::toupper(static_cast<unsigned char>(tail[index])) != suffix[index]) {
            return false;
        }
    }
    return true;
}

std::uint32_t ClampToUint32(std::uint64_t value)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, kUint32Max));
}

std::uint32_t WholeFrames(std::uint64_t bytes, std::uint32_t frameSize)
{
    const std::uint32_t clamped = ClampToUint32(bytes);
    return frameSize > 0 ? clamped - clamped % frameSize : clamped;
}

} // namespace

SoundResource::~SoundResource()
{
    Release();
}

std::int32_t SoundResource::DetectKind(const char* path)
{
    const std::size_t length = path != nullptr ? std::strlen(path) : 0;
    if (length < 3) {
        return kCannotOpen;
    }
    if (EndsWithIgnoringCase(path, length, "WAV")) {
        kind_ = kWave;
    } else if (EndsWithIgnoringCase(path, length, "OGG")) {
        kind_ = kOgg;
    } else {
        return kBadFile;
    }
    return 0;
}

void SoundResource::Release()
{
    CloseFile();
    info_.Reset();
    fileName_.Clear();
    formatName_ = nullptr;
    streamBufferSize_ = 0;
}

std::int32_t SoundResource::Open(const char* path)
{
    Release();
    const std::int32_t kind = DetectKind(path);
    if (kind != 0) {
        return kind;
    }
    std::unique_ptr<FileSource> file = FileSource::Open(PAL::ToNativePath(path).c_str());
    if (file == nullptr) {
        return kCannotOpen;
    }
    return Open(std::move(file), kind_, path);
}

std::int32_t SoundResource::Open(std::unique_ptr<ByteSource> source, std::int32_t kind, const char* name)
{
    Release();
    kind_ = kind;
    std::int32_t result = kBadFile;
    if (kind == kWave) {
        result = OpenWave(std::move(source));
    } else if (kind == kOgg) {
        result = OpenOgg(std::move(source));
    }
    if (result == 0) {
        fileName_ = name;
    }
    return result;
}

std::int32_t SoundResource::OpenWave(std::unique_ptr<ByteSource> source)
{
    const std::int32_t layout = ReadWaveLayout(*source, info_);
    if (layout != 0) {
        info_.Reset();
        return layout;
    }
    info_.file = std::move(source);
    const std::int32_t format = SelectFormat();
    if (format != 0) {
        info_.Reset();
    }
    return format;
}

std::int32_t SoundResource::OpenOgg(std::unique_ptr<ByteSource> source)
{
    const OggEntryPoints& ogg = GetOggEntryPoints();
    if (!ogg.bound.load()) {
        return kOggUnbound;
    }
    oggFileSize_ = source->GetSize();
    // On failure vorbisfile leaves the source to us; on success its close callback deletes it.
    ByteSource* dataSource = source.release();
    if (ogg.openCallbacks(dataSource, &oggStream_, nullptr, 0, ogg.callbacks) != 0) {
        delete dataSource;
        return kBadFile;
    }
    oggInfo_ = ogg.info(&oggStream_, -1);
    if (oggInfo_ == nullptr) {
        ov_clear(&oggStream_);
        return kBadFile;
    }
    FillOggInfo();
    Seek(0);
    const std::int32_t format = SelectFormat();
    if (format != 0) {
        Release();
    }
    return format;
}

// vorbisfile always hands out 16-bit samples.
void SoundResource::FillOggInfo()
{
    const OggEntryPoints& ogg = GetOggEntryPoints();
    WaveFormat& format = info_.format;
    format.channels = static_cast<std::uint16_t>(std::clamp(oggInfo_->channels, 0, 0xFFFF));
    format.samplesPerSecond = ClampToUint32(static_cast<std::uint64_t>(std::max(oggInfo_->rate, 0L)));
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<std::uint16_t>(format.channels * 2u);
    format.averageBytesPerSecond = ClampToUint32(std::uint64_t{format.blockAlign} * format.samplesPerSecond);
    info_.waveType = WaveFileInfo::kPlainFormat;
    info_.durationSeconds = std::max(ogg.timeTotal(&oggStream_, -1), 0.0);
    // A stream too long for 32 bits counts as the largest size, so that it streams.
    const ogg_int64_t frames = std::max<ogg_int64_t>(ogg.pcmTotal(&oggStream_, -1), 0);
    const std::uint64_t bytes = static_cast<std::uint64_t>(frames) * format.blockAlign;
    info_.pcmSize = frames > static_cast<ogg_int64_t>(kUint32Max) ? kUint32Max : ClampToUint32(bytes);
    info_.dataOffset = 0;
}

std::int32_t SoundResource::LoadAll(const char* path)
{
    const std::int32_t opened = Open(path);
    return opened != 0 ? opened : ReadAllPcm();
}

std::int32_t SoundResource::LoadAll(std::unique_ptr<ByteSource> source, std::int32_t kind, const char* name)
{
    const std::int32_t opened = Open(std::move(source), kind, name);
    return opened != 0 ? opened : ReadAllPcm();
}

std::int32_t SoundResource::ReadAllPcm()
{
    const std::int32_t result = kind_ == kOgg ? DecodeAllOggPcm() : ReadAllWavePcm();
    if (result != 0) {
        Release();
        return result;
    }
    return CloseFile();
}

// The PCM size was cut to the bytes the file holds, so this never allocates past the file.
std::int32_t SoundResource::ReadAllWavePcm()
{
    info_.pcm.resize(info_.pcmSize);
    if (!info_.file->Seek(info_.dataOffset, SEEK_SET) ||
        info_.file->Read(info_.pcm.data(), info_.pcmSize) < info_.pcmSize) {
        return kBadFile;
    }
    return 0;
}

// Decodes straight into one buffer, made as large as the stream says it is, but
// never larger than kMaxOggExpansion times the file: a lying length costs nothing,
// and the buffer grows past it only as PCM really comes.
std::int32_t SoundResource::DecodeAllOggPcm()
{
    const std::uint32_t frameSize = info_.format.blockAlign;
    const std::uint32_t chunkSize = WholeFrames(std::min(info_.format.averageBytesPerSecond, kMaxOggChunkSize), frameSize);
    if (chunkSize == 0) {
        return kBadFile;
    }
    std::vector<std::uint8_t> pcm;
    pcm.reserve(std::min<std::uint64_t>(info_.pcmSize, static_cast<std::uint64_t>(oggFileSize_) * kMaxOggExpansion));
    std::uint64_t total = 0;
    while (total + chunkSize <= kUint32Max) {
        pcm.resize(total + chunkSize);
        const std::uint32_t decoded = ReadOggPcm(&oggStream_, pcm.data() + total, chunkSize, info_.format.channels);
        total += decoded;
        if (decoded < chunkSize) {
            break;
        }
    }
    pcm.resize(total);
    info_.pcm = std::move(pcm);
    info_.pcmSize = static_cast<std::uint32_t>(total);
    return 0;
}

std::int32_t SoundResource::ReadChunk(std::uint32_t& bytes)
{
    return ReadInto(0, bytes);
}

// A short read at the end would leave a short buffer in the queue, which can run
// dry before the next pass refills it: the seam would come out as silence.
std::int32_t SoundResource::ReadLoopedChunk(std::uint32_t& bytes, bool& wrapped)
{
    wrapped = false;
    std::int32_t result = ReadInto(0, bytes);
    while (result == 0 && bytes < streamBufferSize_) {
        std::uint32_t more = 0;
        result = Rewind();
        wrapped = true;
        if (result == 0) {
            result = ReadInto(bytes, more);
        }
        // A sound that gives nothing from its start has nothing to loop.
        if (more == 0) {
            break;
        }
        bytes += more;
    }
    return result;
}

std::int32_t SoundResource::ReadInto(std::uint32_t offset, std::uint32_t& bytes)
{
    bytes = 0;
    if (!IsOpen()) {
        return kNothingOpen;
    }
    std::uint8_t* destination = info_.pcm.data() + offset;
    const std::uint32_t capacity = streamBufferSize_ - offset;
    if (kind_ == kOgg) {
        if (!GetOggEntryPoints().bound.load()) {
            return kOggUnbound;
        }
        bytes = ReadOggPcm(&oggStream_, destination, capacity, info_.format.channels);
        return 0;
    }
    return ReadWaveChunk(destination, capacity, bytes);
}

std::int32_t SoundResource::ReadWaveChunk(std::uint8_t* destination, std::uint32_t capacity, std::uint32_t& bytes)
{
    const std::int64_t consumed = info_.file->Tell() - info_.dataOffset;
    const std::int64_t left = std::max<std::int64_t>(info_.pcmSize - consumed, 0);
    const std::uint32_t request = static_cast<std::uint32_t>(std::min<std::int64_t>(capacity, left));
    bytes = request > 0 ? static_cast<std::uint32_t>(info_.file->Read(destination, request)) : 0;
    return 0;
}

std::int32_t SoundResource::Rewind()
{
    return Seek(0);
}

std::int32_t SoundResource::Seek(std::int64_t offset)
{
    if (!IsOpen()) {
        return kNothingOpen;
    }
    if (kind_ == kOgg) {
        const OggEntryPoints& ogg = GetOggEntryPoints();
        if (!ogg.bound.load()) {
            return kOggUnbound;
        }
        return ogg.rawSeek(&oggStream_, offset) == 0 ? 0 : kBadFile;
    }
    info_.file->ClearError();
    return info_.file->Seek(info_.dataOffset + offset, SEEK_SET) ? 0 : kBadFile;
}

// The stream is released with the linked ov_clear: it must not leak even when the
// entry points were cleared meanwhile.
std::int32_t SoundResource::CloseFile()
{
    info_.file.reset();
    if (oggInfo_ != nullptr) {
        ov_clear(&oggStream_);
        oggInfo_ = nullptr;
    }
    return 0;
}

std::int32_t SoundResource::SelectFormat()
{
    if (!IsOpen()) {
        return kNothingOpen;
    }
    formatName_ = ChooseBufferFormat(kind_ == kOgg, info_);
    return formatName_ != nullptr ? 0 : kBadFile;
}

void SoundResource::PrepareStreamBuffer(double seconds)
{
    const std::uint32_t frameSize = info_.format.blockAlign;
    const double wanted = std::clamp(seconds * info_.format.averageBytesPerSecond, 0.0, double{kUint32Max});
    const std::uint32_t largest = std::max(std::min(info_.pcmSize, kMaxStreamBufferSize), frameSize);
    streamBufferSize_ = WholeFrames(std::clamp<std::uint64_t>(static_cast<std::uint64_t>(wanted), frameSize, largest),
                                    frameSize);
    info_.pcm.assign(streamBufferSize_, 0);
}

std::uint32_t SoundResource::GetIntroSize(float split) const
{
    const float fraction = std::clamp(split, 0.0f, 1.0f);
    return WholeFrames(static_cast<std::uint64_t>(static_cast<double>(info_.pcmSize) * fraction), info_.format.blockAlign);
}

void SoundResource::ReleasePcm()
{
    info_.pcm.clear();
    info_.pcm.shrink_to_fit();
}

} // namespace Sound
