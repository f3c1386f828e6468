#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Renderer {

// Alpha test with its compare function and reference alpha.
class AlphaTestingState final : public StateOf<AlphaTestingState> {
public:
    std::int32_t compare = Compare::Always;
    float reference = 0.0f;
    bool testOn = false;

    static constexpr auto kSet = &IRenderer::SetAlphaTesting;
    static constexpr auto kGet = &IRenderer::GetAlphaTesting;
};

} // namespace Renderer
