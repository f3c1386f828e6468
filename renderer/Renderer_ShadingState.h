/*
 * Shade-mode state holding a ShadeMode code: Apply and Retrieve go through IRenderer's SetShading
 * and GetShading, and Reset restores Smooth.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Renderer {

// Smooth or flat shading.
class ShadingState final : public StateOf<ShadingState> {
public:
    std::int32_t mode = ShadeMode::Smooth;

    static constexpr auto kSet = &IRenderer::SetShading;
    static constexpr auto kGet = &IRenderer::GetShading;
};

} // namespace Renderer
