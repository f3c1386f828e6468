#pragma once

#include "tools/resgen/Resgen_Typeface.h"

#include <cairo.h>

#include <string>

namespace Resgen {

struct Rgb {
    double r;
    double g;
    double b;
};

// One palette for every picture: a deep blue-violet night, cyan for the dot form,
// magenta for the circle form, gold for score, fever and highlights, white text.
namespace Palette {
inline constexpr Rgb kNightDeep{0.027, 0.020, 0.098};
inline constexpr Rgb kNight{0.090, 0.063, 0.255};
inline constexpr Rgb kViolet{0.420, 0.260, 0.900};
inline constexpr Rgb kCyan{0.240, 0.900, 1.000};
inline constexpr Rgb kMagenta{1.000, 0.290, 0.840};
inline constexpr Rgb kGold{1.000, 0.800, 0.280};
inline constexpr Rgb kWhite{1.000, 1.000, 1.000};
inline constexpr Rgb kSteel{0.620, 0.640, 0.780};
} // namespace Palette

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb colour, double amount);  // towards white
void SetColor(cairo_t* cr, Rgb colour, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double offset, Rgb colour, double alpha = 1.0);

// A soft radial light: the colour at alpha in the centre, fading to nothing at the radius.
void Glow(cairo_t* cr, double x, double y, double radius, Rgb colour, double alpha);
// A filled disc lit from the upper left, with a thin bright rim.
void ShadedDisc(cairo_t* cr, double x, double y, double radius, Rgb colour, double alpha = 1.0);
// A ring between two radii, lit like the disc; the centre stays transparent.
void ShadedRing(cairo_t* cr, double x, double y, double outer, double inner, Rgb colour, double alpha = 1.0);
// Fills the current path, keeping it, with a vertical gradient from the top colour
// at y = top to the bottom colour at y = bottom.
void FillVertical(cairo_t* cr, double top, double bottom, Rgb topColour, Rgb bottomColour, double alpha = 1.0);
// Adds a rounded rectangle to the path.
void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);
// Strokes the current path again and again with narrowing lines, which reads as a
// soft glow of that width around it; the path is kept.
void StrokeGlow(cairo_t* cr, Rgb colour, double alpha, double width);

// How a caption is drawn: a vertical gradient fill, a glow and an outline.
struct TextStyle {
    Rgb top = Palette::kWhite;
    Rgb bottom = Palette::kWhite;
    Rgb glow = Palette::kCyan;
    double glowAlpha = 0.5;
    double glowWidth = 8.0;
    Rgb outline = Palette::kNightDeep;
    double outlineWidth = 0.0;
};

// The largest size, at most maxPixels, at which the text's ink fits the box.
double FitText(cairo_t* cr, const Typeface& face, const std::string& text, double maxWidth, double maxHeight,
    double maxPixels);
// Draws a caption whose ink box is centred on (x, y).
void DrawText(cairo_t* cr, const Typeface& face, const std::string& text, double pixels, double x, double y,
    const TextStyle& style);

} // namespace Resgen
