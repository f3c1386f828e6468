/*
 * Loads surfaces from image files or the engine's raw format, and falls back to a test pattern.
 * The file-name constructor tries LoadImageFile, then LoadRawFile, then MakeTestPattern. Each
 * filler calls Resize first, which sets the size and pitch and zeroes the buffer, and then writes
 * the pixels bottom row first.
 */
#include "renderer/Renderer_Surface.h"

#include "core/Core_ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace Renderer {

namespace {

constexpr std::size_t kRawHeaderBytes = 16;
constexpr std::int32_t kTestPatternSize = 256;

// A little-endian int32 of the raw header.
std::int32_t ReadInt32(std::span<const std::uint8_t> header, std::size_t offset)
{
    // Reads the four bytes as unsigned and reinterprets them, so a width of 0xFFFFFFFF reads as -1
    // and fails the limit check.
    return static_cast<std::int32_t>(Core::ReadLittleEndian<std::uint32_t>(header, offset));
}

} // namespace

Surface::Surface(std::int32_t width, std::int32_t height, std::int32_t format) : format_(format)
{
    Resize(width, height);
}

Surface::Surface(const std::string& fileName)
{
    if (LoadImageFile(fileName)) {
        return;
    }
    // An empty name skips the raw read and goes straight to the pattern.
    if (fileName.empty() || !LoadRawFile(fileName)) {
        MakeTestPattern();
    }
}

void Surface::Resize(std::int32_t width, std::int32_t height)
{
    width_ = width;
    height_ = height;
    // Four bytes per pixel with no row padding: width 3 gives pitch 12.
    pitch_ = width * 4;
    // assign zeroes every byte, including any that a short raw file never reaches.
    pixels_.assign(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height), 0);
}

void Surface::MakeTestPattern()
{
    format_ = 0;
    Resize(kTestPatternSize, kTestPatternSize);
    std::uint8_t* pixel = pixels_.data();
    for (std::int32_t row = 0; row < kTestPatternSize; ++row) {
        for (std::int32_t column = 0; column < kTestPatternSize; ++column) {
            // Both values are below 256, so the XOR fits a byte: row 3, column 5 gives 6.
            const auto grey = static_cast<std::uint8_t>(row ^ column);
            *pixel++ = grey;
            *pixel++ = grey;
            *pixel++ = grey;
            *pixel++ = 255;
        }
    }
}

bool Surface::LoadImageFile(const std::string& fileName)
{
    Image image;
    if (!Renderer::LoadImageFile(fileName, image)) {
        return false;
    }
    FromImage(image);
    return true;
}

void Surface::FromImage(const Image& image)
{
    format_ = 0;
    Resize(image.width, image.height);
    const std::uint8_t* source = image.pixels.data();
    const std::int32_t stride = image.GetStride();
    std::uint8_t* target = pixels_.data();
    // Walks the source rows from the last one up, so the image's top row ends up as the surface's
    // last row.
    for (std::int32_t y = image.height - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            PixelRGBA pixel = ReadPixelRGBA(source, image.width, image.height, stride, x, y);
            if (pixel.a == 0) {
                // The neighbours are read from the source image, not from the target, so one fixed
                // pixel never feeds the fix of the next.
                pixel = FixTransparentPixel(source, image.width, image.height, stride, x, y);
            }
            *target++ = pixel.r;
            *target++ = pixel.g;
            *target++ = pixel.b;
            *target++ = pixel.a;
        }
    }
}

bool Surface::LoadRawFile(const std::string& fileName)
{
    // The most a valid header can need is 16 header bytes plus 4 bytes for each of 64 Mi pixels;
    // ReadFileBytes reads no further.
    const std::size_t maxBytes = kRawHeaderBytes + static_cast<std::size_t>(kMaxImagePixels) * 4;
    std::vector<std::uint8_t> bytes;
    return ReadFileBytes(fileName, maxBytes, bytes) && LoadRawBytes(bytes.data(), bytes.size());
}

bool Surface::LoadRawBytes(const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size < kRawHeaderBytes) {
        return false;
    }
    const std::span<const std::uint8_t> header(bytes, kRawHeaderBytes);
    const std::int32_t width = ReadInt32(header, 4);
    const std::int32_t height = ReadInt32(header, 8);
    // Checked before format_ or Resize change anything, so a rejected file leaves the surface as
    // it was.
    if (!IsWithinImageLimits(width, height)) {
        return false;
    }
    // The pitch at offset 12 is not read; Resize recomputes it from the width.
    format_ = ReadInt32(header, 0);
    Resize(width, height);
    // Copies as much as both sides hold: a short file leaves the rest 0, and extra bytes are
    // ignored.
    const std::size_t available = std::min(pixels_.size(), size - kRawHeaderBytes);
    std::memcpy(pixels_.data(), bytes + kRawHeaderBytes, available);
    return true;
}

Core::SmartPointer<Surface> SurfaceFromImage(const Image& image)
{
    // Starts at 0 x 0; FromImage then sets format 0 and the image's size.
    Core::SmartPointer<Surface> surface(new (__FILE__, __LINE__) Surface(0, 0));
    surface->FromImage(image);
    return surface;
}

} // namespace Renderer
