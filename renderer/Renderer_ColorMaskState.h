/*
 * kSet and kGet name the IRenderer colour-mask setter and getter; all four channels are written by
 * default.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// Which colour channels are written.
class ColorMaskState final : public StateOf<ColorMaskState> {
public:
    bool red = true;
    bool green = true;
    bool blue = true;
    bool alpha = true;

    static constexpr auto kSet = &IRenderer::SetColorMask;
    static constexpr auto kGet = &IRenderer::GetColorMask;
};

} // namespace Renderer
