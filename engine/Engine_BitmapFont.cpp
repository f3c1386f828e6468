/*
 * Loads a font's atlas texture and metrics file, then derives per-glyph data from them. Ink boxes
 * come from the atlas image's alpha, and full-cell and ink-box texture corners come from the cell
 * grid. The constructor's order matters. The metrics supply the cell size that FindInk and
 * ComputeGlyphUVs read, and the ink boxes must exist before their texture corners are computed.
 * Every lookup maps its character code through GlyphIndex, so out-of-range codes read slot 0.
 * MeasureString lays text out from the same metrics without touching the atlas.
 */
#include "engine/Engine_BitmapFont.h"

#include "pal/PAL_Path.h"
#include "renderer/Renderer_Image.h"
#include "renderer/Renderer_TextureManager.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr std::int32_t kCellsPerRow = 10;
// The row count rounds up, so a partly filled last row still counts. With 96 glyphs this gives (96
// + 9) / 10 = 10 rows.
constexpr std::int32_t kCellRows = (FontMetrics::kGlyphCount + kCellsPerRow - 1) / kCellsPerRow;
constexpr std::int32_t kSpace = 32;
constexpr std::int32_t kTabWidthInSpaces = 4;

std::size_t GlyphIndex(std::int32_t code)
{
    const std::int32_t last = FontMetrics::kFirstCode + FontMetrics::kGlyphCount - 1;
    // Codes outside the glyph range fall to slot 0, the first code. With a first code of 32, 'A'
    // (65) reads slot 33 and 200 reads slot 0.
    return static_cast<std::size_t>(code < FontMetrics::kFirstCode || code > last ? 0
                                                                                   : code - FontMetrics::kFirstCode);
}

// A measured box with y growing downwards.
struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

Box Union(const Box& a, const Box& b)
{
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    // The result spans both boxes even when they are apart. For example, (0, 0, 2, 2) and (5, 1,
    // 1, 4) give (0, 0, 6, 5).
    return {left, top, right - left, bottom - top};
}

// Texture corners of a rectangle of the atlas given in texels with v counted up from
// the bottom row; both coordinates are divided by the width.
BitmapFont::GlyphUVs CornersOf(float left, float bottom, float right, float top, float width)
{
    const float u0 = left / width;
    const float u1 = right / width;
    const float v0 = bottom / width;
    const float v1 = top / width;
    return {{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
}

BitmapFont::InkBox Widened(const BitmapFont::InkBox& ink, std::int32_t cell)
{
    // The widening is clamped to the cell: an ink box of 0..3 in a cell of 16 becomes 0..4, never
    // -1.
    return {std::max(ink.left - 1, 0), std::max(ink.bottom - 1, 0), std::min(ink.right + 1, cell),
            std::min(ink.top + 1, cell)};
}

} // namespace

Core::String GetDefaultFontPath()
{
    return Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
}

BitmapFont::BitmapFont(const Core::String& path) : path_(path.empty() ? GetDefaultFontPath() : path)
{
    if (Renderer::TextureManager* textures = Renderer::GetTextureManager()) {
        // Without a texture manager, atlas_ stays empty. FindInk then keeps whole cells, and
        // ComputeGlyphUVs leaves every coordinate zero.
        atlas_ = textures->GetTexture(path_ + ".png", true);
    }
    LoadFontFile(PAL::ToNativePath((path_ + ".fbf").c_str()), metrics_);
    FindInk();
    ComputeGlyphUVs();
    textEffect_ = Renderer::CreateTexturedEffect();
    textEffect_->SetTexture(1, atlas_);
}

void BitmapFont::FindInk()
{
    const std::int32_t cell = GetCellSize();
    // Every glyph starts as the whole cell, and that stays whenever the image cannot be read or
    // fails the size checks.
    ink_.fill(InkBox{0, 0, cell, cell});
    Renderer::Image image;
    if (atlas_ && Renderer::LoadImageFile((path_ + ".png").ToStd(), image)) {
        FindInkInImage(image);
    }
}

// Cell rows run down from the image's top row, ink boxes count up from a cell's bottom.
void BitmapFont::FindInkInImage(const Renderer::Image& image)
{
    const std::int32_t cell = GetCellSize();
    // The image must be as wide as the texture and hold the whole grid, or the pixel reads below
    // would fall outside the cells.
    if (cell <= 0 || image.width != atlas_->GetWidth() || kCellsPerRow * cell > image.width ||
        kCellRows * cell > image.height) {
        return;
    }
    for (std::int32_t index = 0; index < FontMetrics::kGlyphCount; ++index) {
        const std::int32_t cellLeft = (index % kCellsPerRow) * cell;
        // Cells fill rows left to right: index 23 lies in column 3 and row 2.
        const std::int32_t cellTop = (index / kCellsPerRow) * cell;
        // The box starts inverted, so the first inked texel sets all four edges. A cell with no
        // ink stays empty.
        InkBox ink{cell, cell, 0, 0};
        for (std::int32_t y = 0; y < cell; ++y) {
            const std::uint8_t* row =
                image.pixels.data() + (static_cast<std::size_t>(cellTop + y) * image.width + cellLeft) * 4;
            for (std::int32_t x = 0; x < cell; ++x) {
                if (row[x * 4 + 3] != 0) {
                    // Image rows count down while ink rows count up. With a cell of 16, image row
                    // y = 0 gives bottom 15 and top 16.
                    ink = {std::min(ink.left, x), std::min(ink.bottom, cell - 1 - y), std::max(ink.right, x + 1),
                           std::max(ink.top, cell - y)};
                }
            }
        }
        // Empty cells store the all-zero box rather than the inverted one.
        ink_[static_cast<std::size_t>(index)] = ink.IsEmpty() ? InkBox{} : Widened(ink, cell);
    }
}

// Rows of cells run down from the top of the image, whose top row sits at v = 1. Both
// coordinates are divided by the width: atlases are square.
void BitmapFont::ComputeGlyphUVs()
{
    const float width = atlas_ ? static_cast<float>(atlas_->GetWidth()) : 0.0f;
    if (width <= 0.0f) {
        return;
    }
    const float cell = static_cast<float>(GetCellSize());
    for (std::size_t index = 0; index < uvs_.size(); ++index) {
        const float left = static_cast<float>(index % kCellsPerRow) * cell;
        // The v axis counts up from the bottom. With width 256 and cell 25, index 23 gets left 75
        // and bottom 256 - 50 - 25 = 181.
        const float bottom = width - static_cast<float>(index / kCellsPerRow) * cell - cell;
        uvs_[index] = CornersOf(left, bottom, left + cell, bottom + cell, width);
        const InkBox& ink = ink_[index];
        // The ink box is offset inside the same cell, so its corners fall within that cell's
        // corners.
        inkUVs_[index] = CornersOf(left + static_cast<float>(ink.left), bottom + static_cast<float>(ink.bottom),
                                   left + static_cast<float>(ink.right), bottom + static_cast<float>(ink.top), width);
    }
}

FontGlyph BitmapFont::GetGlyph(std::int32_t code) const
{
    return metrics_.glyphs[GlyphIndex(code)];
}

BitmapFont::GlyphUVs BitmapFont::GetGlyphUVs(std::int32_t code) const
{
    return uvs_[GlyphIndex(code)];
}

BitmapFont::InkBox BitmapFont::GetInkBox(std::int32_t code) const
{
    return ink_[GlyphIndex(code)];
}

BitmapFont::GlyphUVs BitmapFont::GetInkUVs(std::int32_t code) const
{
    return inkUVs_[GlyphIndex(code)];
}

std::int32_t BitmapFont::GetCellSize() const
{
    return metrics_.header[FontMetrics::kCellSize];
}

float BitmapFont::GetLineHeight() const
{
    return static_cast<float>(metrics_.header[FontMetrics::kLineHeight]);
}

void BitmapFont::MeasureString(const Core::String& text, float& width, float& height) const
{
    const float lineHeight = GetLineHeight();
    const float top = static_cast<float>(metrics_.header[FontMetrics::kMeasureOffset]);
    const float glyphTop = top + static_cast<float>(metrics_.header[FontMetrics::kSecondMeasureOffset]);
    const float spaceAdvance = static_cast<float>(GetGlyph(kSpace).advance);
    float penX = 0.0f;
    float penY = static_cast<float>(GetCellSize());
    Box total;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // The cast makes bytes above 127 negative, so GlyphIndex maps them to slot 0.
        const auto character = static_cast<signed char>(text[index]);
        Box box;
        if (character == '\r') {
            // A carriage return adds no box; only the pen's x changes.
            penX = 0.0f;
            continue;
        }
        if (character == '\n') {
            // A line feed adds a box one unit wide and a line tall at the current pen. The pen's x
            // is left where it was.
            box = {penX, penY, 1.0f, lineHeight};
            penY += lineHeight;
        } else {
            const FontGlyph glyph = GetGlyph(character);
            // Spacing applies only after the line's start, not before the first glyph.
            const float origin = penX == 0.0f ? 0.0f : penX + static_cast<float>(glyph.spacing);
            if (character == ' ' || character == '\t') {
                const float advance = character == ' ' ? spaceAdvance : kTabWidthInSpaces * spaceAdvance;
                // Blank characters give a box one unit tall at the measure offset, so they widen
                // the union but barely heighten it.
                box = {origin, penY - top, advance, 1.0f};
                penX = origin + advance;
            } else {
                box = {origin, penY - glyphTop + static_cast<float>(glyph.offsetY), static_cast<float>(glyph.width),
                       static_cast<float>(glyph.height)};
                // Subtracting the spacing cancels the spacing added to origin. For example, penX
                // 10, spacing 1 and advance 8 give origin 11 and a new penX of 18.
                penX = origin + static_cast<float>(glyph.advance) - static_cast<float>(glyph.spacing);
            }
        }
        // The first character's box replaces the starting box; a leading carriage return
        // leaves the starting box (0, 0, 0, 0) in the union.
        total = index == 0 ? box : Union(total, box);
    }
    // Only the extent is reported, not the union's offset.
    width = total.width;
    height = total.height;
}

} // namespace Engine
