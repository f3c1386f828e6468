#pragma once

#include "renderer/Renderer_Image.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

// An image of width x height filled row by row (top row first) from the generator.
template <class Generator>
Renderer::Image MakeImage(std::int32_t width, std::int32_t height, Generator pixelAt)
{
    Renderer::Image image;
    image.width = width;
    image.height = height;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const Renderer::PixelRGBA pixel = pixelAt(x, y);
            image.pixels.insert(image.pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
        }
    }
    return image;
}

std::vector<std::uint8_t> EncodePng(const Renderer::Image& image);
std::vector<std::uint8_t> EncodeBmp(const Renderer::Image& image);
std::vector<std::uint8_t> EncodeJpg(const Renderer::Image& image);

// A folder of its own under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The path of a file in the folder, written with the bytes.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace TestSupport
