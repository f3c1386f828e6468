/*
 * Stores an effect's techniques and texture slots, and builds the shared preset effects. Each
 * preset goes through Build, which puts the listed states, in list order, into one new pass of one
 * new technique. It then adds that technique to the effect and sets the transparency flag. Clone
 * makes a new Effect and fills it through CopyInto, which derived effects can reuse for their own
 * copies.
 */
#include "renderer/Renderer_Effect.h"

#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_CloneList.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_CurrentColorState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_ParticleEffect.h"
#include "renderer/Renderer_TexturingState.h"

#include <initializer_list>

namespace Renderer {

void Effect::AddTechnique(const Core::SmartPointer<Technique>& technique)
{
    techniques_.push_back(technique);
}

Core::SmartPointer<Technique> Effect::GetTechnique(std::int32_t index) const
{
    // at() throws std::out_of_range for a bad index; a negative index converts to a huge size_t
    // and throws too.
    return techniques_.at(static_cast<std::size_t>(index));
}

std::int32_t Effect::GetTechniqueCount() const
{
    return static_cast<std::int32_t>(techniques_.size());
}

void Effect::SetTexture(std::int32_t slot, const Core::SmartPointer<ITexture>& texture)
{
    // Same range rule as GetTechnique: a slot outside 0 to 31, negative ones included, throws
    // std::out_of_range.
    textures_.at(static_cast<std::size_t>(slot)) = texture;
}

Core::SmartPointer<ITexture> Effect::GetTexture(std::int32_t slot) const
{
    return textures_.at(static_cast<std::size_t>(slot));
}

void Effect::UpdateStates() {}

Core::Object* Effect::Clone() const
{
    auto* copy = new (__FILE__, __LINE__) Effect();
    CopyInto(*copy);
    return copy;
}

void Effect::CopyInto(Effect& copy) const
{
    // Techniques are cloned so the copy's passes and states can change without touching this
    // effect.
    CloneList(copy.techniques_, techniques_);
    copy.textures_ = textures_;
    copy.transparent_ = transparent_;
    copy.value_ = value_;
}

namespace {

using StateList = std::initializer_list<Core::SmartPointer<State>>;

// Gives the effect one technique of one pass holding the states, in order.
Core::SmartPointer<Effect> Build(const Core::SmartPointer<Effect>& effect, StateList states, bool transparent)
{
    Core::SmartPointer<Technique> technique(new (__FILE__, __LINE__) Technique());
    Core::SmartPointer<Pass> pass(new (__FILE__, __LINE__) Pass());
    for (const Core::SmartPointer<State>& state : states) {
        pass->AddState(state);
    }
    technique->AddPass(pass);
    // Called only after the pass holds all its states and is in the technique.
    technique->BuildRestoreStates();
    effect->AddTechnique(technique);
    effect->SetTransparent(transparent);
    // Returns the same effect it was given, so a derived effect built by the caller comes back
    // filled.
    return effect;
}

Core::SmartPointer<Effect> Build(StateList states, bool transparent)
{
    return Build(Core::SmartPointer<Effect>(new (__FILE__, __LINE__) Effect()), states, transparent);
}

Core::SmartPointer<State> DepthTestOnly()
{
    auto* depth = new (__FILE__, __LINE__) DepthBufferState();
    // Fragments are depth-tested with Less, but depth writes are off, so these draws do not hide
    // later ones.
    depth->compare = Compare::Less;
    depth->testOn = true;
    depth->writeOn = false;
    return depth;
}

Core::SmartPointer<AlphaBlendingState> Blending()
{
    auto* blending = new (__FILE__, __LINE__) AlphaBlendingState();
    // Standard alpha blending: result = source × alpha + destination × (1 − alpha); an alpha of
    // 0.25 gives 25% source and 75% destination.
    blending->sourceFactor = BlendFactor::SourceAlpha;
    blending->destinationFactor = BlendFactor::OneMinusSourceAlpha;
    blending->blendingOn = true;
    return blending;
}

Core::SmartPointer<State> AlphaTest()
{
    auto* alphaTest = new (__FILE__, __LINE__) AlphaTestingState();
    // Discards only fragments whose alpha is exactly 0.
    alphaTest->compare = Compare::NotEqual;
    alphaTest->reference = 0.0f;
    alphaTest->testOn = true;
    return alphaTest;
}

Core::SmartPointer<State> LightingOff()
{
    return new (__FILE__, __LINE__) LightingState();
}

Core::SmartPointer<State> CullingOff()
{
    auto* culling = new (__FILE__, __LINE__) CullingState();
    // The face is set to Back, but culling is off, so both faces are drawn.
    culling->face = CullFace::Back;
    culling->cullingOn = false;
    return culling;
}

Core::SmartPointer<State> WhiteColor()
{
    auto* color = new (__FILE__, __LINE__) CurrentColorState();
    color->color = Math::kWhite;
    return color;
}

Core::SmartPointer<State> TextureUnit0(std::int32_t environment, std::int32_t filter, std::int32_t wrap)
{
    auto* unit = new (__FILE__, __LINE__) TextureUnit0State();
    unit->enabled = true;
    unit->environmentMode = environment;
    unit->filter = filter;
    unit->wrapS = wrap;
    unit->wrapT = wrap;
    return unit;
}

} // namespace

Core::SmartPointer<Effect> CreateBlendedEffect()
{
    // No texture unit, so only the current colour or vertex colours show.
    return Build({DepthTestOnly(), Blending(), CullingOff()}, true);
}

Core::SmartPointer<Effect> CreateTexturedEffect()
{
    // Blends, yet is not flagged transparent, so its draws are not sorted with the transparent
    // ones.
    return Build({TextureUnit0(TextureEnvironment::Modulate, TextureFilter::Linear, TextureWrap::Repeat),
                  DepthTestOnly(), Blending(), AlphaTest(), LightingOff(), CullingOff()},
                 false);
}

Core::SmartPointer<Effect> CreateTexturedNearestEffect()
{
    // Unlike CreateTexturedEffect: nearest filtering, clamped coordinates and no culling state in
    // the pass.
    return Build({TextureUnit0(TextureEnvironment::Modulate, TextureFilter::Nearest, TextureWrap::ClampToEdge),
                  DepthTestOnly(), Blending(), AlphaTest(), LightingOff()},
                 false);
}

Core::SmartPointer<Effect> CreateTextureReplaceEffect()
{
    // Texels replace the fragment colour; no blending or alpha test.
    return Build({TextureUnit0(TextureEnvironment::Replace, TextureFilter::Linear, TextureWrap::Repeat),
                  DepthTestOnly()},
                 false);
}

Core::SmartPointer<Effect> CreateColoredTexturedEffect()
{
    // White current colour times a Modulate texture leaves the texel colour unchanged unless
    // vertex colours change it.
    return Build({WhiteColor(),
                  TextureUnit0(TextureEnvironment::Modulate, TextureFilter::Linear, TextureWrap::ClampToEdge),
                  DepthTestOnly(), Blending(), AlphaTest(), LightingOff(), CullingOff()},
                 true);
}

Core::SmartPointer<Effect> CreateColoredTexturedParticleEffect()
{
    Core::SmartPointer<ParticleEffect> effect(new (__FILE__, __LINE__) ParticleEffect());
    // The same blending object goes into the pass and into the link, so changes made through the
    // link reach the pass.
    Core::SmartPointer<AlphaBlendingState> blending = Blending();
    effect->SetBlendingLink(blending);
    return Build(effect,
                 {WhiteColor(),
                  TextureUnit0(TextureEnvironment::Modulate, TextureFilter::Linear, TextureWrap::Repeat),
                  DepthTestOnly(), blending, AlphaTest(), LightingOff(), CullingOff()},
                 true);
}

Core::SmartPointer<Effect> CreateColoredEffect()
{
    return Build({WhiteColor(), LightingOff(), DepthTestOnly(), Blending(), AlphaTest()}, false);
}

Core::SmartPointer<Effect> CreateSecondColoredEffect()
{
    // Each call still makes a new, separate effect.
    return CreateColoredEffect();
}

} // namespace Renderer
