#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "renderer/Renderer_Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Renderer {

// A 32-bit RGBA image in memory with its rows stored bottom first, as OpenGL reads them.
class Surface : public Core::Object {
public:
    // width x height pixels of 0.
    Surface(std::int32_t width, std::int32_t height, std::int32_t format = 0);
    // The decoded image file; else the raw surface file of that name; else the test pattern.
    explicit Surface(const std::string& fileName);

    std::int32_t GetFormat() const { return format_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    std::int32_t GetPitch() const { return pitch_; }
    std::int32_t GetDepth() const { return 0; }
    std::uint8_t* GetPixels() { return pixels_.data(); }
    const std::uint8_t* GetPixels() const { return pixels_.data(); }

    // 256 x 256 opaque grey: the pixel in row i, column j is i XOR j in r, g and b.
    void MakeTestPattern();
    // Decodes a .png, .bmp or .jpg file into the surface; false when it cannot.
    bool LoadImageFile(const std::string& fileName);
    // Fills the surface from a decoded image, fixing the colour of fully transparent pixels.
    void FromImage(const Image& image);
    // The engine's raw surface file held in memory: four int32 (format, width, height,
    // pitch), then the pixels bottom row first. A short file leaves the missing pixels
    // 0. False, and the surface unchanged, for a header shorter than 16 bytes or a
    // size outside the image limits.
    bool LoadRawBytes(const std::uint8_t* bytes, std::size_t size);

private:
    void Resize(std::int32_t width, std::int32_t height);
    // Reads the raw surface file of that name (see LoadRawBytes).
    bool LoadRawFile(const std::string& fileName);

    std::int32_t format_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// A new surface (format 0) holding the image, rows turned bottom first.
Core::SmartPointer<Surface> SurfaceFromImage(const Image& image);

} // namespace Renderer
