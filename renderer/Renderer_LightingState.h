#pragma once

#include "core/Math_Color.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// Fixed-function lighting: the global ambient colour and the light model.
class LightingState final : public StateOf<LightingState> {
public:
    Math::Color globalAmbient{0.2f, 0.2f, 0.2f, 1.0f};
    bool localViewer = true;
    bool lightingOn = false;

    static constexpr auto kSet = &IRenderer::SetLighting;
    static constexpr auto kGet = &IRenderer::GetLighting;
};

} // namespace Renderer
