/*
 * Stencil settings as a render state, applied and read through IRenderer's SetStencilBuffer and
 * GetStencilBuffer; Reset restores the defaults below.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Renderer {

// Stencil test, its operations, reference and masks.
class StencilBufferState final : public StateOf<StencilBufferState> {
public:
    // Always with three Keep operations lets every fragment pass and leaves the buffer unchanged,
    // even with the test on.
    std::int32_t compare = Compare::Always;
    std::int32_t failOperation = StencilOperation::Keep;
    std::int32_t depthFailOperation = StencilOperation::Keep;
    std::int32_t passOperation = StencilOperation::Keep;
    std::int32_t reference = 0;
    // All bits set, so every stencil bit takes part in the compare.
    std::uint32_t compareMask = 0xFFFFFFFFu;
    // All bits set, so the operations may write every stencil bit.
    std::uint32_t writeMask = 0xFFFFFFFFu;
    bool testOn = false;

    static constexpr auto kSet = &IRenderer::SetStencilBuffer;
    static constexpr auto kGet = &IRenderer::GetStencilBuffer;
};

} // namespace Renderer
