#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Renderer {

// Which faces are culled, and whether culling is on.
class CullingState final : public StateOf<CullingState> {
public:
    std::int32_t face = CullFace::Back;
    bool cullingOn = true;

    static constexpr auto kSet = &IRenderer::SetCulling;
    static constexpr auto kGet = &IRenderer::GetCulling;
};

} // namespace Renderer
