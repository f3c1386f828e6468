#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Renderer {

// How polygons are rasterised: points, lines or filled.
class FillingState final : public StateOf<FillingState> {
public:
    std::int32_t mode = FillMode::Filled;

    static constexpr auto kSet = &IRenderer::SetFilling;
    static constexpr auto kGet = &IRenderer::GetFilling;
};

} // namespace Renderer
