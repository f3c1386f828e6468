// Seeds: WAV files of every layout the reader accepts (plain and extensible, 8 to 32
// bits, an odd chunk, the format after the data, a lying data size) and Ogg Vorbis
// files of 1, 2 and 6 channels.

#include "fuzz/support/FuzzSeeds.h"
#include "tests/sound/SoundTestFiles.h"

namespace SoundFileSeeds {

using namespace SoundTest;

Format FormatOf(std::uint16_t channels, std::uint16_t bits)
{
    Format format;
    format.channels = channels;
    format.bits = bits;
    return format;
}

Bytes Samples(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t index = 0; index < size; ++index) {
        bytes[index] = static_cast<std::uint8_t>(index * 7);
    }
    return bytes;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    const Bytes pcm = Pcm16(64, 2, &RampSample);
    return {
        {"stereo16", Wave16(2, 44100, pcm)},
        {"mono8", Riff({Chunk("fmt ", PlainFormat(FormatOf(1, 8))), Chunk("data", Samples(63))})},
        {"stereo24-extensible", Riff({Chunk("fmt ", ExtensibleFormat(FormatOf(2, 24), 0x3)),
                                      Chunk("data", Samples(6 * 32))})},
        {"surround16-extensible", Riff({Chunk("fmt ", ExtensibleFormat(FormatOf(6, 16), 0x3F)),
                                        Chunk("data", Samples(12 * 16))})},
        {"format-after-data-odd-chunk", Riff({Chunk("LIST", Samples(3)), Chunk("data", pcm),
                                              Chunk("fmt ", PlainFormat(FormatOf(2, 16)))})},
        {"data-size-unfinished", Riff({Chunk("fmt ", PlainFormat(FormatOf(2, 16))), Chunk("data", pcm, 0xFFFFFFFF)})},
        {"ogg-mono", EncodeOgg(1, 22050, 2205, {0.5f})},
        {"ogg-stereo", EncodeOgg(2, 44100, 4410, {0.5f, 0.25f})},
        {"ogg-surround", EncodeOgg(6, 22050, 1024, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f})},
    };
}

} // namespace SoundFileSeeds

QUIVALA_FUZZ_SEEDS(sound_file, SoundFileSeeds::MakeSeeds)
