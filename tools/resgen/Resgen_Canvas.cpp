/*
 * Turns Cairo's premultiplied ARGB surface into straight-alpha RGBA and PNG bytes, and lays
 * sprite-sheet frames out on a canvas. Canvas makes its surface and context in the constructor and
 * destroys both in the destructor. EncodePng runs StraightRgba and hands the result to the free
 * EncodePng, which collects stb's output in a byte vector through AppendBytes.
 */
#include "tools/resgen/Resgen_Canvas.h"

#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>

namespace Resgen {
namespace {

void AppendBytes(void* sink, void* data, int size)
{
    auto* bytes = static_cast<Bytes*>(sink);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

std::uint8_t Unmultiply(std::uint32_t channel, std::uint32_t alpha)
{
    // Rounds to nearest; callers skip alpha 0. Example: channel 64 at alpha 128 gives (16320 + 64)
    // / 128 = 128.
    return static_cast<std::uint8_t>((channel * 255u + alpha / 2u) / alpha);
}

} // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context_(cairo_create(surface_))
{
    // cairo_create on a failed surface yields a context in error, so this one check covers both.
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a Cairo surface");
    }
    cairo_set_antialias(context_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    cairo_destroy(context_);
    cairo_surface_destroy(surface_);
}

Bytes Canvas::StraightRgba() const
{
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Rows may be padded, so each row is found by stride, not by width times 4.
    const int stride = cairo_image_surface_get_stride(surface_);
    Bytes rgba(static_cast<std::size_t>(width_) * height_ * 4);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < height_; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width_; ++x, out += 4) {
            // Cairo keeps native-endian 32-bit ARGB with the colour multiplied by alpha.
            std::uint32_t pixel;
            // Read as one native-endian word, alpha is always the top byte whatever the host.
            std::memcpy(&pixel, row + 4 * x, 4);
            const std::uint32_t alpha = pixel >> 24;
            out[3] = static_cast<std::uint8_t>(alpha);
            if (alpha == 0) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            out[0] = Unmultiply((pixel >> 16) & 0xFF, alpha);
            out[1] = Unmultiply((pixel >> 8) & 0xFF, alpha);
            out[2] = Unmultiply(pixel & 0xFF, alpha);
        }
    }
    return rgba;
}

Bytes Canvas::EncodePng() const
{
    return Resgen::EncodePng(width_, height_, StraightRgba());
}

Bytes EncodePng(int width, int height, const Bytes& rgba)
{
    Bytes png;
    // stb's level is a global, so this also sets it for any later PNG written in the process.
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4)) {
        throw std::runtime_error("cannot encode a PNG picture");
    }
    return png;
}

void PaintFrames(Canvas& canvas, const SpriteSheet& sheet, const FramePainter& paint)
{
    cairo_t* cr = canvas.Context();
    for (int frame = 0; frame < sheet.frames; ++frame) {
        const int column = frame % sheet.columns;
        const int rowFromBottom = frame / sheet.columns;
        // Rows count from the bottom: with 3 rows and 4 columns, frame 5 is column 1 and lands at
        // top = frameHeight.
        const int top = (sheet.rows - 1 - rowFromBottom) * sheet.frameHeight;
        cairo_save(cr);
        cairo_translate(cr, column * sheet.frameWidth, top);
        cairo_rectangle(cr, 0, 0, sheet.frameWidth, sheet.frameHeight);
        cairo_clip(cr);
        cairo_new_path(cr);
        paint(cr, frame);
        cairo_restore(cr);
    }
}

} // namespace Resgen
