#pragma once

#include "core/Core_SmartPointer.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_TexturingState.h"

#include <cstdint>

namespace GUI {

// The effect of the GUI's quads and strings: texture unit 0 modulated by the colour
// and clamped to its edges, depth test without writes, alpha blending, fully
// transparent texels discarded, no lighting. Its texture filter follows the filter
// mode once UpdateStates has run.
class ImageEffect : public Renderer::Effect {
public:
    static constexpr std::int32_t kNearest = 0;
    static constexpr std::int32_t kLinear = 1;

    explicit ImageEffect(std::int32_t filterMode = kNearest);

    std::int32_t GetFilterMode() const { return filterMode_; }
    // 0 nearest, 1 linear; takes effect at the next UpdateStates.
    void SetFilterMode(std::int32_t filterMode) { filterMode_ = filterMode; }
    // Copies the filter mode into the texture-unit state.
    void UpdateStates() override;
    const Renderer::TextureUnit0State& GetTextureUnitState() const { return *textureUnit_; }

private:
    std::int32_t filterMode_;
    Core::SmartPointer<Renderer::TextureUnit0State> textureUnit_;
};

} // namespace GUI
