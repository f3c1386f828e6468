// ".ico" files (PAL::DecodeIcon): any bytes give a picture within the icon limits or false.

#include "pal/PAL_IconFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PAL::IconImage image;
    if (PAL::DecodeIcon(data, size, image) &&
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        std::abort();
    }
    return 0;
}
