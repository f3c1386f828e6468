#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_TextRenderContext.h"
#include "gui/Gui_ImageEffect.h"
#include "gui/Gui_StringRenderContext.h"
#include "gui/Gui_TRectangle.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Core {
class File;
}

namespace GUI {

// The GUI's one drawing object: the current drawing state (colour, opacity, depth,
// clip rectangle, flips, smoothing) and the fills of screen objects from rectangles,
// textures and strings. GUI elements own their contexts and refill them in place; Draw
// and DrawString queue them on the render queue. Every drawing sequence starts with
// Reset, so no state carries from one element to the next. Main thread only.
class Graphics {
public:
    // Strings longer than this are cut here, so their 16-bit indices never wrap.
    static constexpr std::uint32_t kMaxGlyphs = 16384;

    Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Clip back to the whole display (its size read again from the renderer; 0 x 0
    // without one), depth 0, opacity 1, white, no flips, no smoothing, stipple 1 /
    // 0xAAAA / off. The font, the effects and the white texture stay.
    void Reset();
    // The alpha is kept but not drawn: the opacity is the alpha of everything drawn.
    void SetColor(const Math::Color& color) { color_ = color; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    // The render queue draws smaller depths first.
    void SetDepth(float depth) { depth_ = depth; }
    void SetClipRectangle(const NRectangle& clip) { clip_ = clip; }
    // Images only: strings are always drawn with nearest filtering.
    void SetSmooth(bool smooth) { smooth_ = smooth; }
    void SetFont(const Core::SmartPointer<Engine::BitmapFont>& font) { font_ = font; }

    const Math::Color& GetColor() const { return color_; }
    float GetOpacity() const { return opacity_; }
    float GetDepth() const { return depth_; }
    const NRectangle& GetClipRectangle() const { return clip_; }
    bool IsSmooth() const { return smooth_; }
    bool IsFlippedHorizontally() const { return flipHorizontal_; }
    bool IsFlippedVertically() const { return flipVertical_; }
    std::int32_t GetStippleFactor() const { return stippleFactor_; }
    std::uint16_t GetStipplePattern() const { return stipplePattern_; }
    bool IsStippleEnabled() const { return stippleEnabled_; }
    const Core::SmartPointer<Engine::BitmapFont>& GetFont() const { return font_; }
    const Core::SmartPointer<ImageEffect>& GetNearestEffect() const { return nearestEffect_; }
    const Core::SmartPointer<ImageEffect>& GetLinearEffect() const { return linearEffect_; }

    // Fills the quad with the rectangle cut to the clip. A rectangle cut away entirely
    // only makes the context invisible; it keeps its last fill. An image context also
    // takes the filter of the effect chosen for it.
    void DrawImage(Engine::TextRenderContext& context, const TRectangle& rect,
                   const Core::SmartPointer<Renderer::ITexture>& texture);
    // Lays the text out in the font from (x, y), the bottom-left of its first glyph
    // cell, one clipped quad per glyph. Tab moves four spaces, line feed starts the next
    // line at x one line height lower, carriage return does nothing. A text outside the
    // clip (the empty one too) leaves the context invisible and empty.
    void BuildString(Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                     const Engine::BitmapFont& font);
    // Queue a visible context on the render queue (which refuses one without effect).
    void Draw(const Core::SmartPointer<Engine::TextRenderContext>& context);
    void DrawString(const Core::SmartPointer<Engine::StringRenderContext>& context);

    // 54 bytes plus the font name: colour, clip, depth, opacity, the stipple values,
    // flips, smooth and the last component of the font's path. Load always takes the
    // font cache's font for the name.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

private:
    // The glyph's quad cut to the clip and appended; false when clipped away.
    bool AppendGlyph(Engine::StringRenderContext& context, const TRectangle& quad);

    Math::Color color_ = Math::kWhite;
    Core::SmartPointer<ImageEffect> nearestEffect_;
    Core::SmartPointer<ImageEffect> linearEffect_;
    Core::SmartPointer<Engine::BitmapFont> font_;
    NRectangle clip_;
    float depth_ = 0.0f;
    float opacity_ = 1.0f;
    std::int32_t stippleFactor_ = 1;
    std::uint16_t stipplePattern_ = 0xAAAA;
    bool stippleEnabled_ = false;
    bool flipHorizontal_ = false;
    bool flipVertical_ = false;
    bool smooth_ = false;
};

// (0, 0, display width, display height), read from the renderer; empty without one.
NRectangle GetDisplayRectangle();

// The graphics object every GUI element draws through: the HUD's, null without a HUD.
Graphics* GetGraphics();
// Set by the HUD when it is made and cleared when it goes.
void SetGraphics(Graphics* graphics);

} // namespace GUI
