/*
 * Paints each sheet of kSpriteSheets with the same-named painter from the front-end and playfield
 * art, and writes it as a PNG; the easing helpers the painters use live here too.
 */
#include "tools/resgen/Resgen_Canvas.h"
#include "tools/resgen/Resgen_Generators.h"
#include "tools/resgen/Resgen_SheetArt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Resgen {

double Pulse(int frame, int period)
{
    // E.g. with period 4, frame 2 gives 0.5 - 0.5·cos(π) = 1, and frame 4 returns to 0.
    return 0.5 - 0.5 * std::cos(2 * M_PI * frame / period);
}

double SmoothStep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

void GenerateSpriteSheets(Output& output, const Typefaces& faces)
{
    std::vector<SheetArt> art = FrontEndArt();
    const std::vector<SheetArt> playfield = PlayfieldArt();
    art.insert(art.end(), playfield.begin(), playfield.end());
    for (const SpriteSheet& sheet : kSpriteSheets) {
        // The first match wins, so front-end art shadows a playfield painter of the same name.
        const auto found = std::find_if(art.begin(), art.end(), [&](const SheetArt& a) { return a.name == sheet.name; });
        if (found == art.end()) {
            throw std::runtime_error("no art for the sheet " + std::string(sheet.name));
        }
        Canvas canvas(sheet.Width(), sheet.Height());
        PaintFrames(canvas, sheet, [&](cairo_t* cr, int frame) { found->paint(cr, frame, faces); });
        output.Write("Animations/" + std::string(sheet.name) + ".png", canvas.EncodePng());
    }
}

} // namespace Resgen
