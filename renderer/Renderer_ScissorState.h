#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

// The scissor rectangle in window pixels and the scissor test.
class ScissorState final : public StateOf<ScissorState> {
public:
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 640;
    std::int32_t height = 480;
    bool scissorOn = false;

    static constexpr auto kSet = &IRenderer::SetScissor;
    static constexpr auto kGet = &IRenderer::GetScissor;
};

} // namespace Renderer
