/*
 * Paints the playfield and HUD pictures, each a function from frame number to cairo drawing at
 * fixed pixel positions, and PlayfieldArt lists them by sheet name. Animated painters map frame
 * ranges to looping or morphing phases. The avatar and the bullets share PaintForm, which blends
 * the cyan dot into the magenta ring by a hole amount. The emitter is a single Turret drawing
 * driven by scale, angle, flash and fade.
 */
#include "tools/resgen/Resgen_Paint.h"
#include "tools/resgen/Resgen_SheetArt.h"

#include <algorithm>
#include <cmath>

namespace Resgen {
namespace {

using namespace Palette;

// A light that starts at the inner radius (nothing inside it) and fades out by the
// outer one: the glow around a ring that keeps the ring's centre clear.
void Halo(cairo_t* cr, double x, double y, double inner, double outer, Rgb colour, double alpha)
{
    cairo_pattern_t* light = cairo_pattern_create_radial(x, y, inner, x, y, outer);
    AddStop(light, 0, colour, alpha);
    AddStop(light, 0.5, colour, alpha * 0.3);
    AddStop(light, 1, colour, 0);
    // Offset 0 lies on the inner circle. Without EXTEND_NONE, cairo's default padding for radial
    // gradients would fill the inside with the first stop.
    cairo_pattern_set_extend(light, CAIRO_EXTEND_NONE);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, outer, 0, 2 * M_PI);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

// A small bright glint on a body, circling with the phase (0..1).
void Glint(cairo_t* cr, double x, double y, double orbit, double phase, double size)
{
    // Phase 0 and phase 1 both put the glint at the upper left (y points down), so looping frames
    // join up.
    const double angle = -M_PI * 0.75 + 2 * M_PI * phase;
    Glow(cr, x + orbit * std::cos(angle), y + orbit * std::sin(angle), size, kWhite, 0.7);
}

// One of the avatar's or a bullet's forms: hole 0 is the filled dot (cyan),
// hole 1 the ring (magenta) with a transparent centre; in between it morphs.
void PaintForm(cairo_t* cr, double x, double y, double radius, double ringInner, double hole, double phase, double halo)
{
    const Rgb colour = Mix(kCyan, kMagenta, hole);
    // For the avatar, hole 0.5 gives an inner radius of 4.25 and a colour half-way from cyan to
    // magenta.
    const double inner = ringInner * hole;
    // The halo starts 1 px inside the hole's edge, or at the centre when there is no hole, and
    // pulses between alpha 0.15 and 0.55.
    Halo(cr, x, y, std::max(0.0, inner - 1), radius + halo, colour, 0.35 + 0.2 * std::sin(2 * M_PI * phase));
    ShadedRing(cr, x, y, radius, inner, colour);
    // The glint orbits in the middle of the ring's body and shrinks with its thickness. The avatar
    // dot gives 13 × 0.35 = 4.55, and the full ring gives 4.5 × 0.35 = 1.575.
    Glint(cr, x, y, (radius + inner) / 2, phase, std::max(1.2, (radius - inner) * 0.35));
}

// ---- The avatar --------------------------------------------------------------------

// Frames 0-11 dot (looping), 12-19 dot to circle, 20-31 circle (looping), 32-40
// circle to dot, then back to 0.
void PaintMorphingOne(cairo_t* cr, int frame, const Typefaces&)
{
    double hole;
    double phase;
    if (frame < 12) {
        hole = 0;
        phase = frame / 12.0;
    } else if (frame < 20) {
        // The input runs from 1/9 at frame 12 to 8/9 at frame 19, which leaves the exact dot and
        // ring to the looping frames on either side.
        hole = SmoothStep((frame - 11) / 9.0);
        phase = 0;
    } else if (frame < 32) {
        hole = 1;
        phase = (frame - 20) / 12.0;
    } else {
        // The input runs from 0.1 at frame 32 to 0.9 at frame 40, stopping short of the dot that
        // frame 0 shows.
        hole = 1 - SmoothStep((frame - 31) / 10.0);
        phase = 0;
    }
    // The collision circle: radius 13 around the point 1 px left of and above the cell centre.
    PaintForm(cr, 15, 15, 13, 8.5, hole, phase, 1.0);
}

// ---- Bullets -----------------------------------------------------------------------

// Frames 0-5 dot bullet (6 repeats 0), 7-12 ring bullet (13 repeats 7).
void PaintDot(cairo_t* cr, int frame, const Typefaces&)
{
    const bool ring = frame >= 7;
    const int step = ring ? frame - 7 : frame;
    // Frames 6 and 13 have step 6, and 6 % 6 is 0, so they come out exactly as frames 0 and 7.
    PaintForm(cr, 8, 8, 6, 3.4, ring ? 1.0 : 0.0, (step % 6) / 6.0, 1.0);
}

// A four-pointed sparkle.
void Sparkle(cairo_t* cr, double x, double y, double size, double alpha)
{
    Glow(cr, x, y, size * 1.6, kGold, alpha * 0.5);
    cairo_new_path(cr);
    // The eight corners alternate between the full reach and 0.22 of it, which gives four long
    // points on the axes. The first line_to starts the freshly cleared path.
    for (int point = 0; point < 8; ++point) {
        const double angle = point * M_PI / 4;
        const double reach = point % 2 == 0 ? size : size * 0.22;
        cairo_line_to(cr, x + reach * std::cos(angle), y + reach * std::sin(angle));
    }
    cairo_close_path(cr);
    SetColor(cr, Lighter(kGold, 0.6), alpha);
    cairo_fill(cr);
}

// Frames 0-4 a flash, 5-9 a burst, 10-19 sparkles that loop (20 repeats 10).
void PaintCollectEffect(cairo_t* cr, int frame, const Typefaces&)
{
    const double cx = 32, cy = 32;
    if (frame < 5) {
        // The value runs from 0.2 to 1, so frame 0 already shows a flash: the gold glow grows from
        // 13.6 to 28 and the white one from 7.6 to 14.
        const double t = (frame + 1) / 5.0;
        Glow(cr, cx, cy, 10 + 18 * t, kGold, 0.9);
        Glow(cr, cx, cy, 6 + 8 * t, kWhite, 1.0);
        return;
    }
    if (frame < 10) {
        // Here t runs from 0.2 at frame 5 to 1 at frame 9. The ring grows from radius 16.8 to 28
        // while its line thins from 2.5 to 0.5.
        const double t = (frame - 4) / 5.0;
        const double radius = 14 + 14 * t;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        StrokeGlow(cr, kGold, 0.6 * (1 - t * 0.6), 3);
        cairo_set_line_width(cr, 2.5 * (1 - t) + 0.5);
        SetColor(cr, Lighter(kGold, 0.5), 1 - t * 0.5);
        cairo_stroke(cr);
        // The rays sit half-way between the axes and end 2 px inside the ring, so they move out
        // with it. The previous stroke has already cleared the path.
        for (int ray = 0; ray < 8; ++ray) {
            const double angle = ray * M_PI / 4 + M_PI / 8;
            cairo_move_to(cr, cx + (radius - 8) * std::cos(angle), cy + (radius - 8) * std::sin(angle));
            cairo_line_to(cr, cx + (radius - 2) * std::cos(angle), cy + (radius - 2) * std::sin(angle));
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2);
        SetColor(cr, kWhite, 0.9 * (1 - t));
        cairo_stroke(cr);
        // At t 1 the white centre has radius 4 and alpha 0, so the burst ends dark before the
        // sparkles begin.
        Glow(cr, cx, cy, 14 * (1 - t) + 4, kWhite, 0.6 * (1 - t));
        return;
    }
    // Six sparkles turn by a sixth of a circle over the ten looping frames.
    const double phase = ((frame - 10) % 10) / 10.0;
    for (int i = 0; i < 6; ++i) {
        // Each sparkle moves 60° into its neighbour's place over the loop, so frame 20 (phase 0)
        // matches frame 10.
        const double angle = (i + phase) * M_PI / 3;
        // The i/3 offset makes opposite sparkles (i and i+3) twinkle together. Size runs from 4 to
        // 7 and alpha from 0.5 to 1.
        const double twinkle = 0.5 + 0.5 * std::cos(2 * M_PI * (phase + i / 3.0));
        Sparkle(cr, cx + 20 * std::cos(angle), cy + 20 * std::sin(angle), 4 + 3 * twinkle, 0.5 + 0.5 * twinkle);
    }
    Glow(cr, cx, cy, 12, kGold, 0.25);
}

// ---- Emitters ----------------------------------------------------------------------

// The turret: a violet ring with three magenta prongs around a golden core,
// turned by the angle; flash brightens it, alpha fades it.
void Turret(cairo_t* cr, double scale, double angle, double flash, double alpha)
{
    cairo_save(cr);
    // The turret is drawn around its own origin, so every scale shrinks it about (16, 16).
    cairo_translate(cr, 16, 16);
    cairo_scale(cr, scale, scale);
    Glow(cr, 0, 0, 14, Mix(kViolet, kGold, flash), 0.55 * alpha);
    ShadedRing(cr, 0, 0, 9.5, 6.5, Mix(kViolet, kWhite, 0.3 * flash), alpha);
    cairo_rotate(cr, angle);
    for (int prong = 0; prong < 3; ++prong) {
        cairo_save(cr);
        // The prongs are 120° apart. Each is a kite reaching from 13.5 to 6 px above the centre,
        // notched inward to 7.5.
        cairo_rotate(cr, prong * 2 * M_PI / 3);
        cairo_move_to(cr, 0, -13.5);
        cairo_line_to(cr, 4.5, -6);
        cairo_line_to(cr, 0, -7.5);
        cairo_line_to(cr, -4.5, -6);
        cairo_close_path(cr);
        FillVertical(cr, -13.5, -6, Lighter(kMagenta, 0.35 + 0.5 * flash), kMagenta, alpha);
        cairo_set_line_width(cr, 0.8);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, Lighter(kMagenta, 0.6), alpha);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    Glow(cr, 16, 16, 7 * scale, kGold, 0.6 * alpha);
    // The core is drawn after the restore, unrotated, with its radii scaled by hand so it still
    // follows the scale.
    ShadedDisc(cr, 16, 16, 4.5 * scale, Mix(kGold, kWhite, flash), alpha);
}

// Frames 0-18 appear, 19 leads into the spin, 20-28 spin (29 repeats 20), 30-34 collapse.
void PaintEmitter(cairo_t* cr, int frame, const Typefaces&)
{
    constexpr double kSpinStep = 2 * M_PI / 3 / 9;  // a third of a turn over nine frames
    if (frame < 20) {
        // Here t runs from 0.05 to 1. The flash fades from 0.95 toward 0, and alpha reaches 1 from
        // t 0.4 (frame 7) on.
        const double t = (frame + 1) / 20.0;
        const double grow = SmoothStep(t) * (1 + 0.12 * std::sin(M_PI * t));
        // The first term puts frame 19 one spin step before frame 20's angle of 0. The second term
        // is an extra twist, scaled by 1 − SmoothStep(t).
        const double angle = (frame - 20) * kSpinStep - 2.0 * (1 - SmoothStep(t));
        // The scale is kept at least 0.05, so cairo never gets a zero scale.
        Turret(cr, std::max(0.05, grow), angle, 1 - t, std::min(1.0, t * 2.5));
        return;
    }
    if (frame < 30) {
        const double beat = Pulse(frame - 20, 9);
        // Frame 29 reaches nine steps, a third of a turn. With three identical prongs this looks
        // like frame 20's angle of 0.
        Turret(cr, 1, (frame - 20) * kSpinStep, 0.25 * beat, 1);
        return;
    }
    // Here t runs from 1/6 at frame 30 to 5/6 at frame 34. The collapse starts from the spin's
    // final angle and keeps turning while the turret shrinks, flashes and fades.
    const double t = (frame - 29) / 6.0;
    Turret(cr, 1 - 0.85 * SmoothStep(t), 9 * kSpinStep + 2.5 * t, t, 1 - t);
}

void PaintMastermind(cairo_t* cr, int, const Typefaces&)
{
    Glow(cr, 32, 32, 30, kViolet, 0.6);
    ShadedRing(cr, 32, 32, 24, 15, kViolet);
    ShadedDisc(cr, 32, 32, 9, kGold);
    for (int node = 0; node < 6; ++node) {
        const double angle = node * M_PI / 3;
        // The nodes sit at radius 19.5, the middle of the ring between 15 and 24.
        ShadedDisc(cr, 32 + 19.5 * std::cos(angle), 32 + 19.5 * std::sin(angle), 2.5, kCyan);
    }
}

// ---- Fever -------------------------------------------------------------------------

void PaintSideSweeper(cairo_t* cr, int, const Typefaces&)
{
    // The gradient runs across the 10-px strip, from transparent magenta at both edges to opaque
    // light gold in the middle.
    cairo_pattern_t* across = cairo_pattern_create_linear(1, 0, 11, 0);
    AddStop(across, 0, kMagenta, 0);
    AddStop(across, 0.5, Lighter(kGold, 0.4), 1);
    AddStop(across, 1, kMagenta, 0);
    cairo_rectangle(cr, 1, 4, 10, 592);
    cairo_set_source(cr, across);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
    // Darker towards the ends so the gauge tapers instead of stopping.
    cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, 0, 600);
    AddStop(along, 0, kNightDeep, 0.9);
    AddStop(along, 0.12, kNightDeep, 0);
    AddStop(along, 0.88, kNightDeep, 0);
    AddStop(along, 1, kNightDeep, 0.9);
    // DEST_OUT keeps destination alpha times (1 − source alpha). The top and bottom 72 rows (12%
    // of 600) fade down to 10% at the very ends, and the middle is left untouched.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source(cr, along);
    cairo_paint(cr);
    cairo_pattern_destroy(along);
}

void PaintFeverSweeper(cairo_t* cr, int, const Typefaces&)
{
    // The brightest point is white at y 8. It fades through half-transparent magenta to
    // transparent gold at y 1 and y 15.
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 1, 0, 15);
    AddStop(across, 0, kGold, 0);
    AddStop(across, 0.35, kMagenta, 0.45);
    AddStop(across, 0.5, kWhite, 1);
    AddStop(across, 0.65, kMagenta, 0.45);
    AddStop(across, 1, kGold, 0);
    cairo_rectangle(cr, 0, 1, 800, 14);
    cairo_set_source(cr, across);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
    cairo_rectangle(cr, 0, 7, 800, 2);
    SetColor(cr, Lighter(kGold, 0.5), 0.9);
    cairo_fill(cr);
}

// ---- HUD ---------------------------------------------------------------------------

// A panel whose text starts 75 px from its left edge; the emblem sits before it.
void PaintPanel(cairo_t* cr, Rgb rim)
{
    RoundedRectangle(cr, 3, 3, 290, 36, 18);
    // The radius of 18 is half the height, so the ends are semicircles. The glow is drawn first
    // and the 0.85-alpha fill then mostly covers its inner half. Both keep the path for the rim
    // stroke.
    StrokeGlow(cr, rim, 0.35, 1.8);
    FillVertical(cr, 3, 39, Mix(kNight, kViolet, 0.35), kNightDeep, 0.85);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, rim, 0.9);
    cairo_stroke(cr);
    // The divider at x 66 separates the emblem from the text area.
    cairo_move_to(cr, 66, 9);
    cairo_line_to(cr, 66, 33);
    cairo_set_line_width(cr, 1);
    SetColor(cr, rim, 0.5);
    cairo_stroke(cr);
}

void PaintHighscoreBackground(cairo_t* cr, int, const Typefaces&)
{
    PaintPanel(cr, kGold);
    Glow(cr, 36, 21, 18, kGold, 0.4);
    cairo_new_path(cr);
    for (int point = 0; point < 10; ++point) {
        const double angle = -M_PI / 2 + point * M_PI / 5;
        const double reach = point % 2 == 0 ? 12 : 5;
        cairo_line_to(cr, 36 + reach * std::cos(angle), 22 + reach * std::sin(angle));
    }
    cairo_close_path(cr);
    SetColor(cr, Lighter(kGold, 0.3));
    cairo_fill(cr);
}

void PaintLifeBackground(cairo_t* cr, int, const Typefaces&)
{
    PaintPanel(cr, kCyan);
    Glow(cr, 28, 21, 12, kCyan, 0.5);
    ShadedDisc(cr, 28, 21, 7, kCyan);
    Halo(cr, 47, 21, 5, 13, kMagenta, 0.4);
    ShadedRing(cr, 47, 21, 8, 5, kMagenta);
}

void PaintCountdownWord(cairo_t* cr, const Typefaces& faces, const char* word, Rgb colour)
{
    // The word fits a 112 by 22 box, is at most 26 px tall and is centred at (64, 16).
    const double size = FitText(cr, faces.bold, word, 112, 22, 26);
    DrawText(cr, faces.bold, word, size, 64, 16,
        {.top = kWhite, .bottom = Lighter(colour, 0.3), .glow = colour, .glowAlpha = 0.6, .glowWidth = 4});
}

void PaintCountdownReady(cairo_t* cr, int, const Typefaces& faces)
{
    PaintCountdownWord(cr, faces, "READY", kGold);
}

void PaintCountdownGo(cairo_t* cr, int, const Typefaces& faces)
{
    PaintCountdownWord(cr, faces, "GO!", kCyan);
}

void PaintPauseOverlay(cairo_t* cr, int, const Typefaces&)
{
    // No alpha is given, so the gradient is opaque over the whole surface. Inside radius 50 the
    // pad extend holds the faint violet-tinted night, which darkens toward black by 520.
    cairo_pattern_t* shade = cairo_pattern_create_radial(400, 300, 50, 400, 300, 520);
    AddStop(shade, 0, Mix(kNightDeep, kViolet, 0.06));
    AddStop(shade, 1, Mix(kNightDeep, {0, 0, 0}, 0.6));
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
}

// A target that marks where to right-click while the game is paused.
void PaintPointer(cairo_t* cr, int, const Typefaces&)
{
    const double c = 64;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 50, 0, 2 * M_PI);
    StrokeGlow(cr, kGold, 0.45, 6);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Lighter(kGold, 0.3));
    cairo_stroke(cr);
    cairo_new_path(cr);
    for (int arc = 0; arc < 4; ++arc) {
        // Each arc spans 90° less 0.5 rad and starts 0.25 rad past its quarter. This leaves
        // 0.5-rad gaps centred on the axes, where the ticks cross.
        const double start = arc * M_PI / 2 + 0.25;
        // Starting a new sub-path stops cairo from drawing a line from one arc's end to the next
        // arc's start.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, 36, start, start + M_PI / 2 - 0.5);
    }
    StrokeGlow(cr, kMagenta, 0.4, 4);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, Lighter(kMagenta, 0.3));
    cairo_stroke(cr);
    for (int tick = 0; tick < 4; ++tick) {
        const double angle = tick * M_PI / 2;
        cairo_move_to(cr, c + 42 * std::cos(angle), c + 42 * std::sin(angle));
        cairo_line_to(cr, c + 58 * std::cos(angle), c + 58 * std::sin(angle));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    SetColor(cr, kWhite, 0.95);
    cairo_stroke(cr);
}

} // namespace

std::vector<SheetArt> PlayfieldArt()
{
    return {
        {"MORPHINGONE", PaintMorphingOne},
        {"SIDESWEEPER", PaintSideSweeper},
        {"FEVERSWEEPER", PaintFeverSweeper},
        {"HIGHSCORE_BG", PaintHighscoreBackground},
        {"LIFE_BG", PaintLifeBackground},
        {"COUNTDOWN1", PaintCountdownReady},
        {"COUNTDOWN2", PaintCountdownGo},
        {"PAUSEOVERLAY", PaintPauseOverlay},
        {"POINTER", PaintPointer},
        {"EMITTER", PaintEmitter},
        {"MASTERMIND", PaintMastermind},
        {"DOT", PaintDot},
        {"COLLECTEFFECT", PaintCollectEffect},
    };
}

} // namespace Resgen
