// The WAV-to-Ogg encoder over bytes: whatever WAV file the reader accepts is
// converted and encoded to the end of its data, or refused, and never read past
// its data chunk. The pages go to /dev/null.

#include "sound/Sound_OggEncoder.h"
#include "sound/Sound_Resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::FILE* DiscardedOutput()
{
    static std::FILE* const output = std::fopen("/dev/null", "wb");
    if (output == nullptr) {
        std::abort();
    }
    return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Sound::SoundResource input;
    if (input.Open(std::make_unique<Sound::MemorySource>(data, size), Sound::SoundResource::kWave, "fuzz.wav") != 0) {
        return 0;
    }
    const std::int64_t dataEnd = input.GetInfo().dataOffset + std::int64_t{input.GetPcmSize()};
    Sound::EncodeWave(input, DiscardedOutput(), 0.1f);
    if (input.GetInfo().file->Tell() > dataEnd) {
        std::abort();
    }
    return 0;
}
