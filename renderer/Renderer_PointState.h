/*
 * Point size state: Apply hands it to IRenderer::SetPoint, Retrieve fills it through GetPoint, and
 * Reset restores size 1.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// Point size in pixels.
class PointState final : public StateOf<PointState> {
public:
    float size = 1.0f;

    static constexpr auto kSet = &IRenderer::SetPoint;
    static constexpr auto kGet = &IRenderer::GetPoint;
};

} // namespace Renderer
