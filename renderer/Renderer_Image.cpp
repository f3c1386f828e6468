/*
 * Turns PNG, BMP and JPEG files into 4-channel RGBA images and scales them. LoadImageFile checks
 * the extension and reads at most 256 MiB. It then passes the bytes to DecodeImage, which checks
 * the first bytes and the size limits before stb_image decodes. FixTransparentPixel gives a fully
 * transparent pixel the mean colour of its visible neighbours.
 */
#include "renderer/Renderer_Image.h"

#include "pal/PAL_Path.h"
#include "pal/PAL_PngChunks.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>

namespace Renderer {

namespace {

// Image files larger than this are not read.
constexpr std::size_t kMaxImageFileBytes = std::size_t{256} << 20;

std::string ToUpper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size check comes first, so text.size() − suffix.size() cannot wrap around.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsWith(const std::uint8_t* data, std::size_t size, std::initializer_list<std::uint8_t> signature)
{
    // Checking the size first keeps std::equal from reading past the data.
    return size >= signature.size() && std::equal(signature.begin(), signature.end(), data);
}

// stb_image reads many more formats (PNM, TGA, GIF, PSD, HDR, PIC); only the three
// the engine takes reach it, known by their first bytes whatever the file is named.
// A PNG must also hold every chunk it announces (see PAL::PngChunksFit).
bool IsAcceptedImage(const std::uint8_t* data, std::size_t size)
{
    return PAL::PngChunksFit(data, size) || StartsWith(data, size, {'B', 'M'}) ||
           StartsWith(data, size, {0xFF, 0xD8, 0xFF});
}

} // namespace

bool IsWithinImageLimits(std::int32_t width, std::int32_t height)
{
    // The product is taken in 64 bits: 46341 × 46341 already overflows a 32-bit int.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           std::int64_t{width} * height <= kMaxImagePixels;
}

bool HasImageExtension(const std::string& fileName)
{
    const std::string upper = ToUpper(fileName);
    // Upper-casing makes the match case-blind: "photo.Png" passes, "photo.jpeg" does not.
    return EndsWith(upper, ".PNG") || EndsWith(upper, ".BMP") || EndsWith(upper, ".JPG");
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, Image& image)
{
    // stb_image takes an int length, so larger buffers are refused rather than truncated.
    if (data == nullptr || size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !IsAcceptedImage(data, size)) {
        return false;
    }
    const int length = static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    // Only the header is read here, so an oversized image is refused before any pixels are
    // decoded.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0 ||
        !IsWithinImageLimits(width, height)) {
        return false;
    }
    // Asking for 4 channels gives RGBA output whatever the file holds; channels still reports the
    // file's own count.
    stbi_uc* decoded = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (decoded == nullptr) {
        return false;
    }
    image.width = width;
    image.height = height;
    // Four bytes per pixel: a 3 × 2 image copies 24 bytes.
    image.pixels.assign(decoded, decoded + std::size_t{4} * static_cast<std::size_t>(width) * height);
    stbi_image_free(decoded);
    return true;
}

bool ReadFileBytes(const std::string& fileName, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    std::ifstream file(PAL::ToNativePath(fileName.c_str()), std::ios::binary);
    if (!file) {
        return false;
    }
    // An empty file gives true and no bytes; a file longer than maxBytes is cut at maxBytes and
    // still gives true.
    bytes.clear();
    // Read into one allocation when the file tells its size, rather than one more per doubling.
    std::error_code sizeUnknown;
    const std::uintmax_t size = std::filesystem::file_size(PAL::ToNativePath(fileName.c_str()), sizeUnknown);
    if (!sizeUnknown) {
        bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes)));
    }
    std::array<char, 65536> chunk{};
    while (bytes.size() < maxBytes && file) {
        // The last read may be short; gcount() gives the bytes actually read.
        file.read(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), maxBytes - bytes.size())));
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + file.gcount());
    }
    return true;
}

bool LoadImageFile(const std::string& fileName, Image& image)
{
    std::vector<std::uint8_t> bytes;
    return HasImageExtension(fileName) && ReadFileBytes(fileName, kMaxImageFileBytes, bytes) &&
           DecodeImage(bytes.data(), bytes.size(), image);
}

Image ScaleImage(const Image& source, std::int32_t width, std::int32_t height)
{
    Image scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Four channels, with alpha as channel 3, clamped at the edges.
    stbir_resize_uint8_generic(source.pixels.data(), source.width, source.height, source.GetStride(),
                               scaled.pixels.data(), width, height, scaled.GetStride(), 4, 3, 0, STBIR_EDGE_CLAMP,
                               STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR, nullptr);
    return scaled;
}

PixelRGBA FixTransparentPixel(const std::uint8_t* data, std::int32_t width, std::int32_t height,
                              std::int32_t stride, std::int32_t x, std::int32_t y)
{
    // The eight neighbours, clockwise from the upper left; y grows downward.
    static constexpr std::array<std::array<int, 2>, 8> kNeighbours{
        {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
    int count = 0;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    for (const auto& [dx, dy] : kNeighbours) {
        const PixelRGBA neighbour = ReadPixelRGBA(data, width, height, stride, x + dx, y + dy);
        // Only neighbours with non-zero alpha count towards the mean.
        if (neighbour.a != 0) {
            ++count;
            red += neighbour.r;
            green += neighbour.g;
            blue += neighbour.b;
        }
    }
    // With no visible neighbour, the pixel comes back unchanged.
    if (count == 0) {
        return ReadPixelRGBA(data, width, height, stride, x, y);
    }
    // The division truncates: red values 200 and 101 give 301 / 2 = 150.
    const auto mean = [count](float sum) { return static_cast<std::uint8_t>(sum / static_cast<float>(count)); };
    // Alpha stays 0, so the pixel remains invisible, but its colour now matches its neighbours.
    return {mean(red), mean(green), mean(blue), 0};
}

} // namespace Renderer
