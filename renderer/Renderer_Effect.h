#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_Technique.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Renderer {

// How a drawable is drawn: its techniques (technique 0, pass 0 is the one used) and
// the textures it binds. Shared by every drawable that uses it; a drawable that needs
// private changes takes a Clone.
class Effect : public Core::Object {
public:
    static constexpr std::int32_t kTextureSlotCount = 32;

    void AddTechnique(const Core::SmartPointer<Technique>& technique);
    Core::SmartPointer<Technique> GetTechnique(std::int32_t index) const;
    std::int32_t GetTechniqueCount() const;

    // Slots 0 to 31; null is allowed.
    void SetTexture(std::int32_t slot, const Core::SmartPointer<ITexture>& texture);
    Core::SmartPointer<ITexture> GetTexture(std::int32_t slot) const;

    // Draws of a transparent effect are sorted with the transparent ones.
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    bool IsTransparent() const { return transparent_; }

    // Pushes effect parameters into the effect's states before a draw; nothing here.
    virtual void UpdateStates();

    Core::Object* Clone() const override;

protected:
    // Copies the flag, the value, the textures (shared) and a Clone of every technique.
    void CopyInto(Effect& copy) const;

private:
    std::vector<Core::SmartPointer<Technique>> techniques_;
    std::array<Core::SmartPointer<ITexture>, kTextureSlotCount> textures_;
    bool transparent_ = false;
    // Copied by Clone; nothing reads it.
    float value_ = 0.0f;
};

// Builders of the effects the scene graph, the render queue and the GUI share. Each
// call makes a new, independent effect of one technique with one pass.
Core::SmartPointer<Effect> CreateBlendedEffect();
Core::SmartPointer<Effect> CreateTexturedEffect();
Core::SmartPointer<Effect> CreateTexturedNearestEffect();
Core::SmartPointer<Effect> CreateTextureReplaceEffect();
Core::SmartPointer<Effect> CreateColoredTexturedEffect();
// A ParticleEffect whose blending link is the pass's blending state.
Core::SmartPointer<Effect> CreateColoredTexturedParticleEffect();
Core::SmartPointer<Effect> CreateColoredEffect();
Core::SmartPointer<Effect> CreateSecondColoredEffect();

} // namespace Renderer
