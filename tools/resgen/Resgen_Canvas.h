#pragma once

#include "game/levels/RVN_SpriteSheets.h"
#include "tools/resgen/Resgen_Output.h"

#include <cairo.h>

#include <functional>

namespace Resgen {

// A transparent RGBA picture drawn with Cairo. Coordinates are pixels with the
// origin at the top-left corner and y downwards, as Cairo has them.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() const { return context_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Top row first, four bytes per pixel, colour not multiplied by alpha.
    Bytes StraightRgba() const;
    // The picture as a PNG file: 8-bit RGBA, straight alpha.
    Bytes EncodePng() const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* context_;
};

// A PNG file of 8-bit RGBA pixels (top row first, straight alpha).
Bytes EncodePng(int width, int height, const Bytes& rgba);

// Draws each frame of a sheet into its cell. The callback draws frame k in a space
// of frameWidth x frameHeight pixels with its origin at the cell's top-left corner,
// clipped to the cell; the cell of frame k lies in column k mod columns and row
// k div columns, rows counted from the bottom of the picture.
using FramePainter = std::function<void(cairo_t*, int frame)>;
void PaintFrames(Canvas& canvas, const SpriteSheet& sheet, const FramePainter& paint);

} // namespace Resgen
