// Seeds: raw surface files whole and cut short.

#include "fuzz/support/FuzzSeeds.h"

namespace RawSurfaceSeeds {

// Writes four 32-bit header words, low byte first as the fuzz target's HeaderInt32 reads them:
// format, width, height and a pitch of width * 4, then pixelBytes filler bytes.
FuzzSeeds::Bytes RawSurface(std::int32_t format, std::int32_t width, std::int32_t height, std::size_t pixelBytes)
{
    FuzzSeeds::Bytes bytes;
    for (const std::int32_t word : {format, width, height, width * 4}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(word) >> shift));
        }
    }
    for (std::size_t index = 0; index < pixelBytes; ++index) {
        bytes.push_back(static_cast<std::uint8_t>(index * 7));
    }
    return bytes;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    // whole carries 4 * 3 * 4 = 48 pixel bytes for its 4-by-3 size; short claims 8 by 8 yet holds
    // only 10.
    return {{"whole", RawSurface(0, 4, 3, 4 * 3 * 4)}, {"short", RawSurface(7, 8, 8, 10)}};
}

} // namespace RawSurfaceSeeds

QUIVALA_FUZZ_SEEDS(raw_surface, RawSurfaceSeeds::MakeSeeds)
