/*
 * kSet and kGet name the IRenderer dithering setter and getter; dithering is on by default.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// Colour dithering.
class DitheringState final : public StateOf<DitheringState> {
public:
    bool ditheringOn = true;

    static constexpr auto kSet = &IRenderer::SetDithering;
    static constexpr auto kGet = &IRenderer::GetDithering;
};

} // namespace Renderer
