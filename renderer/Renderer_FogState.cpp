/*
 * Builds fog states; a reset assigns a temporary that carries the state's own colour, so only the
 * colour survives.
 */
#include "renderer/Renderer_FogState.h"

namespace Renderer {

FogState::FogState(std::int32_t modeValue, const Math::Color& colorValue, float startValue, float endValue,
                   float densityValue, bool on)
    : mode(modeValue), color(colorValue), start(startValue), end(endValue), density(densityValue), fogOn(on)
{
}

void FogState::ResetValues()
{
    AssignValues(FogState(FogMode::Linear, color, 0.0f, 100.0f, 0.0f, false));
}

} // namespace Renderer
