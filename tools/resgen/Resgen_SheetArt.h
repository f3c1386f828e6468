#pragma once

#include "tools/resgen/Resgen_Typeface.h"

#include <cairo.h>

#include <string_view>
#include <vector>

namespace Resgen {

// How one sprite sheet is drawn: the painter draws one frame into a cell of the
// sheet's frame size (origin at the cell's top-left corner, y downwards).
struct SheetArt {
    std::string_view name;
    void (*paint)(cairo_t* cr, int frame, const Typefaces& faces);
};

// The menus, logos and screens around the game.
std::vector<SheetArt> FrontEndArt();
// The playing field and its HUD.
std::vector<SheetArt> PlayfieldArt();

// The night sky behind every screen, opaque, of the given size.
void PaintNightSky(cairo_t* cr, double width, double height);

// 0 at frame 0, rising smoothly to 1 and back once per period of frames.
double Pulse(int frame, int period);
// Smooth 0..1 ramp of t clamped to [0, 1].
double SmoothStep(double t);

} // namespace Resgen
