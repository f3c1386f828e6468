// WAV and Ogg Vorbis sound files (Sound::SoundResource over bytes): "OggS" at the
// start goes to the Ogg reader, anything else to the WAV reader. Any bytes load or
// fail with a code; what loads has whole frames within what the bytes hold, streams
// in chunks no larger than their buffer, and rewinds.

#include "sound/Sound_BufferFormat.h"
#include "sound/Sound_OggEntryPoints.h"
#include "sound/Sound_Resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Sound::SoundResource;

// Enough to pass a buffer boundary a few times without making long inputs slow.
constexpr int kLargestChunkCount = 64;

std::int32_t KindOf(const std::uint8_t* data, std::size_t size)
{
    return size >= 4 && std::memcmp(data, "OggS", 4) == 0 ? SoundResource::kOgg : SoundResource::kWave;
}

std::unique_ptr<Sound::ByteSource> SourceOf(const std::uint8_t* data, std::size_t size)
{
    return std::make_unique<Sound::MemorySource>(data, size);
}

void CheckLoadedWhole(const SoundResource& resource, std::size_t size)
{
    const std::uint32_t frameSize = resource.GetInfo().format.blockAlign;
    if (resource.GetFormatName() == nullptr || frameSize == 0 || resource.GetPcmSize() % frameSize != 0) {
        std::abort();
    }
    if (resource.GetKind() == SoundResource::kWave &&
        resource.GetInfo().dataOffset + std::int64_t{resource.GetPcmSize()} > static_cast<std::int64_t>(size)) {
        std::abort();
    }
    // What a buffer upload does with wide samples.
    std::vector<std::uint8_t> narrowed;
    Sound::ToSixteenBit(resource.GetPcm(), resource.GetPcmSize(), resource.GetBytesPerSample(), narrowed);
}

void StreamSome(SoundResource& resource)
{
    resource.PrepareStreamBuffer(0.01);
    const std::uint32_t bufferSize = resource.GetStreamBufferSize();
    for (int pass = 0; pass < 2; ++pass) {
        std::uint32_t bytes = 1;
        for (int chunk = 0; chunk < kLargestChunkCount && bytes > 0; ++chunk) {
            if (resource.ReadChunk(bytes) != 0 || bytes > bufferSize) {
                std::abort();
            }
        }
        resource.Rewind();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Sound::SetOggCallbacks();
    const std::int32_t kind = KindOf(data, size);
    SoundResource whole;
    if (whole.LoadAll(SourceOf(data, size), kind, "fuzz") == 0) {
        CheckLoadedWhole(whole, size);
    }
    SoundResource stream;
    if (stream.Open(SourceOf(data, size), kind, "fuzz") == 0) {
        StreamSome(stream);
    }
    Sound::ClearOggCallbacks();
    return 0;
}
