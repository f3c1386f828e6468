#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Renderer {

// A decoded image: 32-bit pixels, R, G, B, A in byte order, rows from the top down.
struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;

    std::int32_t GetStride() const { return width * 4; }
};

struct PixelRGBA {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const PixelRGBA&) const = default;
};

// The largest image the decoder accepts: a side of 16384 pixels and 64 Mi pixels in all.
inline constexpr std::int32_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;

// True for a positive size within the limits above.
bool IsWithinImageLimits(std::int32_t width, std::int32_t height);

// True for names ending in .png, .bmp or .jpg, in any case.
bool HasImageExtension(const std::string& fileName);

// Decodes a PNG, BMP or JPG held in memory, known by its signature; false for any
// other format, for anything it cannot decode and for pictures beyond the limits above.
bool DecodeImage(const std::uint8_t* data, std::size_t size, Image& image);

// Reads and decodes an image file whose name passes HasImageExtension.
bool LoadImageFile(const std::string& fileName, Image& image);

// Reads a whole file, at most maxBytes of it; false when it cannot be opened.
bool ReadFileBytes(const std::string& fileName, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// The whole image resized to width x height with a filtered, alpha-weighted resize.
Image ScaleImage(const Image& source, std::int32_t width, std::int32_t height);

// The pixel at (x, y) of RGBA rows at the given stride; zero outside the image. Inline:
// converting an image reads every pixel through it.
inline PixelRGBA ReadPixelRGBA(const std::uint8_t* data, std::int32_t width, std::int32_t height,
                               std::int32_t stride, std::int32_t x, std::int32_t y)
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {};
    }
    const std::uint8_t* pixel = data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// The colour a fully transparent pixel gets: the mean colour of its visible neighbours
// (alpha not 0) with alpha 0, or the pixel itself when no neighbour is visible.
PixelRGBA FixTransparentPixel(const std::uint8_t* data, std::int32_t width, std::int32_t height,
                              std::int32_t stride, std::int32_t x, std::int32_t y);

} // namespace Renderer
