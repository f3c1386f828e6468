/*
 * Holds a polygon depth offset as a factor, units and an on flag, and names IRenderer's
 * triangle-offset setter and getter as kSet and kGet.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// Depth offset of filled polygons.
class TriangleOffsetState final : public StateOf<TriangleOffsetState> {
public:
    float factor = 0.0f;
    float units = 0.0f;
    bool offsetOn = false;

    static constexpr auto kSet = &IRenderer::SetTriangleOffset;
    static constexpr auto kGet = &IRenderer::GetTriangleOffset;
};

} // namespace Renderer
