#include "engine/Engine_BitmapFont.h"

#include "pal/PAL_Path.h"
#include "renderer/Renderer_TextureManager.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr std::int32_t kCellsPerRow = 10;
constexpr std::int32_t kSpace = 32;
constexpr std::int32_t kTabWidthInSpaces = 4;

std::size_t GlyphIndex(std::int32_t code)
{
    const std::int32_t last = FontMetrics::kFirstCode + FontMetrics::kGlyphCount - 1;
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
    return {left, top, right - left, bottom - top};
}

} // namespace

Core::String GetDefaultFontPath()
{
    return Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
}

BitmapFont::BitmapFont(const Core::String& path) : path_(path.empty() ? GetDefaultFontPath() : path)
{
    if (Renderer::TextureManager* textures = Renderer::GetTextureManager()) {
        atlas_ = textures->GetTexture(path_ + ".png", true);
    }
    LoadFontFile(PAL::ToNativePath((path_ + ".fbf").c_str()), metrics_);
    ComputeGlyphUVs();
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
    for (std::int32_t index = 0; index < FontMetrics::kGlyphCount; ++index) {
        const float left = static_cast<float>(index % kCellsPerRow) * cell;
        const float top = static_cast<float>(index / kCellsPerRow) * cell;
        const float u0 = left / width;
        const float u1 = (left + cell) / width;
        const float v0 = (width - top - cell) / width;
        const float v1 = (width - top) / width;
        uvs_[static_cast<std::size_t>(index)] = {{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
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
        const auto character = static_cast<signed char>(text[index]);
        Box box;
        if (character == '\r') {
            penX = 0.0f;
            continue;
        }
        if (character == '\n') {
            box = {penX, penY, 1.0f, lineHeight};
            penY += lineHeight;
        } else {
            const FontGlyph glyph = GetGlyph(character);
            const float origin = penX == 0.0f ? 0.0f : penX + static_cast<float>(glyph.spacing);
            if (character == ' ' || character == '\t') {
                const float advance = character == ' ' ? spaceAdvance : kTabWidthInSpaces * spaceAdvance;
                box = {origin, penY - top, advance, 1.0f};
                penX = origin + advance;
            } else {
                box = {origin, penY - glyphTop + static_cast<float>(glyph.offsetY), static_cast<float>(glyph.width),
                       static_cast<float>(glyph.height)};
                penX = origin + static_cast<float>(glyph.advance) - static_cast<float>(glyph.spacing);
            }
        }
        // The first character's box replaces the starting box; a leading carriage return
        // leaves the starting box (0, 0, 0, 0) in the union.
        total = index == 0 ? box : Union(total, box);
    }
    width = total.width;
    height = total.height;
}

} // namespace Engine
