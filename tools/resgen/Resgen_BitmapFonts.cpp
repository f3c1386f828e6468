#include "engine/Engine_FontFile.h"
#include "tools/resgen/Resgen_Canvas.h"
#include "tools/resgen/Resgen_Generators.h"
#include "tools/resgen/Resgen_Typeface.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#ifndef RESGEN_FONT_DIR
#define RESGEN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Resgen {
namespace {

constexpr int kFirstCode = Engine::FontMetrics::kFirstCode;
constexpr int kGlyphs = Engine::FontMetrics::kGlyphCount;  // codes 32 to 127
constexpr int kCellsPerRow = 10;
constexpr int kCellMargin = 2;     // transparent pixels kept around the ink of every cell

// One bitmap font: a face at a pixel size, cut into square cells of an atlas.
struct FontRecipe {
    const char* name;       // folder and file name under Fonts/
    const char* faceFile;   // in the DejaVu folder
    const char16_t* faceName;  // recorded in the metrics file
    int pixels;             // em size
    int cell;               // cell side in texels (H3)
    int atlas;              // atlas side in texels
    int baseline;           // baseline, texels below the cell's top edge
    int origin;             // pen origin, texels right of the cell's left edge (G5)
};

constexpr FontRecipe kGameFont{"GameFont", "DejaVuSans-Bold.ttf", u"DejaVu Sans Bold", 18, 32, 512, 24, 4};
constexpr FontRecipe kDefaultFont{"DefaultFont", "DejaVuSans.ttf", u"DejaVu Sans", 13, 20, 256, 15, 3};

int Round26Dot6(FT_Pos value)
{
    return static_cast<int>((value + 32) >> 6);
}

// Copies the glyph's coverage into its cell as white with alpha, after checking
// that it stays inside the cell's margins, and gives the glyph's metrics. The
// ink box is measured on the coverage itself: FreeType's bitmap may carry blank
// rows or columns at its edges.
Engine::FontGlyph PlaceGlyph(const FT_GlyphSlot glyph, const FontRecipe& recipe, int ascent, int index, Bytes& atlas)
{
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int left = recipe.origin + glyph->bitmap_left;
    const int top = recipe.baseline - glyph->bitmap_top;
    const int cellX = (index % kCellsPerRow) * recipe.cell;
    const int cellY = (index / kCellsPerRow) * recipe.cell;
    int inkLeft = recipe.cell, inkTop = recipe.cell, inkRight = 0, inkBottom = 0;
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            const std::uint8_t coverage = bitmap.buffer[y * bitmap.pitch + x];
            if (coverage == 0) {
                continue;
            }
            const int cx = left + x, cy = top + y;
            if (cx < kCellMargin || cy < kCellMargin || cx >= recipe.cell - kCellMargin ||
                cy >= recipe.cell - kCellMargin) {
                throw std::runtime_error(std::string(recipe.name) + ": glyph " + std::to_string(kFirstCode + index) +
                                         " does not fit its cell");
            }
            inkLeft = std::min(inkLeft, cx);
            inkTop = std::min(inkTop, cy);
            inkRight = std::max(inkRight, cx + 1);
            inkBottom = std::max(inkBottom, cy + 1);
            std::uint8_t* pixel = &atlas[4 * (static_cast<std::size_t>(cellY + cy) * recipe.atlas + cellX + cx)];
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = coverage;
        }
    }
    Engine::FontGlyph metrics;
    metrics.code = static_cast<std::uint16_t>(kFirstCode + index);
    metrics.advance = Round26Dot6(glyph->advance.x);
    // The glyph's origin sits this far right of the cell's edge; no spacing
    // correction is needed, the advances being whole pixels already.
    metrics.offsetX = static_cast<float>(recipe.origin);
    if (inkRight > inkLeft) {
        metrics.width = inkRight - inkLeft;
        metrics.height = inkBottom - inkTop;
        // MeasureString puts the ink's top at H3 - H1 - H5 + G7 below the cell's top
        // edge, and H3 - H1 is the baseline.
        metrics.offsetY = inkTop - recipe.baseline + ascent;
    }
    return metrics;
}

// Writes Fonts/<name>/<name>.fbf and .png. The metrics are chosen so that the text
// node's pen rules put every glyph's origin on the pen and the first line's cells
// on y = 0: G5 is the origin's distance from the cell's left edge, H1 the
// baseline's height above the cell's bottom edge, H5 the ascent and G7 the ink's
// top measured down from the ascent line.
void WriteBitmapFont(Output& output, const FontRecipe& recipe)
{
    const Typeface typeface(std::string(RESGEN_FONT_DIR "/") + recipe.faceFile);
    const FT_Face face = typeface.Face();
    FT_Set_Pixel_Sizes(face, 0, recipe.pixels);
    Bytes atlas(static_cast<std::size_t>(recipe.atlas) * recipe.atlas * 4, 0);
    Engine::FontMetrics metrics;
    const int ascent = Round26Dot6(face->size->metrics.ascender);
    for (int i = 0; i < kGlyphs; ++i) {
        const int code = kFirstCode + i;
        // 127 is a control code with no picture: it gets the space's metrics.
        const int drawn = code == 127 ? ' ' : code;
        if (FT_Load_Char(face, drawn, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            throw std::runtime_error(std::string(recipe.name) + ": cannot render glyph " + std::to_string(code));
        }
        metrics.glyphs[i] = PlaceGlyph(face->glyph, recipe, ascent, i, atlas);
    }
    metrics.header = {0, recipe.cell - recipe.baseline, 0, recipe.cell, 0, ascent, Round26Dot6(face->size->metrics.height), 0};
    const std::string path = std::string("Fonts/") + recipe.name + "/" + recipe.name;
    output.Write(path + ".fbf", Engine::EncodeFontFile(metrics, recipe.faceName));
    output.Write(path + ".png", EncodePng(recipe.atlas, recipe.atlas, atlas));
}

} // namespace

void GenerateBitmapFonts(Output& output)
{
    WriteBitmapFont(output, kGameFont);
    WriteBitmapFont(output, kDefaultFont);
}

} // namespace Resgen
