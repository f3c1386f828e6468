/*
 * Moves the colour to the renderer in Apply and back from it in Retrieve.
 */
#include "renderer/Renderer_CurrentColorState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void CurrentColorState::Apply(IRenderer& renderer)
{
    renderer.SetCurrentColor(color);
}

void CurrentColorState::Retrieve(IRenderer& renderer)
{
    color = renderer.GetCurrentColor();
}

} // namespace Renderer
