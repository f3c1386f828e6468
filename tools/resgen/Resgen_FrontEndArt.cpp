/*
 * Paints the front end's sprites with Cairo: night sky, intro logos, title words, toggles, menu
 * buttons, score headings and credits art. Every painter takes a context, a frame index and the
 * typefaces; single pictures ignore the frame, while toggles, buttons, the thumper and arrows
 * derive their look from it. Helpers such as Badge and GlowingFill give them a shared style, and
 * PaintNightSky also serves the background. FrontEndArt pairs each painter with its name.
 */
#include "tools/resgen/Resgen_Paint.h"
#include "tools/resgen/Resgen_Random.h"
#include "tools/resgen/Resgen_SheetArt.h"

#include <cmath>

namespace Resgen {
namespace {

using namespace Palette;

// ---- Shared pieces -------------------------------------------------------------

// A dark round badge that icons sit on, readable over any part of the sky.
void Badge(cairo_t* cr, double x, double y, double radius, Rgb rim, double glow)
{
    // Clears any leftover path so only the circle is drawn; the halo goes down first, then the
    // circle is filled and, kept by cairo_fill_preserve, stroked as the rim.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    StrokeGlow(cr, rim, 0.25 + 0.5 * glow, 3.5);
    // The light sits 0.4 radius above the centre, so the badge is brightest near its top; glow
    // from 0 to 1 lightens it and raises the halo alpha from 0.25 to 0.75.
    cairo_pattern_t* fill = cairo_pattern_create_radial(x, y - radius * 0.4, 1, x, y, radius);
    AddStop(fill, 0, Mix(kNight, kViolet, 0.35 + 0.25 * glow), 0.95);
    AddStop(fill, 1, kNightDeep, 0.95);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 2.0);
    SetColor(cr, Mix(rim, kWhite, 0.2 * glow));
    cairo_stroke(cr);
}

// Fills the current path white with a glow of the colour around it.
void GlowingFill(cairo_t* cr, Rgb glow, double alpha, double width)
{
    // The glow is drawn before the white fill so the fill lies on top of it.
    StrokeGlow(cr, glow, alpha, width);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// ---- Full-screen pictures ----------------------------------------------------------

void PaintBackground(cairo_t* cr, int, const Typefaces&)
{
    PaintNightSky(cr, 800, 600);
}

// ---- Intro logos -------------------------------------------------------------------

void PaintMarnovi(cairo_t* cr, int, const Typefaces& faces)
{
    // A cut gem: four facets around a centre, gold on the light side, cyan on the other.
    const double cx = 54, cy = 52, r = 40;
    Glow(cr, cx, cy, 48, kGold, 0.35);
    // Corners run top, right, bottom, left, and the sideways reach of 0.8 r makes the gem taller
    // than wide. Facet i joins the centre to corners i and i + 1, so facet 0 (lighter gold) is
    // upper right and facet 3 (cyan) upper left.
    const double corners[4][2] = {{cx, cy - r}, {cx + r * 0.8, cy}, {cx, cy + r}, {cx - r * 0.8, cy}};
    const Rgb facets[4] = {Lighter(kGold, 0.4), kGold, Mix(kCyan, kViolet, 0.3), kCyan};
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, corners[i][0], corners[i][1]);
        cairo_line_to(cr, corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
        cairo_close_path(cr);
        SetColor(cr, facets[i]);
        cairo_fill(cr);
    }
    // Traced after the facets so the white edge lies over them; index 4 mod 4 returns to the top
    // corner.
    cairo_move_to(cr, corners[0][0], corners[0][1]);
    for (int i = 1; i <= 4; ++i) {
        cairo_line_to(cr, corners[i % 4][0], corners[i % 4][1]);
    }
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, kWhite, 0.85);
    cairo_stroke(cr);
    const double size = FitText(cr, faces.bold, "MARNOVI", 226, 52, 60);
    DrawText(cr, faces.bold, "MARNOVI", size, 227, 52,
        {.top = kWhite, .bottom = Lighter(kGold, 0.3), .glow = kGold, .glowAlpha = 0.45, .glowWidth = 7});
}

void PaintZorvex(cairo_t* cr, int, const Typefaces& faces)
{
    // A hexagon holding a lightning-cut Z.
    const double cx = 54, cy = 52, r = 42;
    Glow(cr, cx, cy, 50, kMagenta, 0.35);
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        // Starting at pi/6 in steps of pi/3 puts vertices straight above and below the centre, so
        // the gradient from cy - r to cy + r spans tip to tip.
        const double angle = M_PI / 6 + i * M_PI / 3;
        cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    cairo_close_path(cr);
    FillVertical(cr, cy - r, cy + r, Mix(kMagenta, kViolet, 0.3), kNightDeep, 0.9);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Lighter(kMagenta, 0.3));
    cairo_stroke(cr);
    // Ten points, 36 wide and 40 tall about the centre: top bar, a diagonal down to the bottom
    // bar, then back up the parallel diagonal.
    const double z[][2] = {{-18, -20}, {18, -20}, {18, -13}, {-4, 12}, {18, 12}, {18, 20}, {-18, 20}, {-18, 13}, {4, -12},
        {-18, -12}};
    cairo_new_path(cr);
    for (const auto& point : z) {
        cairo_line_to(cr, cx + point[0], cy + point[1]);
    }
    cairo_close_path(cr);
    GlowingFill(cr, kMagenta, 0.6, 4);
    const double size = FitText(cr, faces.bold, "ZORVEX", 290, 54, 64);
    DrawText(cr, faces.bold, "ZORVEX", size, 262, 52,
        {.top = kWhite, .bottom = Lighter(kMagenta, 0.45), .glow = kMagenta, .glowAlpha = 0.5, .glowWidth = 7});
}

void PaintTarnel(cairo_t* cr, int, const Typefaces& faces)
{
    const double cx = 250, cy = 210;
    Glow(cr, cx, cy, 205, kViolet, 0.5);
    // Outer rings and a crown of ticks.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 178, 0, 2 * M_PI);
    StrokeGlow(cr, kGold, 0.35, 6);
    cairo_set_line_width(cr, 3);
    SetColor(cr, kGold);
    cairo_stroke(cr);
    // 48 ticks, every fourth starting 10 pixels further in, giving 12 long ones; all end at 166,
    // inside the ring at 178.
    for (int tick = 0; tick < 48; ++tick) {
        const double angle = tick * 2 * M_PI / 48;
        const double inner = tick % 4 == 0 ? 146 : 156;
        cairo_move_to(cr, cx + inner * std::cos(angle), cy + inner * std::sin(angle));
        cairo_line_to(cr, cx + 166 * std::cos(angle), cy + 166 * std::sin(angle));
    }
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Mix(kViolet, kWhite, 0.4), 0.9);
    cairo_stroke(cr);
    // The two forms of the game, held together.
    Glow(cr, cx - 48, cy, 110, kCyan, 0.45);
    Glow(cr, cx + 48, cy, 120, kMagenta, 0.45);
    ShadedDisc(cr, cx - 48, cy, 56, kCyan);
    ShadedRing(cr, cx + 52, cy, 80, 56, kMagenta);
    const double size = FitText(cr, faces.bold, "TARNEL", 400, 66, 80);
    DrawText(cr, faces.bold, "TARNEL", size, cx, 445,
        {.top = kWhite, .bottom = Lighter(kGold, 0.2), .glow = kGold, .glowAlpha = 0.5, .glowWidth = 9});
}

// ---- Title -------------------------------------------------------------------------

void PaintTitleWord(cairo_t* cr, const Typefaces& faces, const char* word, double width, double height, Rgb colour)
{
    // Keeps 13 pixels each side and 12 above and below for glow and outline, and anchors the word
    // at the picture's midpoint.
    const double size = FitText(cr, faces.bold, word, width - 26, height - 24, 160);
    DrawText(cr, faces.bold, word, size, width / 2, height / 2,
        {.top = kWhite, .bottom = colour, .glow = colour, .glowAlpha = 0.55, .glowWidth = 10,
            .outline = kNightDeep, .outlineWidth = 2});
}

void PaintTitleLeft(cairo_t* cr, int, const Typefaces& faces)
{
    PaintTitleWord(cr, faces, "QUI", 279, 130, kCyan);
}

void PaintTitleRight(cairo_t* cr, int, const Typefaces& faces)
{
    PaintTitleWord(cr, faces, "VALA", 406, 131, kMagenta);
}

void PaintTitleLink(cairo_t* cr, int, const Typefaces&)
{
    // The dot above, the circle below, joined by a golden thread.
    cairo_move_to(cr, 52, 52);
    cairo_line_to(cr, 52, 92);
    StrokeGlow(cr, kGold, 0.6, 6);
    cairo_set_line_width(cr, 4);
    SetColor(cr, Lighter(kGold, 0.3));
    cairo_stroke(cr);
    Glow(cr, 52, 38, 36, kCyan, 0.6);
    ShadedDisc(cr, 52, 38, 22, kCyan);
    Glow(cr, 52, 106, 38, kMagenta, 0.55);
    ShadedRing(cr, 52, 106, 26, 16, kMagenta);
}

// ---- Toggles -----------------------------------------------------------------------

void Speaker(cairo_t* cr)
{
    const double body[][2] = {{14, 26}, {22, 26}, {33, 16}, {33, 48}, {22, 38}, {14, 38}};
    cairo_new_path(cr);
    for (const auto& point : body) {
        cairo_line_to(cr, point[0], point[1]);
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    GlowingFill(cr, kCyan, 0.5, 3);
}

void PaintMute(cairo_t* cr, int frame, const Typefaces&)
{
    // Frame 1 is muted; every other frame draws the speaker with waves.
    const bool muted = frame == 1;
    Badge(cr, 32, 32, 27, muted ? kMagenta : kCyan, muted ? 0.2 : 0.6);
    Speaker(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    if (muted) {
        cairo_move_to(cr, 38, 25);
        cairo_line_to(cr, 50, 39);
        cairo_move_to(cr, 50, 25);
        cairo_line_to(cr, 38, 39);
        StrokeGlow(cr, kMagenta, 0.7, 4);
        SetColor(cr, Lighter(kMagenta, 0.4));
        cairo_stroke(cr);
        return;
    }
    for (int wave = 0; wave < 2; ++wave) {
        // A new sub-path keeps cairo_arc from joining the first wave's end to the second's start
        // with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 30, 32, 9 + 8 * wave, -M_PI / 4, M_PI / 4);
    }
    StrokeGlow(cr, kCyan, 0.6, 3);
    SetColor(cr, kWhite);
    cairo_stroke(cr);
}

void PaintFullscreen(cairo_t* cr, int frame, const Typefaces&)
{
    const bool full = frame == 1;
    Badge(cr, 32, 32, 27, full ? kGold : kCyan, full ? 0.6 : 0.35);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (full) {
        // Four corners pushed out to the edges: the picture fills the screen.
        const double c[4][2] = {{17, 19}, {47, 19}, {47, 45}, {17, 45}};
        for (int i = 0; i < 4; ++i) {
            // Corner 0 is top-left, sx and sy both 1, so its arms run right and down; the other
            // corners flip signs, giving four L brackets opening inward.
            const double sx = i == 0 || i == 3 ? 1 : -1;
            const double sy = i < 2 ? 1 : -1;
            cairo_move_to(cr, c[i][0], c[i][1] + 8 * sy);
            cairo_line_to(cr, c[i][0], c[i][1]);
            cairo_line_to(cr, c[i][0] + 8 * sx, c[i][1]);
        }
        StrokeGlow(cr, kGold, 0.6, 3);
        SetColor(cr, kWhite);
        cairo_stroke(cr);
        RoundedRectangle(cr, 23, 25, 18, 14, 2);
        SetColor(cr, Lighter(kGold, 0.3), 0.9);
        cairo_fill(cr);
        return;
    }
    // A small window with its title bar.
    RoundedRectangle(cr, 18, 21, 28, 22, 3);
    StrokeGlow(cr, kCyan, 0.5, 3);
    SetColor(cr, kWhite);
    cairo_stroke(cr);
    cairo_rectangle(cr, 18, 21, 28, 6);
    SetColor(cr, kWhite, 0.9);
    cairo_fill(cr);
}

// ---- Menu buttons ------------------------------------------------------------------

// How lit a menu button is in each of its 40 frames: resting (0-8, a faint breath
// that is back at rest by frame 9), lighting up (9-18), hovering (19-29, looping
// back to 19) and going back to rest (30-39, looping to 0).
double ButtonGlow(int frame)
{
    if (frame < 9) {
        return 0.08 * Pulse(frame, 9);
    }
    if (frame < 19) {
        return SmoothStep((frame - 9) / 9.0);
    }
    if (frame < 30) {
        // Stays near full light, less 0.12 times a pulse over an 11-frame cycle.
        return 1.0 - 0.12 * Pulse(frame - 19, 11);
    }
    // Frames 30 to 39 give 1 - SmoothStep of 0.1 to 1.0, so the fall ends at frame 39, just before
    // the loop to frame 0.
    return 1.0 - SmoothStep((frame - 29) / 10.0);
}

void PaintMenuButton(cairo_t* cr, int frame, const Typefaces& faces, const char* caption)
{
    const double glow = ButtonGlow(frame);
    const double x = 8, y = 12, width = 140, height = 40;
    RoundedRectangle(cr, x, y, width, height, 20);
    // Rim halo from violet to gold, alpha 0.2 to 0.75 and width 2.5 to 5 as glow goes from 0 to 1.
    StrokeGlow(cr, Mix(kViolet, kGold, glow), 0.2 + 0.55 * glow, 2.5 + 2.5 * glow);
    FillVertical(cr, y, y + height, Lighter(Mix(kViolet, kNight, 0.45), 0.3 * glow), Mix(kNightDeep, kViolet, 0.15 + 0.2 * glow), 0.95);
    // A moving sheen while the pointer rests on the button.
    if (frame >= 19 && frame < 30) {
        // cairo_clip_preserve confines the sheen to the button and keeps the path; cairo_restore
        // drops the clip but not the path, which is not saved state, so the rim stroke below still
        // has the rounded rectangle.
        cairo_save(cr);
        cairo_clip_preserve(cr);
        // The band's centre moves from x -40 at frame 19 to about 174.5 at frame 29, crossing the
        // button's span of x 8 to 148.
        const double sweep = -40 + 236 * (frame - 19) / 11.0;
        cairo_pattern_t* sheen = cairo_pattern_create_linear(sweep - 24, 0, sweep + 24, 0);
        AddStop(sheen, 0, kWhite, 0);
        AddStop(sheen, 0.5, kWhite, 0.16);
        AddStop(sheen, 1, kWhite, 0);
        cairo_set_source(cr, sheen);
        cairo_paint(cr);
        cairo_pattern_destroy(sheen);
        cairo_restore(cr);
    }
    cairo_set_line_width(cr, 2);
    SetColor(cr, Mix(kSteel, kGold, glow));
    cairo_stroke(cr);
    // A faint highlight 128 wide and 16 tall just under the top edge.
    RoundedRectangle(cr, x + 6, y + 3, width - 12, height / 2 - 4, 9);
    SetColor(cr, kWhite, 0.07 + 0.07 * glow);
    cairo_fill(cr);
    const double size = FitText(cr, faces.bold, caption, 118, 20, 21);
    DrawText(cr, faces.bold, caption, size, 78, 32,
        {.top = kWhite, .bottom = Mix(kWhite, kGold, 0.35 * glow), .glow = Mix(kCyan, kGold, glow),
            .glowAlpha = 0.2 + 0.45 * glow, .glowWidth = 4});
}

void PaintStartButton(cairo_t* cr, int frame, const Typefaces& faces)
{
    PaintMenuButton(cr, frame, faces, "START");
}
void PaintHighscoreButton(cairo_t* cr, int frame, const Typefaces& faces)
{
    PaintMenuButton(cr, frame, faces, "HIGH SCORES");
}
void PaintHelpButton(cairo_t* cr, int frame, const Typefaces& faces)
{
    PaintMenuButton(cr, frame, faces, "HELP");
}
void PaintExitButton(cairo_t* cr, int frame, const Typefaces& faces)
{
    PaintMenuButton(cr, frame, faces, "EXIT");
}
void PaintMenuButtonArt(cairo_t* cr, int frame, const Typefaces& faces)
{
    PaintMenuButton(cr, frame, faces, "MENU");
}

// A glowing pad that beats under a button: nine frames, looping.
void PaintThumper(cairo_t* cr, int frame, const Typefaces&)
{
    const double beat = Pulse(frame, 9);
    cairo_save(cr);
    // The pad sits at (64, 16), squashed to a fifth of its height so circles become flat ellipses.
    cairo_translate(cr, 64, 16);
    cairo_scale(cr, 1, 0.2);
    Glow(cr, 0, 0, 62, Mix(kViolet, kCyan, beat), 0.35 + 0.4 * beat);
    // Two ripples half a beat apart widen and fade.
    for (int ripple = 0; ripple < 2; ++ripple) {
        // Phase runs 0 to 1 over nine frames, the second ripple half a cycle ahead: at frame 0
        // radii are 18 and 38, alphas 0.55 and 0.275.
        const double phase = std::fmod(frame / 9.0 + 0.5 * ripple, 1.0);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 18 + 40 * phase, 0, 2 * M_PI);
        // Restored before stroking so the 1.5-pixel line is not thinned to a fifth at top and
        // bottom; the path keeps its flattened shape. The squash is set again below for the next
        // ripple and the gold glow.
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.5);
        SetColor(cr, Lighter(kCyan, 0.3), 0.55 * (1 - phase));
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, 64, 16);
        cairo_scale(cr, 1, 0.2);
    }
    Glow(cr, 0, 0, 26, kGold, 0.25 + 0.45 * beat);
    cairo_restore(cr);
}

// ---- Score screens ---------------------------------------------------------------

void PaintGoldWord(cairo_t* cr, const Typefaces& faces, const char* word, double width, double height)
{
    const double size = FitText(cr, faces.bold, word, width - 22, height - 20, 120);
    DrawText(cr, faces.bold, word, size, width / 2, height / 2,
        {.top = Lighter(kGold, 0.55), .bottom = Mix(kGold, kMagenta, 0.25), .glow = kGold, .glowAlpha = 0.5,
            .glowWidth = 8, .outline = kNightDeep, .outlineWidth = 1.5});
}

void PaintHigh(cairo_t* cr, int, const Typefaces& faces)
{
    PaintGoldWord(cr, faces, "HIGH", 188, 88);
}

void PaintScore(cairo_t* cr, int, const Typefaces& faces)
{
    PaintGoldWord(cr, faces, "SCORE", 227, 97);
}

// A round arrow button (up, or left), nine frames of glow looping.
void PaintArrowButton(cairo_t* cr, int frame, Rgb colour, bool pointsUp)
{
    // beat feeds the badge glow, the arrow's halo and a 1.5-pixel lift of the tip.
    const double beat = Pulse(frame, 9);
    Badge(cr, 32, 32, 26, colour, beat);
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    // Rotating by -pi/2 turns the upward arrow a quarter turn to point left.
    if (!pointsUp) {
        cairo_rotate(cr, -M_PI / 2);
    }
    cairo_move_to(cr, 0, -14 - 1.5 * beat);
    cairo_line_to(cr, 13, 2);
    cairo_line_to(cr, 5, 2);
    cairo_line_to(cr, 5, 13);
    cairo_line_to(cr, -5, 13);
    cairo_line_to(cr, -5, 2);
    cairo_line_to(cr, -13, 2);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    GlowingFill(cr, colour, 0.35 + 0.4 * beat, 3);
    cairo_restore(cr);
}

void PaintUpButton(cairo_t* cr, int frame, const Typefaces&)
{
    PaintArrowButton(cr, frame, kCyan, true);
}

void PaintBackButton(cairo_t* cr, int frame, const Typefaces&)
{
    PaintArrowButton(cr, frame, kGold, false);
}

// ---- Credits -----------------------------------------------------------------------

void PaintCopyright(cairo_t* cr, int, const Typefaces&)
{
    // A 2-pixel line across all 800 pixels, clear at both ends, brightest in the middle.
    cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, 800, 0);
    AddStop(line, 0, kSteel, 0);
    AddStop(line, 0.5, Mix(kSteel, kGold, 0.6), 0.7);
    AddStop(line, 1, kSteel, 0);
    cairo_rectangle(cr, 0, 15, 800, 2);
    cairo_set_source(cr, line);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
    // A 14-pixel diamond at the line's centre, flanked by a cyan disc and a magenta ring 20 pixels
    // either side.
    cairo_move_to(cr, 400, 9);
    cairo_line_to(cr, 407, 16);
    cairo_line_to(cr, 400, 23);
    cairo_line_to(cr, 393, 16);
    cairo_close_path(cr);
    GlowingFill(cr, kGold, 0.5, 3);
    ShadedDisc(cr, 380, 16, 4, kCyan);
    ShadedRing(cr, 420, 16, 5, 3, kMagenta);
}

// An abstract figure in a frame: a head and shoulders made of plain shapes.
void PaintPortrait(cairo_t* cr, double height, Rgb accent, bool angular)
{
    const double width = 120;
    RoundedRectangle(cr, 4, 4, width - 8, height - 8, 12);
    StrokeGlow(cr, accent, 0.35, 3);
    FillVertical(cr, 4, height - 4, Mix(kNight, accent, 0.25), kNightDeep, 0.95);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Diagonal stripes 18 pixels apart at 45 degrees and 7% alpha, clipped to the frame.
    for (int stripe = -6; stripe < 12; ++stripe) {
        cairo_move_to(cr, stripe * 18, height);
        cairo_line_to(cr, stripe * 18 + height, 0);
    }
    cairo_set_line_width(cr, 1);
    SetColor(cr, accent, 0.07);
    cairo_stroke(cr);
    // The head sits 40% down: 69.6 pixels for a height of 174.
    const double headY = height * 0.4;
    Glow(cr, width / 2, headY, 58, accent, 0.3);
    // Shoulders.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, height);
    // Two curves meet at mid-width at 64% of the height to form the shoulder line.
    cairo_curve_to(cr, 12, height * 0.7, 40, height * 0.64, width / 2, height * 0.64);
    cairo_curve_to(cr, 80, height * 0.64, 108, height * 0.7, 112, height);
    cairo_close_path(cr);
    FillVertical(cr, height * 0.64, height, Mix(accent, kViolet, 0.5), kNightDeep, 0.95);
    cairo_new_path(cr);
    // Head: round or six-sided, with a visor of light where the eyes would be.
    cairo_new_path(cr);
    // The angular head is a radius-30 hexagon with a vertex at each side, topped by a gold ring 40
    // pixels above its centre.
    if (angular) {
        for (int i = 0; i < 6; ++i) {
            const double angle = i * M_PI / 3;
            cairo_line_to(cr, width / 2 + 30 * std::cos(angle), headY + 30 * std::sin(angle));
        }
        cairo_close_path(cr);
        FillVertical(cr, headY - 30, headY + 30, Lighter(accent, 0.35), Mix(accent, kViolet, 0.5));
        cairo_new_path(cr);
        ShadedRing(cr, width / 2, headY - 40, 14, 11, kGold, 0.9);
    } else {
        ShadedDisc(cr, width / 2, headY, 30, accent);
    }
    // A 44 by 9 visor centred across the head, just above its middle.
    RoundedRectangle(cr, width / 2 - 22, headY - 6, 44, 9, 4.5);
    StrokeGlow(cr, kWhite, 0.4, 3);
    SetColor(cr, kWhite, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Lighter(accent, 0.3));
    cairo_stroke(cr);
}

void PaintDevFace1(cairo_t* cr, int, const Typefaces&)
{
    PaintPortrait(cr, 174, kCyan, false);
}

void PaintDevFace2(cairo_t* cr, int, const Typefaces&)
{
    PaintPortrait(cr, 182, kMagenta, true);
}

} // namespace

// Centre at 42% of the height; radius 0.6 of the diagonal, 600 pixels for 800 by 600.
void PaintNightSky(cairo_t* cr, double width, double height)
{
    cairo_pattern_t* sky =
        cairo_pattern_create_radial(width * 0.5, height * 0.42, 0, width * 0.5, height * 0.42, std::hypot(width, height) * 0.6);
    AddStop(sky, 0, Mix(kNight, kViolet, 0.18));
    AddStop(sky, 0.55, kNight);
    AddStop(sky, 1, kNightDeep);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // A constant seed, so the layout depends only on it and on the order of draws below.
    Random random(0x51A7u);
    const Rgb nebulae[3] = {kViolet, kMagenta, kCyan};
    for (int cloud = 0; cloud < 9; ++cloud) {
        const double x = random.Uniform(0, width), y = random.Uniform(0, height);
        // Drawn one at a time: the order of a call's arguments differs between compilers.
        const double alpha = random.Uniform(0.05, 0.11);
        const double radius = random.Uniform(140, 300);
        Glow(cr, x, y, radius, nebulae[cloud % 3], alpha);
    }
    // Faint rings around the middle of the field.
    for (int ring = 1; ring <= 6; ++ring) {
        cairo_new_path(cr);
        cairo_arc(cr, width / 2, height / 2, ring * 80.0, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1);
        SetColor(cr, kViolet, 0.05);
        cairo_stroke(cr);
    }
    for (int star = 0; star < 280; ++star) {
        const double x = random.Uniform(0, width), y = random.Uniform(0, height);
        // Cubing a uniform draw favours small stars: size passes 1.0, earning a halo, only for
        // draws above about 0.815, roughly 18% of stars.
        const double size = 0.35 + 1.2 * std::pow(random.Uniform(0, 1), 3);
        const double alpha = random.Uniform(0.3, 0.9);
        const double tint = random.Uniform(0, 1);
        // 15% of stars lean cyan, 10% gold, the rest white.
        const Rgb colour = tint < 0.15 ? Lighter(kCyan, 0.5) : tint < 0.25 ? Lighter(kGold, 0.5) : kWhite;
        if (size > 1.0) {
            Glow(cr, x, y, size * 5, colour, alpha * 0.35);
        }
        cairo_new_path(cr);
        cairo_arc(cr, x, y, size, 0, 2 * M_PI);
        SetColor(cr, colour, alpha);
        cairo_fill(cr);
    }
}

std::vector<SheetArt> FrontEndArt()
{
    // Names and painters do not always match: LOGO is painted by PaintTarnel, MENUBUTTON by
    // PaintMenuButtonArt.
    return {
        {"BACKGROUND", PaintBackground},
        {"MARNOVI", PaintMarnovi},
        {"ZORVEX", PaintZorvex},
        {"LOGO", PaintTarnel},
        {"TITLE_LEFT", PaintTitleLeft},
        {"TITLE_RIGHT", PaintTitleRight},
        {"TITLE_LINK", PaintTitleLink},
        {"MUTE", PaintMute},
        {"FULLSCREEN", PaintFullscreen},
        {"THUMPER", PaintThumper},
        {"STARTBUTTON", PaintStartButton},
        {"HIGHSCOREBUTTON", PaintHighscoreButton},
        {"HELPBUTTON", PaintHelpButton},
        {"EXITBUTTON", PaintExitButton},
        {"MENUBUTTON", PaintMenuButtonArt},
        {"COPYRIGHT", PaintCopyright},
        {"UPBUTTON", PaintUpButton},
        {"BACKBUTTON", PaintBackButton},
        {"HIGH", PaintHigh},
        {"SCORE", PaintScore},
        {"DEVFACE1", PaintDevFace1},
        {"DEVFACE2", PaintDevFace2},
    };
}

} // namespace Resgen
