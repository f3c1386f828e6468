#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_ViewportRect.h"

#include <cstdint>

namespace Renderer {
class IRenderer;
}

namespace Engine {

// The rectangle of the window one view of the scene is drawn into, in window pixels
// from the bottom-left corner. Begin and End set and restore the renderer's viewport
// and scissor around a pass; the clears stay inside the rectangle between them.
class Viewport : public Core::Object {
public:
    Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    void SetClearColor(const Math::Color& color) { clearColor_ = color; }
    const Math::Color& GetClearColor() const { return clearColor_; }
    // The texture of the file from the texture cache, not mipmapped, drawn behind the
    // scene; a file that cannot be loaded gives the cache's fallback texture. Without
    // a texture cache the viewport has no background.
    void SetBackground(const Core::String& fileName);
    const Core::SmartPointer<Renderer::ITexture>& GetBackground() const { return background_; }

    // Saves the renderer's viewport and scissor, then sets both to the rectangle
    // (scissor test on).
    void Begin(Renderer::IRenderer& renderer);
    // Restores the saved viewport, then the saved scissor.
    void End(Renderer::IRenderer& renderer);
    // The colour buffer, to the clear colour.
    void Clear(Renderer::IRenderer& renderer);
    // Colour, depth (1.0) and stencil (0).
    void ClearAll(Renderer::IRenderer& renderer);
    // Queues the background, when there is one, as a screen quad over the rectangle.
    void DrawBackground();

    // The rectangle; the framework's viewport object reads and writes it directly.
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;

private:
    Math::Color clearColor_;
    Renderer::ViewportRect savedViewport_;
    Renderer::ScissorState savedScissor_;
    Core::SmartPointer<Renderer::ITexture> background_;
};

} // namespace Engine
