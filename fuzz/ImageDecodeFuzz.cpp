// Image files (Renderer::DecodeImage) and what a texture does with the picture: the
// surface with its transparent pixels mended, and the scaled levels of a mip chain.

#include "renderer/Renderer_Image.h"
#include "renderer/Renderer_PowerOfTwo.h"
#include "renderer/Renderer_Surface.h"

#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Mip levels from the nearest power of two down; small ones keep the run quick.
constexpr std::int32_t kLargestLevel = 256;
// Pictures larger than this (but within the image limits, which tests/renderer
// covers) only take longer to decode and scale: they would make the run slow.
constexpr std::int64_t kLargestPixelCount = std::int64_t{1} << 16;

bool WithinBudget(const std::uint8_t* data, std::size_t size)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    const int length = static_cast<int>(std::min<std::size_t>(size, INT32_MAX));
    return stbi_info_from_memory(data, length, &width, &height, &channels) == 0 ||
           std::int64_t{width} * height <= kLargestPixelCount;
}

std::int32_t FirstLevelSide(std::int32_t side)
{
    return std::min(Renderer::NearestPowerOfTwo(side), kLargestLevel);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Renderer::Image image;
    if (!WithinBudget(data, size) || !Renderer::DecodeImage(data, size, image)) {
        return 0;
    }
    Renderer::SurfaceFromImage(image);
    for (std::int32_t width = FirstLevelSide(image.width), height = FirstLevelSide(image.height);;
         width = std::max(width / 2, 1), height = std::max(height / 2, 1)) {
        Renderer::SurfaceFromImage(Renderer::ScaleImage(image, width, height));
        if (width == 1 && height == 1) {
            break;
        }
    }
    return 0;
}
