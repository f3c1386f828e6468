/*
 * Pushes the effect's blend factors into its linked blending state, and clones the effect together
 * with its factors.
 */
#include "renderer/Renderer_ParticleEffect.h"

namespace Renderer {

void ParticleEffect::UpdateStates()
{
    // Without a link the factors are kept but reach no state.
    if (blending_) {
        blending_->sourceFactor = sourceFactor_;
        blending_->destinationFactor = destinationFactor_;
    }
}

Core::Object* ParticleEffect::Clone() const
{
    auto* copy = new (__FILE__, __LINE__) ParticleEffect();
    CopyInto(*copy);
    copy->sourceFactor_ = sourceFactor_;
    copy->destinationFactor_ = destinationFactor_;
    return copy;
}

} // namespace Renderer
