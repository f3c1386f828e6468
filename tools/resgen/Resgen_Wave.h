#pragma once

#include "tools/resgen/Resgen_Output.h"
#include "tools/resgen/Resgen_Synth.h"

#include <vector>

namespace Resgen {

// A RIFF WAVE file: a plain 16-byte "fmt " chunk (PCM, 16-bit, 44,100 Hz) and a
// "data" chunk of interleaved little-endian samples, one channel per signal (all
// of the same length). Samples are rounded and clamped to the 16-bit range.
Bytes EncodeWave(const std::vector<Signal>& channels);

} // namespace Resgen
