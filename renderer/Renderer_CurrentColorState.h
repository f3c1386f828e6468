#pragma once

#include "core/Math_Color.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// The current vertex colour, applied through the renderer's current-colour operations.
class CurrentColorState final : public CopyableState<CurrentColorState> {
public:
    void Apply(IRenderer& renderer) override;
    void Retrieve(IRenderer& renderer) override;

    Math::Color color = Math::kWhite;
};

} // namespace Renderer
