/*
 * Draws the interface skins, flat fills, combo arrows and the mouse pointer, and writes each as a
 * PNG, with a binary ".gui" table beside every skin. A skin is a list of states, each pairing a
 * cell of the skin picture with a painter closure. WriteSkin stores the record count and eight
 * floats per state in list order, then runs each painter translated to its cell's top-left corner
 * and clipped to the cell, so every painter draws in cell-local coordinates from 0 to the cell's
 * width and height. The record order of each skin's list is therefore the order the table carries.
 */
#include "tools/resgen/Resgen_Bytes.h"
#include "tools/resgen/Resgen_Canvas.h"
#include "tools/resgen/Resgen_Generators.h"
#include "tools/resgen/Resgen_Paint.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Resgen {
namespace {

using namespace Palette;

// One state of a skin: a cell of the picture and where it is cut into nine parts.
// Positions are pixels with v measured upwards from the picture's bottom edge, as
// the ".gui" file has them; the cuts are relative to the cell.
struct SkinCell {
    // x and y locate the cell's lower-left corner in the picture, since y counts upward; width and
    // height give its size.
    float x, y, width, height;
    // Cut offsets from the cell's lower-left corner: for the 32 x 32 button cell, 8, 24, 8, 24 put
    // cuts 8 pixels in from every edge.
    float left, rightStart, bottom, topStart;
};

using CellPainter = std::function<void(cairo_t* cr, double width, double height)>;

struct SkinState {
    SkinCell cell;
    CellPainter paint;
};

// Draws each state into its cell and writes Skins/<name>/<name>.gui and .png.
void WriteSkin(Output& output, const std::string& name, int width, int height, const std::vector<SkinState>& states)
{
    Canvas canvas(width, height);
    Bytes table;
    // The table is the state count followed by the eight SkinCell values of each state in field
    // order, so changing the field order or the list order changes the file.
    AppendInt32(table, static_cast<std::int32_t>(states.size()));
    for (const SkinState& state : states) {
        const SkinCell& c = state.cell;
        for (float value : {c.x, c.y, c.width, c.height, c.left, c.rightStart, c.bottom, c.topStart}) {
            AppendFloat(table, value);
        }
        cairo_t* cr = canvas.Context();
        cairo_save(cr);
        // Turns the upward v into cairo's downward y: the form caption (y 96, height 32, picture
        // height 128) lands at row 0, the side borders (y 32, height 64) at row 32.
        cairo_translate(cr, c.x, height - c.y - c.height);
        cairo_rectangle(cr, 0, 0, c.width, c.height);
        // The clip keeps each painter inside its own cell; the save and restore around it drop the
        // transform and clip before the next state is drawn.
        cairo_clip(cr);
        state.paint(cr, c.width, c.height);
        cairo_restore(cr);
    }
    const std::string path = "Skins/" + name + "/" + name;
    output.Write(path + ".gui", table);
    output.Write(path + ".png", canvas.EncodePng());
}

// A rounded panel filling the cell: a vertical gradient and a rim.
CellPainter Panel(Rgb top, Rgb bottom, Rgb rim, double alpha, double radius)
{
    return [=](cairo_t* cr, double width, double height) {
        // The 1-pixel inset holds the 1.5-wide rim stroke, which reaches 0.75 pixels out from the
        // path, inside the cell.
        RoundedRectangle(cr, 1, 1, width - 2, height - 2, radius);
        FillVertical(cr, 0, height, top, bottom, alpha);
        cairo_set_line_width(cr, 1.5);
        SetColor(cr, rim, alpha);
        cairo_stroke(cr);
    };
}

// A flat colour over the whole cell; cairo_paint covers only the clip that WriteSkin set.
CellPainter Plain(Rgb colour, double alpha)
{
    return [=](cairo_t* cr, double, double) {
        SetColor(cr, colour, alpha);
        cairo_paint(cr);
    };
}

// The close button: a round badge with a cross.
CellPainter CloseButton(Rgb rim, double light)
{
    return [=](cairo_t* cr, double width, double height) {
        // The badge leaves a 2-pixel margin: a 24-wide cell gives centre (12, 12) and radius 10,
        // and the cross arms reach 4.5 pixels from the centre.
        const double cx = width / 2, cy = height / 2, r = width / 2 - 2;
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        // light 0 mixes the fill 0.3 of the way from night to the rim colour and the cross at
        // Lighter 0.5; light 1 gives 0.6 and 1.0.
        SetColor(cr, Mix(kNight, rim, 0.3 + 0.3 * light), 0.95);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        SetColor(cr, rim);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - r * 0.45, cy - r * 0.45);
        cairo_line_to(cr, cx + r * 0.45, cy + r * 0.45);
        cairo_move_to(cr, cx + r * 0.45, cy - r * 0.45);
        cairo_line_to(cr, cx - r * 0.45, cy + r * 0.45);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2.5);
        SetColor(cr, Lighter(rim, 0.5 + 0.5 * light));
        cairo_stroke(cr);
    };
}

// Records 0 caption, 1 left border, 2 right border, 3 bottom border, 4 to 6 the
// close button normal, pressed and hover.
void WriteFormSkin(Output& output)
{
    const Rgb frame = Mix(kNight, kViolet, 0.35);
    // A 256 x 128 picture: the caption spans the top 32 rows, the borders and bottom strip sit
    // below it, and the three 24-pixel close buttons sit side by side at the top right.
    WriteSkin(output, "DefaultFormSkin", 256, 128,
        {
            {{0, 96, 128, 32, 12, 116, 4, 24}, Panel(Mix(kViolet, kWhite, 0.1), frame, kSteel, 1.0, 6)},
            {{128, 32, 8, 64, 2, 6, 4, 60}, Plain(frame, 1.0)},
            {{144, 32, 8, 64, 2, 6, 4, 60}, Plain(frame, 1.0)},
            {{0, 64, 128, 8, 8, 120, 3, 5}, Plain(Mix(frame, kNightDeep, 0.3), 1.0)},
            {{160, 100, 24, 24, 6, 18, 6, 18}, CloseButton(kMagenta, 0.0)},
            {{188, 100, 24, 24, 6, 18, 6, 18}, CloseButton(Mix(kMagenta, kNightDeep, 0.4), 0.0)},
            {{216, 100, 24, 24, 6, 18, 6, 18}, CloseButton(kMagenta, 1.0)},
        });
}

// Records normal, pressed, hover, focused, disabled.
void WriteButtonSkin(Output& output)
{
    const SkinCell cell{0, 0, 32, 32, 8, 24, 8, 24};
    // Places state slot n at x = 32 n along the 256-wide strip, so the five states use x 0 to 160.
    auto at = [&](int slot) {
        SkinCell placed = cell;
        placed.x = 32.0f * slot;
        return placed;
    };
    const Rgb face = Mix(kViolet, kNight, 0.45);
    WriteSkin(output, "DefaultButtonSkin", 256, 32,
        {
            {at(0), Panel(Lighter(face, 0.15), Mix(face, kNightDeep, 0.5), kSteel, 1.0, 7)},
            {at(1), Panel(Mix(face, kNightDeep, 0.6), Lighter(face, 0.05), kSteel, 1.0, 7)},
            {at(2), Panel(Lighter(face, 0.3), face, kCyan, 1.0, 7)},
            {at(3), Panel(Lighter(face, 0.15), Mix(face, kNightDeep, 0.5), kGold, 1.0, 7)},
            {at(4), Panel(Mix(kSteel, kNight, 0.6), Mix(kSteel, kNightDeep, 0.7), kSteel, 0.55, 7)},
        });
}

// Ten records: unchecked focused, normal, disabled, hover, pressed, then the same checked.
void WriteRadioButtonSkin(Output& output)
{
    struct Look {
        Rgb rim;
        double alpha;
        double light;
    };
    // Entries follow the record order focused, normal, disabled, hover, pressed; light moves the
    // face mix 0.4 + 0.4 light from night to violet, so pressed (-0.3) gives 0.28, a darker face.
    const Look looks[5] = {{kGold, 1, 0.2}, {kSteel, 1, 0}, {kSteel, 0.5, 0}, {kCyan, 1, 0.35}, {kSteel, 1, -0.3}};
    std::vector<SkinState> states;
    for (int checked = 0; checked < 2; ++checked) {
        for (int look = 0; look < 5; ++look) {
            const Look l = looks[look];
            // Each 13-pixel disc gets a 16-pixel slot: checked pressed is slot 5 + 4 = 9, at x
            // 144.
            const float x = 16.0f * (5 * checked + look);
            // l and checked are captured by value because the painter runs later, inside
            // WriteSkin, after this loop's variables are gone.
            states.push_back({{x, 0, 13, 13, 6, 7, 6, 7}, [l, checked](cairo_t* cr, double, double) {
                                  cairo_arc(cr, 6.5, 6.5, 5.6, 0, 2 * M_PI);
                                  const Rgb face = Mix(kNight, kViolet, 0.4 + 0.4 * l.light);
                                  SetColor(cr, face, l.alpha);
                                  cairo_fill_preserve(cr);
                                  cairo_set_line_width(cr, 1.2);
                                  SetColor(cr, l.rim, l.alpha);
                                  cairo_stroke(cr);
                                  if (checked == 1) {
                                      cairo_arc(cr, 6.5, 6.5, 2.8, 0, 2 * M_PI);
                                      SetColor(cr, Lighter(kCyan, 0.3), l.alpha);
                                      cairo_fill(cr);
                                  }
                              }});
        }
    }
    WriteSkin(output, "DefaultRadioButtonSkin", 256, 16, states);
}

// A square with a vertical gradient; equal top and bottom colours give a solid square.
void WriteFlat(Output& output, const std::string& path, int size, Rgb top, Rgb bottom)
{
    Canvas canvas(size, size);
    cairo_rectangle(canvas.Context(), 0, 0, size, size);
    FillVertical(canvas.Context(), 0, size, top, bottom);
    output.Write(path, canvas.EncodePng());
}

// The combo box's down arrow, 16 x 16.
void WriteComboArrow(Output& output, const std::string& path, Rgb colour, double alpha)
{
    Canvas canvas(16, 16);
    cairo_t* cr = canvas.Context();
    // A downward triangle from row 5.5 to 11.5, filled and then outlined in dark at 0.8 of the
    // fill's alpha.
    cairo_move_to(cr, 3, 5.5);
    cairo_line_to(cr, 13, 5.5);
    cairo_line_to(cr, 8, 11.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, colour, alpha);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColor(cr, kNightDeep, alpha * 0.8);
    cairo_stroke(cr);
    output.Write(path, canvas.EncodePng());
}

// The pointer: 32 x 32, its tip on the top-left pixel, outlined so that it reads on
// light and dark screens alike.
void WriteArrowCursor(Output& output)
{
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.Context();
    // The pointer's outline, starting at its tip (1, 1).
    const double outline[][2] = {{1, 1}, {1, 23}, {6.5, 18}, {10.5, 27}, {14, 25.5}, {10, 16.8}, {17, 16.8}};
    // With no current point after cairo_new_path, the first cairo_line_to acts as a move to the
    // tip.
    cairo_new_path(cr);
    for (const auto& point : outline) {
        cairo_line_to(cr, point[0], point[1]);
    }
    cairo_close_path(cr);
    // A sharp mitre makes the outline reach into the corner pixel itself.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, kNightDeep);
    // The dark outline is stroked first and the fill drawn over it, so the fill covers the
    // stroke's inner half and leaves about 1.25 pixels of outline outside the shape.
    cairo_stroke_preserve(cr);
    // The gradient runs diagonally down the pointer's body, white at the tip to light cyan at (10,
    // 26).
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 10, 26);
    AddStop(fill, 0, kWhite);
    AddStop(fill, 1, Lighter(kCyan, 0.35));
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    output.Write("Cursors/Arrow.png", canvas.EncodePng());
}

} // namespace

void GenerateGuiFiles(Output& output)
{
    // White is an 8 x 8 solid square; Gray is a 64 x 64 square that darkens slightly from top to
    // bottom.
    WriteFlat(output, "Skins/White.png", 8, kWhite, kWhite);
    WriteFlat(output, "Skins/Gray.png", 64, {0.55, 0.55, 0.6}, {0.42, 0.42, 0.48});
    WriteComboArrow(output, "Skins/Overlays/ComboDown.png", kWhite, 1.0);
    WriteComboArrow(output, "Skins/Overlays/ComboDownDisabled.png", kSteel, 0.5);
    WriteFormSkin(output);
    WriteButtonSkin(output);
    WriteRadioButtonSkin(output);
    WriteArrowCursor(output);
}

} // namespace Resgen
