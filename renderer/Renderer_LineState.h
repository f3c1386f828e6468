/*
 * Line width state: Apply hands it to IRenderer::SetLine, Retrieve fills it through GetLine, and
 * Reset restores width 1.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// Line width in pixels.
class LineState final : public StateOf<LineState> {
public:
    float width = 1.0f;

    static constexpr auto kSet = &IRenderer::SetLine;
    static constexpr auto kGet = &IRenderer::GetLine;
};

} // namespace Renderer
