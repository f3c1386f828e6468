#pragma once

#include "core/Math_Color.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Renderer {

// Fog: its mode, colour, linear range and density.
class FogState final : public StateOf<FogState> {
public:
    FogState(std::int32_t modeValue, const Math::Color& colorValue, float startValue, float endValue,
             float densityValue, bool on);

    // Linear fog from 0 to 100, density 0, off; the colour stays as it is.
    void ResetValues();

    std::int32_t mode;
    Math::Color color;
    float start;
    float end;
    float density;
    bool fogOn;

    static constexpr auto kSet = &IRenderer::SetFog;
    static constexpr auto kGet = &IRenderer::GetFog;
};

} // namespace Renderer
