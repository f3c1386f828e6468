// Seeds: small PNG, BMP and JPEG pictures with transparent and opaque pixels.

#include "fuzz/support/FuzzSeeds.h"
#include "tests/pal/IconTestFiles.h"

#include <stb_image_write.h>

namespace ImageDecodeSeeds {

// Write callback for stb_image_write, which may call it more than once per file, so each chunk is
// appended to the byte vector passed as context.
void Append(void* context, void* data, int size)
{
    auto* bytes = static_cast<FuzzSeeds::Bytes*>(context);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    // Sides that are not powers of two, so the target's mip chain must rescale.
    const TestTools::TestPicture picture{12, 7, 0x8040C000, 0x20E0A0FF};
    const FuzzSeeds::Bytes rgba = TestTools::MakeRgba(picture);
    FuzzSeeds::Bytes bmp;
    stbi_write_bmp_to_func(Append, &bmp, picture.width, picture.height, 4, rgba.data());
    FuzzSeeds::Bytes jpg;
    // JPEG keeps no alpha, so this seed decodes opaque.
    stbi_write_jpg_to_func(Append, &jpg, picture.width, picture.height, 4, rgba.data(), 80);
    return {{"png", TestTools::MakePng(picture)}, {"bmp", bmp}, {"jpg", jpg}};
}

} // namespace ImageDecodeSeeds

QUIVALA_FUZZ_SEEDS(image_decode, ImageDecodeSeeds::MakeSeeds)
