/*
 * Manages one viewport rectangle's renderer state. Begin saves and replaces the viewport and
 * scissor, and End puts the saved ones back, so every Begin needs a matching End on the same
 * renderer. The clears and the background quad work on the rectangle between them.
 */
#include "engine/Engine_Viewport.h"

#include "engine/Engine_TextRenderContext.h"
#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_TextureManager.h"

namespace Engine {

Viewport::Viewport(std::int32_t xValue, std::int32_t yValue, std::int32_t widthValue, std::int32_t heightValue)
    : x(xValue), y(yValue), width(widthValue), height(heightValue), savedViewport_{x, y, width, height, 0.0f, 1.0f}
{
}

void Viewport::SetBackground(const Core::String& fileName)
{
    Renderer::TextureManager* textures = Renderer::GetTextureManager();
    background_ = textures != nullptr ? textures->GetTexture(fileName, false) : nullptr;
}

void Viewport::Begin(Renderer::IRenderer& renderer)
{
    // The state is saved before anything is set; saving afterwards would make End restore this
    // viewport's own rectangle.
    savedViewport_ = renderer.GetViewport();
    renderer.GetScissor(savedScissor_);
    renderer.SetViewport({x, y, width, height, 0.0f, 1.0f});
    Renderer::ScissorState scissor;
    scissor.x = x;
    scissor.y = y;
    scissor.width = width;
    scissor.height = height;
    scissor.scissorOn = true;
    renderer.SetScissor(scissor);
}

void Viewport::End(Renderer::IRenderer& renderer)
{
    renderer.SetViewport(savedViewport_);
    renderer.SetScissor(savedScissor_);
}

void Viewport::Clear(Renderer::IRenderer& renderer)
{
    renderer.ClearColor(clearColor_);
}

void Viewport::ClearAll(Renderer::IRenderer& renderer)
{
    renderer.ClearAll(clearColor_, 1.0f, 0);
}

void Viewport::DrawBackground()
{
    RenderQueue* queue = RenderQueue::Get();
    if (!background_ || queue == nullptr) {
        return;
    }
    TextRenderContext quad;
    const float left = static_cast<float>(x);
    const float bottom = static_cast<float>(y);
    const float right = left + static_cast<float>(width);
    const float top = bottom + static_cast<float>(height);
    // The corners are in the same window pixels as the rectangle, the texture coordinates span the
    // whole image once, and the colour is white.
    quad.corners = {{{left, bottom, 0.0f}, {right, bottom, 0.0f}, {right, top, 0.0f}, {left, top, 0.0f}}};
    quad.texCoords = {{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}};
    quad.color = {1.0f, 1.0f, 1.0f, 1.0f};
    quad.texture = background_;
    queue->AddScreenQuad(quad);
}

} // namespace Engine
