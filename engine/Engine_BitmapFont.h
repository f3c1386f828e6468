#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Vector2D.h"
#include "engine/Engine_FontFile.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

namespace Renderer {
struct Image;
} // namespace Renderer

#include <array>
#include <cstdint>

namespace Engine {

// A fixed-layout bitmap font: an atlas of 96 square cells, ten to a row, for the
// character codes 32 to 127 (path + ".png"), and the metrics of those characters
// (path + ".fbf"). Immutable once built. Not registered and not saved: text nodes and
// the GUI save the path and build or fetch the font again.
class BitmapFont : public Core::Object {
public:
    // Four texture corners of a glyph cell: left/low v, right/low v, right/high v, left/high v.
    using GlyphUVs = std::array<Math::Vector2D, 4>;

    // The part of a glyph's cell that can show, in texels from the cell's lower-left
    // corner: the cell's texels whose alpha is not 0, widened by one texel on every side
    // (filtering between texels reaches that far) and kept inside the cell. Where the
    // atlas's pixels are unknown it is the whole cell; a cell without ink gives an
    // empty box.
    struct InkBox {
        std::int32_t left = 0;
        std::int32_t bottom = 0;
        std::int32_t right = 0;
        std::int32_t top = 0;

        bool IsEmpty() const { return right <= left || top <= bottom; }
        bool operator==(const InkBox&) const = default;
    };

    // Loads the font; never fails. An empty path means the default font under the
    // executable's folder. A missing metrics file leaves every metric zero; a missing
    // atlas gives the texture cache's test pattern. Without a renderer (no texture
    // cache) there is no atlas and every texture coordinate is zero.
    explicit BitmapFont(const Core::String& path);

    // The metrics of a character; codes outside 32 to 127 give the space's.
    FontGlyph GetGlyph(std::int32_t code) const;
    GlyphUVs GetGlyphUVs(std::int32_t code) const;
    InkBox GetInkBox(std::int32_t code) const;
    // The texture corners of the ink box, in the order of GetGlyphUVs.
    GlyphUVs GetInkUVs(std::int32_t code) const;
    // The side of every atlas cell and glyph quad, texels.
    std::int32_t GetCellSize() const;
    float GetLineHeight() const;
    const Core::SmartPointer<Renderer::ITexture>& GetTexture() const { return atlas_; }
    // The textured effect, with the atlas in texture slot 1, that every text drawn in
    // this font shares, so that the render queue draws consecutive texts of one font as
    // one run.
    const Core::SmartPointer<Renderer::Effect>& GetTextEffect() const { return textEffect_; }
    // The path without extension as it was resolved (the default font's full path).
    const Core::String& GetPath() const { return path_; }
    const FontMetrics& GetMetrics() const { return metrics_; }

    // Width and height of the union of the characters' boxes, laid out as the GUI
    // measures captions: a carriage return returns the pen to x 0, a line feed only
    // moves it down a line. The empty text gives 0 x 0.
    void MeasureString(const Core::String& text, float& width, float& height) const;

private:
    void ComputeGlyphUVs();
    // Ink boxes from the atlas's pixels, read once here; whole cells when the image
    // cannot be read or does not hold the cells the texture coordinates name.
    void FindInk();
    void FindInkInImage(const Renderer::Image& image);

    FontMetrics metrics_;
    std::array<GlyphUVs, FontMetrics::kGlyphCount> uvs_{};
    std::array<InkBox, FontMetrics::kGlyphCount> ink_{};
    std::array<GlyphUVs, FontMetrics::kGlyphCount> inkUVs_{};
    Core::String path_;
    Core::SmartPointer<Renderer::ITexture> atlas_;
    Core::SmartPointer<Renderer::Effect> textEffect_;
};

// The default font's path: the executable's folder and "\Resources\Fonts\DefaultFont\DefaultFont".
Core::String GetDefaultFontPath();

} // namespace Engine
