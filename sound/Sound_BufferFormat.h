#pragma once

#include "sound/Sound_WaveFileInfo.h"

#include <cstdint>
#include <vector>

namespace Sound {

// The OpenAL buffer format of a sound, by the name that alGetEnumValue resolves;
// null when OpenAL has none for its channels, sample width and channel mask.
// Integer PCM only: 8-bit samples keep their 8-bit formats, 16-, 24- and 32-bit
// ones share the 16-bit formats (see ToSixteenBit). Ogg Vorbis (ogg true) always
// decodes to 16 bits and takes 1, 2, 4 or 6 channels.
const char* ChooseBufferFormat(bool ogg, const WaveFileInfo& info);

// The 16-bit PCM that OpenAL gets for samples of bytesPerSample (3 or 4) bytes:
// the top two bytes of each little-endian sample. A trailing partial sample is
// dropped. out is replaced.
void ToSixteenBit(const std::uint8_t* pcm, std::uint32_t size, std::uint32_t bytesPerSample,
                  std::vector<std::uint8_t>& out);

} // namespace Sound
