/*
 * Provides the colour arithmetic and cairo helpers shared by the picture generators: discs, rings,
 * glows, gradients, rounded rectangles and size-fitted centred captions. Most helpers create a
 * pattern, fill or stroke with it and destroy it, which leaves the context's source changed.
 * ShadedRing, StrokeGlow and DrawText wrap their work in save and restore. DrawText clears the
 * path it builds.
 */
#include "tools/resgen/Resgen_Paint.h"

#include <algorithm>
#include <cmath>

namespace Resgen {

Rgb Mix(Rgb a, Rgb b, double t)
{
    // Linear per channel with no clamping: t 0 gives a, t 1 gives b, and t 0.5 gives their
    // average.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(Rgb colour, double amount)
{
    return Mix(colour, Palette::kWhite, amount);
}

void SetColor(cairo_t* cr, Rgb colour, double alpha)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, Rgb colour, double alpha)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, colour.r, colour.g, colour.b, alpha);
}

void Glow(cairo_t* cr, double x, double y, double radius, Rgb colour, double alpha)
{
    cairo_pattern_t* light = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    // Falls off like a soft light rather than a cone: most of it near the centre.
    AddStop(light, 0.0, colour, alpha);
    AddStop(light, 0.25, colour, alpha * 0.55);
    AddStop(light, 0.55, colour, alpha * 0.18);
    AddStop(light, 1.0, colour, 0.0);
    cairo_set_source(cr, light);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

void ShadedDisc(cairo_t* cr, double x, double y, double radius, Rgb colour, double alpha)
{
    ShadedRing(cr, x, y, radius, 0.0, colour, alpha);
}

void ShadedRing(cairo_t* cr, double x, double y, double outer, double inner, Rgb colour, double alpha)
{
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, outer, 0, 2 * M_PI);
    // The hole is drawn as a negative arc, so it winds against the outer circle and cairo's
    // default winding rule leaves it unfilled.
    if (inner > 0) {
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, x, y, inner, 2 * M_PI, 0);
    }
    cairo_pattern_t* body =
        cairo_pattern_create_radial(x - outer * 0.35, y - outer * 0.4, outer * 0.05, x, y, outer);
    AddStop(body, 0.0, Lighter(colour, 0.75), alpha);
    AddStop(body, 0.45, Lighter(colour, 0.15), alpha);
    AddStop(body, 1.0, Mix(colour, Palette::kNight, 0.25), alpha);
    cairo_set_source(cr, body);
    // The path is kept so the rim is stroked along the same outline. The rim width is at least
    // 0.6: outer 5 gives 0.6 rather than 0.4.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, std::max(0.6, outer * 0.08));
    SetColor(cr, Lighter(colour, 0.6), alpha * 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void FillVertical(cairo_t* cr, double top, double bottom, Rgb topColour, Rgb bottomColour, double alpha)
{
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(fill, 0, topColour, alpha);
    AddStop(fill, 1, bottomColour, alpha);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    // The radius is clamped so corners never overlap: a box 36 high asking for radius 30 gets 18.
    radius = std::min({radius, width / 2, height / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void StrokeGlow(cairo_t* cr, Rgb colour, double alpha, double width)
{
    constexpr int kPasses = 8;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = kPasses; pass >= 1; --pass) {
        // The widest pass comes first. With width 3 the passes run 6, 5.25 … 0.75, each at
        // alpha/8, so the alpha piles up near the line.
        cairo_set_line_width(cr, 2.0 * width * pass / kPasses);
        SetColor(cr, colour, alpha / kPasses);
        cairo_stroke_preserve(cr);
    }
    cairo_restore(cr);
}

namespace {

cairo_text_extents_t InkOf(cairo_t* cr, const Typeface& face, const std::string& text, double pixels)
{
    face.Select(cr, pixels);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents;
}

} // namespace

double FitText(cairo_t* cr, const Typeface& face, const std::string& text, double maxWidth, double maxHeight,
    double maxPixels)
{
    // Ink is measured once at 100 px and scaled linearly. Ink 400 by 80 in a 112 by 22 box gives
    // min(0.28, 0.275), which is 27.5 px, then capped at maxPixels.
    const cairo_text_extents_t ink = InkOf(cr, face, text, 100.0);
    const double scale = std::min(maxWidth / ink.width, maxHeight / ink.height);
    return std::min(maxPixels, 100.0 * scale);
}

void DrawText(cairo_t* cr, const Typeface& face, const std::string& text, double pixels, double x, double y,
    const TextStyle& style)
{
    const cairo_text_extents_t ink = InkOf(cr, face, text, pixels);
    // Subtracting the bearings converts the ink box to the pen origin, so the ink box is centred
    // rather than the advance.
    const double left = x - ink.width / 2 - ink.x_bearing;
    const double baseline = y - ink.height / 2 - ink.y_bearing;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    if (style.glowAlpha > 0) {
        StrokeGlow(cr, style.glow, style.glowAlpha, style.glowWidth);
    }
    if (style.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 2 * style.outlineWidth);
        SetColor(cr, style.outline, 0.9);
        cairo_stroke_preserve(cr);
    }
    const double top = baseline + ink.y_bearing;
    FillVertical(cr, top, top + ink.height, style.top, style.bottom);
    // The path is not part of the saved state, so it is cleared here to keep it out of the
    // caller's next fill.
    cairo_new_path(cr);
    cairo_restore(cr);
}

} // namespace Resgen
