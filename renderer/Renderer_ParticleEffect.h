#pragma once

#include "core/Core_SmartPointer.h"
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_Effect.h"

#include <cstdint>

namespace Renderer {

// An effect whose blend factors can change per draw: UpdateStates writes the two
// factors into the linked blending state, which is the one its pass applies.
class ParticleEffect : public Effect {
public:
    void SetBlendingLink(const Core::SmartPointer<AlphaBlendingState>& blending) { blending_ = blending; }
    const Core::SmartPointer<AlphaBlendingState>& GetBlendingLink() const { return blending_; }

    void SetSourceFactor(std::int32_t factor) { sourceFactor_ = factor; }
    std::int32_t GetSourceFactor() const { return sourceFactor_; }
    void SetDestinationFactor(std::int32_t factor) { destinationFactor_ = factor; }
    std::int32_t GetDestinationFactor() const { return destinationFactor_; }

    void UpdateStates() override;

    // The copy keeps the factors but has no blending link, so its UpdateStates changes nothing.
    Core::Object* Clone() const override;

private:
    Core::SmartPointer<AlphaBlendingState> blending_;
    std::int32_t sourceFactor_ = BlendFactor::SourceAlpha;
    std::int32_t destinationFactor_ = BlendFactor::OneMinusSourceAlpha;
};

} // namespace Renderer
