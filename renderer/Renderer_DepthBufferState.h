#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Renderer {

// Depth test, its compare function and depth writes.
class DepthBufferState final : public StateOf<DepthBufferState> {
public:
    std::int32_t compare = Compare::Less;
    bool testOn = true;
    bool writeOn = true;

    static constexpr auto kSet = &IRenderer::SetDepthBuffer;
    static constexpr auto kGet = &IRenderer::GetDepthBuffer;
};

} // namespace Renderer
