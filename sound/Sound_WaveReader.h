#pragma once

#include "sound/Sound_ByteSource.h"
#include "sound/Sound_WaveFileInfo.h"

#include <cstdint>

namespace Sound {

// Reads the layout of a RIFF WAVE file from the start of a source: the "fmt "
// record, and the size, offset and duration of the "data" chunk. Chunks may come
// in any order; identifiers are compared without regard to case; odd-sized chunks
// are followed by one pad byte. Nothing is allocated: every size comes from the
// file, and bodies are skipped, not read.
//
// The file is taken at its word only as far as it is safe:
// - a "fmt " body under 16 bytes (or under 40 for the extensible record) is no
//   format; a body over 40 bytes is skipped;
// - for integer PCM the block align is derived from the channels and the sample
//   width when the file's is 0 or wrong, and the bytes per second from the rate
//   when they are 0;
// - a "data" size past the end of the file is cut to the bytes present, and then
//   to whole frames.
// Returns 0 with the source at the first PCM byte, or -2 (not RIFF WAVE, or the
// format or the data chunk missing). The format itself is judged later, when an
// OpenAL format is chosen for it.
std::int32_t ReadWaveLayout(ByteSource& source, WaveFileInfo& info);

// True for plain PCM, and for the extensible record with the integer-PCM sub-format.
bool IsIntegerPcm(std::int32_t waveType, const WaveFormat& format);

} // namespace Sound
