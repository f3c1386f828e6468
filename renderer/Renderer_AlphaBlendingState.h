/*
 * kSet and kGet name the IRenderer setter and getter for this state; the defaults describe
 * source-alpha over one-minus-source-alpha blending, left switched off.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Renderer {

// Blending and its two factors.
class AlphaBlendingState final : public StateOf<AlphaBlendingState> {
public:
    std::int32_t sourceFactor = BlendFactor::SourceAlpha;
    std::int32_t destinationFactor = BlendFactor::OneMinusSourceAlpha;
    bool blendingOn = false;

    static constexpr auto kSet = &IRenderer::SetAlphaBlending;
    static constexpr auto kGet = &IRenderer::GetAlphaBlending;
};

} // namespace Renderer
