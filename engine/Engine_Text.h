#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "core/Math_Vector2D.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_Node.h"
#include "renderer/Renderer_Effect.h"

#include <cstdint>

namespace Engine {

// The leaf that draws a string in a bitmap font: on every draw it lays the string
// out, rebuilds its glyph mesh (six vertices per character, so 6n for n characters,
// whitespace included; each glyph's quad covers the ink box of its cell, BitmapFont::InkBox)
// and queues one item with the font's atlas. One text unit is
// one atlas texel; the first line's quads sit on y = 0 and later lines go down by the
// font's line height. It takes its placement from the transformation group above it.
class Text : public Node {
public:
    // White, opaque, no font. The nearest-filter flag picks the nearest-filtered
    // textured effect, and such a node draws nothing.
    explicit Text(const Core::String& text = Core::String(), bool nearestFilter = false);
    // Copies text, colour, alpha, the reserved values and the flag, shares the font and
    // clones the glyph mesh.
    Text(const Text& source);

    Core::Object* Clone() const override;
    // The node's record; text; the font's path (empty without a font); colour (four
    // floats), alpha, the reserved vector, one flag byte and the four reserved floats.
    void Save(Core::File& file) override;
    // Reads the same; the font is built from the path (not through the font cache),
    // none for an empty path, and the effect is taken again as SetFont takes it.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::Text"; }
    std::uint32_t GetSize() const override { return sizeof(Text); }
    // The node's update callback only.
    void Update(float dt) override;
    // Lays out and queues the text; nothing while invisible, empty, nearest-filtered,
    // without a font, without a glyph to show or (not HUD) outside the current view.
    void Draw() override;
    void DrawTree() override { Draw(); }
    void Submit(const Math::Frustum&) override { Draw(); }

    void SetText(const Core::String& text) { text_ = text; }
    const Core::String& GetText() const { return text_; }
    // Texts draw with their font's effect (BitmapFont::GetTextEffect), shared by every
    // text of the font; without a font, or nearest-filtered, a text keeps an effect of
    // its own.
    void SetFont(const Core::SmartPointer<BitmapFont>& font);
    const Core::SmartPointer<BitmapFont>& GetFont() const { return font_; }
    // Only r, g and b reach the screen; the alpha replaces a.
    void SetColor(const Math::Color& color) { color_ = color; }
    const Math::Color& GetColor() const { return color_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    float GetAlpha() const { return alpha_; }
    bool IsNearestFilter() const { return nearestFilter_; }
    const Core::SmartPointer<Mesh>& GetGlyphMesh() const { return mesh_; }
    const Core::SmartPointer<Renderer::Effect>& GetTextEffect() const { return effect_; }

private:
    struct Bounds;
    void ResetMesh();
    // Appends the six vertices of every character; the bounds grow around the glyph quads.
    void LayOut(Bounds& bounds);
    void AddGlyphQuad(float left, float bottom, std::int32_t code, Bounds& bounds);
    void AddEmptyGlyph();

    Core::String text_;
    Core::SmartPointer<Mesh> mesh_;
    Core::SmartPointer<BitmapFont> font_;
    Math::Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float alpha_ = 1.0f;
    // Reserved values: copied, saved and loaded, never drawn with.
    Math::Vector2D reservedVector_;
    bool nearestFilter_ = false;
    float reserved0_ = 0.0f;
    float reserved1_ = 0.0f;
    Core::SmartPointer<Renderer::Effect> effect_;
    float reserved2_ = 1.0f;
    float reserved3_ = 0.0f;
};

} // namespace Engine
