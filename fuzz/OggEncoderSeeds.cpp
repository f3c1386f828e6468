// Seeds: WAV files of each sample width and of the layouts the encoder reorders,
// one of them with a chunk after its data.

#include "fuzz/support/FuzzSeeds.h"
#include "tests/sound/SoundTestFiles.h"

namespace OggEncoderSeeds {

using namespace SoundTest;

// Bytes of some size for the samples of any width: a 16-bit stereo ramp.
Bytes Samples(std::uint32_t fourByteFrames)
{
    return Pcm16(fourByteFrames, 2, &RampSample);
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    // Format: tag, channels, rate, bits.
    return {
        {"stereo16", Wave16(2, 8000, Samples(300))},
        {"mono8", Riff({Chunk("fmt ", PlainFormat(Format{1, 1, 8000, 8})), Chunk("data", Samples(100))})},
        {"stereo24-extensible", Riff({Chunk("fmt ", ExtensibleFormat(Format{1, 2, 11025, 24}, 0x3)),
                                      Chunk("data", Samples(300))})},
        {"mono32", Riff({Chunk("fmt ", PlainFormat(Format{1, 1, 8000, 32})), Chunk("data", Samples(200))})},
        {"surround16-extensible", Riff({Chunk("fmt ", ExtensibleFormat(Format{1, 6, 8000, 16}, 0x3F)),
                                        Chunk("data", Samples(300))})},
        {"data-then-list", Riff({Chunk("fmt ", PlainFormat(Format{1, 1, 8000, 16})), Chunk("data", Samples(75)),
                                 Chunk("LIST", Samples(50))})},
    };
}

} // namespace OggEncoderSeeds

QUIVALA_FUZZ_SEEDS(ogg_encoder, OggEncoderSeeds::MakeSeeds)
