#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Math_Color.h"
#include "core/Math_Vector2D.h"
#include "zorvex/Zorvex_ParticleEmitter.h"
#include "zorvex/Zorvex_ParticleSystemBase.h"

#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace Zorvex {

// The particle system that levels place: a pool of particles, one per record of the
// drawable, emitted by an emitter at a rate drawn every step, flying on ballistic
// paths under a constant gravity, changing size and colour linearly over their life,
// facing their direction of flight or spinning, and dying when their life is over.
// A system recycles its particles for ever, or emits its pool once and then, when
// told to, asks its layer to remove it.
//
// Units: positions in world units (the object's own when local coordinates are on),
// velocities and speeds in units per second, lifetimes in seconds, angles in degrees,
// rotation speeds in degrees per step, rates in particles per second.
//
// Every value drawn between two bounds is Math::RandomFloat's (both ends reachable),
// so one seed gives one run. A particle's draws come in this order: the emitter's
// own, speed, lifetime, starting scale, ending scale, starting colour, ending colour,
// and the rotation speed when particles spin; the rate is drawn once per step first.
//
// The pool and the records are made once: a step allocates nothing.
class ParticleSystem : public ParticleSystemBase {
public:
    struct Particle {
        Math::Color startingColor{0.0f, 0.0f, 0.0f, 1.0f};
        Math::Color endingColor{0.0f, 0.0f, 0.0f, 1.0f};
        Math::Vector2D position;
        Math::Vector2D spawnPosition;
        Math::Vector2D velocity;
        Math::Vector2D startingScale{1.0f, 1.0f};
        Math::Vector2D endingScale{1.0f, 1.0f};
        float angle = 0.0f;
        float rotationSpeed = 0.0f;
        float life = 0.0f;
        float age = 0.0f;
        bool alive = false;
    };

    // Particle direction modes.
    static constexpr std::int32_t kFaceFlight = 0;
    static constexpr std::int32_t kSpin = 1;

    // The class registry's system (then loaded): empty pool, no emitter.
    ParticleSystem() = default;
    // count particles, all dead, emitted by a point emitter at (0, 0) in every
    // direction (or by the emitter given, which the system shares), with white
    // colours, scales (1, 1), lifetime 1 s, no speed or rotation, a rate of count per
    // second, recycling and self-destruction when not recycling.
    ParticleSystem(const Core::String& texturePath, std::int32_t count, float size, const Math::Vector2D& gravity);
    ParticleSystem(const Core::String& texturePath, std::int32_t count, float size,
                   const Core::SmartPointer<ParticleEmitter>& emitter, const Math::Vector2D& gravity);
    // Script construction: texture path, count, size and a gravity table ("X", "Y");
    // with fewer than four arguments the system stays as the registry makes it.
    explicit ParticleSystem(lua_State* state);
    // Everything copied; the emitter is a clone of the source's. A copy whose cloned
    // script runs gets "OnClone" with the source.
    ParticleSystem(const ParticleSystem& source);

    const char* GetScriptClassName() const override { return "ParticleSystem"; }
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    // The pool count must equal the drawable's record count (and is checked against
    // the bytes left, 89 per particle); the emitter reference must name an emitter.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::ParticleSystem"; }
    std::uint32_t GetSize() const override { return sizeof(ParticleSystem); }
    // One step: emission, motion, the drawable's records, then the game object's step.
    // Without an emitter nothing is emitted.
    void InternalUpdate(float dt) override;

    // The constructors' work on a system made by the registry or a script: a new
    // drawable and pool of count particles with the settings of the constructors.
    void Initialize(const Core::String& texturePath, std::int32_t count, float size, const Math::Vector2D& gravity);
    void Initialize(const Core::String& texturePath, std::int32_t count, float size,
                    const Core::SmartPointer<ParticleEmitter>& emitter, const Math::Vector2D& gravity);

    // Settings; bounds apply to particles emitted afterwards, the rest from the next step.
    void SetEmissionRate(float minimum, float maximum) { emissionRate_ = {minimum, maximum}; }
    void GetEmissionRate(float& minimum, float& maximum) const { Get(emissionRate_, minimum, maximum); }
    void SetParticleLifeTime(float minimum, float maximum) { lifeTime_ = {minimum, maximum}; }
    void GetParticleLifeTime(float& minimum, float& maximum) const { Get(lifeTime_, minimum, maximum); }
    void SetParticleSpeed(float minimum, float maximum) { speed_ = {minimum, maximum}; }
    void GetParticleSpeed(float& minimum, float& maximum) const { Get(speed_, minimum, maximum); }
    void SetParticleRotationSpeed(float minimum, float maximum) { rotationSpeed_ = {minimum, maximum}; }
    void GetParticleRotationSpeed(float& minimum, float& maximum) const { Get(rotationSpeed_, minimum, maximum); }
    void SetParticleStartingColor(const Math::Color& first, const Math::Color& second)
    {
        startingColor_ = {first, second};
    }
    void GetParticleStartingColor(Math::Color& first, Math::Color& second) const { Get(startingColor_, first, second); }
    void SetParticleEndingColor(const Math::Color& first, const Math::Color& second) { endingColor_ = {first, second}; }
    void GetParticleEndingColor(Math::Color& first, Math::Color& second) const { Get(endingColor_, first, second); }
    void SetParticleStartingScale(const Math::Vector2D& first, const Math::Vector2D& second)
    {
        startingScale_ = {first, second};
    }
    void GetParticleStartingScale(Math::Vector2D& first, Math::Vector2D& second) const
    {
        Get(startingScale_, first, second);
    }
    void SetParticleEndingScale(const Math::Vector2D& first, const Math::Vector2D& second)
    {
        endingScale_ = {first, second};
    }
    void GetParticleEndingScale(Math::Vector2D& first, Math::Vector2D& second) const
    {
        Get(endingScale_, first, second);
    }
    void SetGravity(const Math::Vector2D& gravity) { gravity_ = gravity; }
    const Math::Vector2D& GetGravity() const { return gravity_; }
    // kFaceFlight, or kSpin (any other value keeps each particle's rotation speed).
    void SetParticleDirection(std::int32_t direction) { particleDirection_ = direction; }
    std::int32_t GetParticleDirection() const { return particleDirection_; }
    void SetRecycleParticles(bool recycle) { recycleParticles_ = recycle; }
    bool GetRecycleParticles() const { return recycleParticles_; }
    void SetDestroyIfNotRecycling(bool destroy) { destroyIfNotRecycling_ = destroy; }
    bool GetDestroyIfNotRecycling() const { return destroyIfNotRecycling_; }
    // The system shares the emitter; null is ignored.
    void SetEmitter(const Core::SmartPointer<ParticleEmitter>& emitter);
    ParticleEmitter* GetEmitter() const { return emitter_.Get(); }

    // Back to the freshly filled state: all dead, counters 0, values drawn anew, and
    // the emission origin at the object's position.
    void Reset();
    // trunc(seconds x 100) steps of 0.01 s (each one the whole step, script hook
    // included); nothing for 0 or less.
    void WarmUp(float seconds);
    // Writes drawable record i from particle i: a dead one only gets size 0.
    void UpdateRenderParticle(std::int32_t index);

    const std::vector<Particle>& GetParticles() const { return particles_; }
    std::int32_t GetDeadCount() const { return deadCount_; }
    std::int32_t GetSpawnedCount() const { return spawnedCount_; }
    float GetEmissionAccumulator() const { return emissionAccumulator_; }
    const Math::Vector2D& GetEmissionOrigin() const { return emissionOrigin_; }

    // The methods scripts call on particle systems ("ParticleSystem"): the game
    // object's and the system's own.
    static const luaL_Reg* ScriptMethods();

private:
    // The two values a particle's value is drawn between.
    template <class T>
    struct Bounds {
        T first{};
        T second{};
    };

    template <class T>
    static void Get(const Bounds<T>& bounds, T& first, T& second)
    {
        first = bounds.first;
        second = bounds.second;
    }

    // The constructors' settings for the drawable's particle count, then the pool.
    void Populate(const Core::SmartPointer<ParticleEmitter>& emitter, const Math::Vector2D& gravity);
    void FillPool();
    // A dead particle at rest with everything drawn anew from the bounds.
    void DrawAfresh(Particle& particle);
    void DrawAppearance(Particle& particle) const;
    std::int32_t EmissionCount(float dt);
    void Emit(Particle& particle, float dt, const Math::Vector2D& position, const Math::Vector2D& displacement);
    void Move(Particle& particle, float dt);

    std::vector<Particle> particles_;
    Math::Vector2D gravity_;
    Math::Vector2D emissionOrigin_;
    Bounds<Math::Color> startingColor_;
    Bounds<Math::Color> endingColor_;
    Bounds<Math::Vector2D> startingScale_;
    Bounds<Math::Vector2D> endingScale_;
    Core::SmartPointer<ParticleEmitter> emitter_;
    std::int32_t particleDirection_ = kFaceFlight;
    std::int32_t deadCount_ = 0;
    std::int32_t spawnedCount_ = 0;
    Bounds<float> lifeTime_{1.0f, 1.0f};
    Bounds<float> rotationSpeed_;
    Bounds<float> speed_;
    Bounds<float> emissionRate_;
    float emissionAccumulator_ = 0.0f;
    bool recycleParticles_ = true;
    bool destroyIfNotRecycling_ = true;
};

} // namespace Zorvex
