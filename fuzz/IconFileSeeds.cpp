// Seeds: icons with PNG entries, 32-bit bitmap entries and both.

#include "fuzz/support/FuzzSeeds.h"
#include "tests/pal/IconTestFiles.h"

namespace IconFileSeeds {

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    using namespace TestTools;
    const TestPicture small{16, 16, 0x336699FF, 0xFF000080};
    // Not square, unlike the small picture.
    const TestPicture large{32, 24, 0x10203040, 0x00000000};
    // The last icon holds a bitmap entry and a PNG entry of different sizes, each entry's stated
    // size matching its picture, so both decoders run on one file.
    return {
        {"png", MakeIcon({{16, 16, MakePng(small)}})},
        {"bitmap", MakeIcon({{16, 16, MakeBitmap(small)}})},
        {"png-and-bitmap", MakeIcon({{16, 16, MakeBitmap(small)}, {32, 24, MakePng(large)}})},
    };
}

} // namespace IconFileSeeds

QUIVALA_FUZZ_SEEDS(icon_file, IconFileSeeds::MakeSeeds)
