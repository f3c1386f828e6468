#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Engine_ParticleSystem.h"
#include "zorvex/Zorvex_GameObject.h"

#include <cstdint>

namespace Zorvex {

class Viewport;

// The game object that carries a particle drawable: a fixed number of particle
// records drawn as camera-facing quads of one texture, under the object's node. It
// holds what belongs to the drawing (culling size, blend factors, screen-space flag,
// local or world coordinates) and saves the records; it moves nothing itself (the
// emitting particle system writes the records every step).
//
// Textures come from the texture cache by path (callers pass the game directory
// followed by the resource path). A saved system keeps only the texture's file name
// and is loaded with the file of that name directly in the game directory's
// "\Resources\ParticleSystems" folder; a file that cannot be read gives the cache's
// test pattern.
class ParticleSystemBase : public GameObject {
public:
    // The class registry's system: no drawable and no records until Load.
    ParticleSystemBase() = default;
    // count particles (all hidden until written) of the texture, in local coordinates;
    // size is the side of the square culling box centred on the object.
    ParticleSystemBase(const Core::String& texturePath, std::int32_t count, float size);
    // The drawable is a clone of the source's: the texture is shared and the records
    // are copied, then both change on their own.
    ParticleSystemBase(const ParticleSystemBase& source);

    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    // The record count is checked against the bytes left (40 per record) before
    // anything is made; a failed stream leaves a drawable of the records read.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::ParticleSystemBase"; }
    std::uint32_t GetSize() const override { return sizeof(ParticleSystemBase); }

    // A new drawable of count particles of the texture replaces the current one; the
    // local-coordinates flag is kept. A negative count makes none.
    void Initialize(const Core::String& texturePath, std::int32_t count, float size);

    // Blend-factor codes of the render states (6 source alpha, 7 one minus source
    // alpha, 1 one, ...). Without a drawable the setters do nothing and the getters
    // give 0.
    void SetSrcBlendFactor(std::int32_t factor);
    std::int32_t GetSrcBlendFactor() const;
    void SetDstBlendFactor(std::int32_t factor);
    std::int32_t GetDstBlendFactor() const;
    // Off: particles are placed in world coordinates and stay where they were emitted
    // when the object moves.
    void SetUseLocalCoordinates(bool local);
    bool GetUseLocalCoordinates() const { return useLocalCoordinates_; }
    // Screen-space: one unit per pixel, origin at the window centre.
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;
    // True when the drawable's culling box is not wholly outside what the viewport's
    // camera sees; false without a viewport, a camera or a drawable. The index form
    // takes the current level's viewport of that number.
    bool IsInViewport(const Viewport* viewport) const;
    bool IsInViewportByIndex(std::int32_t viewportIndex) const;

    std::int32_t GetParticleCount() const { return particleCount_; }
    // The drawable's records, written in place; null without a drawable.
    Engine::ParticleSystem::Particle* GetParticleRecords() const;
    const Core::SmartPointer<Engine::ParticleSystem>& GetDrawable() const { return drawable_; }
    float GetBoundingSize() const { return size_; }

protected:
    // The script-constructor form of the game object, without a drawable.
    explicit ParticleSystemBase(lua_State* state) : GameObject(state) {}

private:
    void AttachDrawable(Engine::ParticleSystem* drawable);
    void SetBoundingSize(float size);

    std::int32_t particleCount_ = 0;
    bool useLocalCoordinates_ = true;
    Core::SmartPointer<Engine::ParticleSystem> drawable_;
    float size_ = 0.0f;
};

} // namespace Zorvex
