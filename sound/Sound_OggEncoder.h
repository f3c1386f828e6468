#pragma once

#include "sound/Sound_Resource.h"
#include "sound/Sound_WaveFileInfo.h"

#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Sound {

// WAV to Ogg Vorbis with libvorbisenc's variable-bit-rate mode. The encoder never
// touches OpenAL and takes no lock: it may run on any thread, but the serial
// counter below is the only state it shares.
//
// Every stream it writes carries a serial number from a process-wide counter that
// starts at 3333 and grows by one per encoding, and exactly one comment,
// "ENCODER=SuperQel".

// The Vorbis quality of an encoder level: 0 -0.1, 1 0.1, 2 0.4, 3 0.7, 4 1.0, and
// 0.4 for any other level.
float VorbisQualityOfLevel(std::int32_t level);

// Encodes the WAV file at inputPath into a new Ogg Vorbis file at outputPath (both
// engine paths). quality runs from -0.1 to 1.0. False when the input cannot be
// opened as a WAV file that OpenAL could play, when its samples are not 8, 16, 24
// or 32 bits wide or it has no channels, when the output cannot be created, when
// the encoder refuses the channels, rate and quality, or when a page cannot be
// written whole. A failure after the output was created leaves what was written.
bool EncodeWavToOgg(const char* inputPath, const char* outputPath, float quality);

// The same for a WAV resource already open at its first PCM byte (Open of a WAV
// file), writing the pages to output. The resource is read to the end of its data.
bool EncodeWave(SoundResource& input, std::FILE* output, float quality);

// Reads up to frames frames from the current position of the open WAV file of
// info and writes them to planes (planes[p] holds frames floats, one plane per
// channel) as floats of -1 to 1, in the Vorbis I channel order for the 3-, 5- and
// 6-channel layouts of the masks 0x7, 0x37 and 0x3F (any other layout keeps the
// file order). framesDone is how many frames of the data chunk were converted
// before: frames past the end of the data chunk are not counted, even when the
// file goes on. Returns the frames converted, 0 at the end of the data, and 0 for
// no channels or a sample width other than 8, 16, 24 or 32 bits.
std::uint32_t ConvertPcmToFloat(const WaveFileInfo& info, float** planes, std::uint32_t frames,
                                std::uint32_t framesDone);

// Writes the page's header and then its body; returns the bytes written, which
// fall short of header + body length only on a write error.
std::size_t WriteOggPage(const ogg_page& page, std::FILE* output);

} // namespace Sound
