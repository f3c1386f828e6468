/*
 * Runs a fixed pool of particles. Each step works out how many particles are due and asks the
 * emitter where each new one starts and which way it goes. It then moves the live particles along
 * a path under gravity and copies every particle into the engine's render records. Particles stay
 * in the pool between steps: a dead one keeps zero size until it is emitted again. The building
 * constructors and Initialize end in Populate, which sets every range and fills the pool.
 */
#include "zorvex/Zorvex_ParticleSystem.h"

#include "core/Core_ClassRegistry.h"
#include "core/Math_Random.h"
#include "core/Math_Scalar.h"
#include "zorvex/Zorvex_PointEmitter.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

QEL_REGISTER_CLASS(Zorvex::ParticleSystem, "Zorvex::ParticleSystem")

namespace Zorvex {

namespace {

// WarmUp steps are 0.01 s, so it runs 100 steps for each second asked.
constexpr float kWarmUpStep = 0.01f;

const Math::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Math::Vector2D kUnitScale(1.0f, 1.0f);

// The vector turned counter-clockwise by the angle in degrees, its length kept.
Math::Vector2D RotateVector2D(const Math::Vector2D& vector, float degrees)
{
    // Example: (1, 0) turned by 90 degrees gives about (0, 1), with length 1 kept.
    const float length = vector.Length();
    const float angle = std::atan2(vector.y, vector.x) + degrees * Math::kDegreesToRadians;
    return {length * std::cos(angle), length * std::sin(angle)};
}

float Draw(const auto& bounds)
{
    return Math::RandomFloat(bounds.first, bounds.second);
}

template <class T>
T Lerp(const T& from, const T& to, float t)
{
    return from + (to - from) * t;
}

Core::SmartPointer<ParticleEmitter> EveryDirectionFromTheOrigin()
{
    return QEL_NEW PointEmitter(Math::Point2D(0.0f, 0.0f), 0.0f, 360.0f);
}

} // namespace

ParticleSystem::ParticleSystem(const Core::String& texturePath, std::int32_t count, float size,
                               const Math::Vector2D& gravity)
    : ParticleSystem(texturePath, count, size, EveryDirectionFromTheOrigin(), gravity)
{
}

ParticleSystem::ParticleSystem(const Core::String& texturePath, std::int32_t count, float size,
                               const Core::SmartPointer<ParticleEmitter>& emitter, const Math::Vector2D& gravity)
    : ParticleSystemBase(texturePath, count, size)
{
    Populate(emitter, gravity);
}

// The emitter is cloned, not shared, so the copy's emitter and its script run apart from the
// source's; the particles and counters are copied as they are.
ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : ParticleSystemBase(source),
      particles_(source.particles_),
      gravity_(source.gravity_),
      emissionOrigin_(source.emissionOrigin_),
      startingColor_(source.startingColor_),
      endingColor_(source.endingColor_),
      startingScale_(source.startingScale_),
      endingScale_(source.endingScale_),
      emitter_(source.emitter_ ? static_cast<ParticleEmitter*>(source.emitter_->Clone()) : nullptr),
      particleDirection_(source.particleDirection_),
      deadCount_(source.deadCount_),
      spawnedCount_(source.spawnedCount_),
      lifeTime_(source.lifeTime_),
      rotationSpeed_(source.rotationSpeed_),
      speed_(source.speed_),
      emissionRate_(source.emissionRate_),
      emissionAccumulator_(source.emissionAccumulator_),
      recycleParticles_(source.recycleParticles_),
      destroyIfNotRecycling_(source.destroyIfNotRecycling_)
{
    RunOnCloneHook(source);
}

Core::Object* ParticleSystem::Clone() const
{
    return QEL_NEW ParticleSystem(*this);
}

void ParticleSystem::Initialize(const Core::String& texturePath, std::int32_t count, float size,
                                const Math::Vector2D& gravity)
{
    Initialize(texturePath, count, size, EveryDirectionFromTheOrigin(), gravity);
}

void ParticleSystem::Initialize(const Core::String& texturePath, std::int32_t count, float size,
                                const Core::SmartPointer<ParticleEmitter>& emitter, const Math::Vector2D& gravity)
{
    ParticleSystemBase::Initialize(texturePath, count, size);
    Populate(emitter, gravity);
}

void ParticleSystem::Populate(const Core::SmartPointer<ParticleEmitter>& emitter, const Math::Vector2D& gravity)
{
    gravity_ = gravity;
    // A null emitter is accepted here, but such a system emits nothing, since emission needs an
    // emitter.
    emitter_ = emitter;
    emissionOrigin_ = Math::Vector2D();
    startingColor_ = endingColor_ = {kWhite, kWhite};
    startingScale_ = endingScale_ = {kUnitScale, kUnitScale};
    particleDirection_ = kFaceFlight;
    deadCount_ = spawnedCount_ = 0;
    // By default each particle lives 1 s, speed is 0, and the rate equals the pool size per
    // second, so a pool of 200 uses all its particles in about the first second.
    lifeTime_ = {1.0f, 1.0f};
    rotationSpeed_ = speed_ = {0.0f, 0.0f};
    const auto count = static_cast<float>(GetParticleCount());
    emissionRate_ = {count, count};
    emissionAccumulator_ = 0.0f;
    recycleParticles_ = destroyIfNotRecycling_ = true;
    // Must come last, because drawing the pool uses the emitter and the ranges set above.
    FillPool();
}

void ParticleSystem::FillPool()
{
    const std::int32_t count = GetParticleCount();
    particles_.clear();
    particles_.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        Particle particle;
        DrawAfresh(particle);
        // Pushed before UpdateRenderParticle, which reads the particle back at index i.
        particles_.push_back(particle);
        UpdateRenderParticle(i);
    }
}

void ParticleSystem::DrawAfresh(Particle& particle)
{
    // The emitter writes the direction into the velocity; one that writes nothing
    // leaves the particle's own.
    if (emitter_) {
        emitter_->GetPositionAndDirection(0.0f, particle.spawnPosition, particle.velocity);
    }
    particle.velocity = particle.velocity * Draw(speed_);
    particle.life = Draw(lifeTime_);
    DrawAppearance(particle);
    particle.age = 0.0f;
    particle.angle = 0.0f;
    particle.rotationSpeed = 0.0f;
    // Every drawn particle starts dead; Emit draws its start and velocity again when it goes live.
    particle.alive = false;
}

void ParticleSystem::DrawAppearance(Particle& particle) const
{
    particle.startingScale = Math::RandomPoint(startingScale_.first, startingScale_.second);
    particle.endingScale = Math::RandomPoint(endingScale_.first, endingScale_.second);
    particle.startingColor = Math::RandomColor(startingColor_.first, startingColor_.second);
    particle.endingColor = Math::RandomColor(endingColor_.first, endingColor_.second);
}

void ParticleSystem::InternalUpdate(float dt)
{
    std::int32_t due = EmissionCount(dt);
    const auto poolSize = static_cast<std::int32_t>(particles_.size());
    // Recycling resets both counters each step, so the pool never runs out. Without recycling,
    // spawnedCount_ only grows until Reset.
    if (recycleParticles_) {
        spawnedCount_ = 0;
        deadCount_ = 0;
    } else if (spawnedCount_ >= poolSize) {
        due = 0;
        // With destroyIfNotRecycling_ set, the system destroys itself once every particle has been
        // spawned and has died: for example pool 100, spawned 100 and dead 100.
        if (destroyIfNotRecycling_ && deadCount_ >= poolSize) {
            Destroy();
            return;
        }
    }
    if (emitter_) {
        emitter_->Update(dt);
    }
    // displacement is how far the system moved since the last step and is given to new world
    // particles as extra velocity. The origin then moves on for the next step.
    const Math::Vector2D position = GetPosition();
    const Math::Vector2D displacement = position - emissionOrigin_;
    emissionOrigin_ = position;
    for (std::int32_t i = 0; i < poolSize; ++i) {
        Particle& particle = particles_[static_cast<std::size_t>(i)];
        // Dead slots are filled in pool order, one per due particle, and a particle emitted in
        // this step is moved in the same step.
        if (!particle.alive && due > 0 && emitter_) {
            Emit(particle, dt, position, displacement);
            --due;
            ++spawnedCount_;
        }
        if (particle.alive) {
            Move(particle, dt);
        }
        UpdateRenderParticle(i);
    }
    GameObject::InternalUpdate(dt);
}

// Whole particles due this step; the fraction is carried to the next. Particles due
// beyond the pool are dropped, not carried.
std::int32_t ParticleSystem::EmissionCount(float dt)
{
    // Example: a rate of 50 and dt 0.016 add 0.8, which emits nothing; the next step makes 1.6,
    // emits 1 and keeps 0.6.
    emissionAccumulator_ += dt * Draw(emissionRate_);
    const float whole = std::floor(emissionAccumulator_);
    emissionAccumulator_ -= whole;
    // Rates and accumulators read from a file may be anything: a count that is not a
    // positive number emits nothing.
    if (!(whole > 0.0f)) {
        return 0;
    }
    const auto poolSize = static_cast<float>(particles_.size());
    // Clamped to the pool: a whole of 250 with 100 particles gives 100.
    return whole >= poolSize ? static_cast<std::int32_t>(particles_.size()) : static_cast<std::int32_t>(whole);
}

void ParticleSystem::Emit(Particle& particle, float dt, const Math::Vector2D& position,
                          const Math::Vector2D& displacement)
{
    emitter_->GetPositionAndDirection(dt, particle.spawnPosition, particle.velocity);
    if (GetUseLocalCoordinates()) {
        particle.velocity = particle.velocity * Draw(speed_);
    } else {
        // World particles start where the emitter is in the world and carry the
        // system's motion of the last step.
        const float turn = GetRotationAngle();
        // The emitter-relative start and direction are turned by the system's rotation before the
        // world position is added.
        particle.spawnPosition = RotateVector2D(particle.spawnPosition, turn) + position;
        const Math::Vector2D direction = RotateVector2D(particle.velocity, turn);
        particle.velocity = direction * Draw(speed_) + displacement;
    }
    particle.life = Draw(lifeTime_);
    DrawAppearance(particle);
    particle.alive = true;
    // Only spinning particles draw a rotation speed; facing particles get their angle from the
    // heading in Move.
    if (particleDirection_ == kSpin) {
        particle.rotationSpeed = Draw(rotationSpeed_);
    }
}

void ParticleSystem::Move(Particle& particle, float dt)
{
    particle.age += dt;
    // A dead particle's scales are zeroed and deadCount_ grows; the non-recycling path reads
    // deadCount_ to decide when to destroy the system.
    if (particle.age > particle.life) {
        particle.alive = false;
        particle.age = 0.0f;
        particle.startingScale = Math::Vector2D();
        particle.endingScale = Math::Vector2D();
        ++deadCount_;
        return;
    }
    const float age = particle.age;
    // The position is computed from spawn point and age, not stepped: p = s + v*t + g*t*t/2. With
    // s (0, 0), v (10, 0), g (0, -10) and t 1, this gives (10, -5).
    particle.position = particle.spawnPosition + particle.velocity * age + gravity_ * 0.5f * age * age;
    if (particleDirection_ == kFaceFlight) {
        // The heading is the velocity at this age, v + g*t; with the numbers above it is (10,
        // -10), so the angle is -45 degrees.
        const Math::Vector2D heading = particle.velocity + gravity_ * age;
        particle.angle = std::atan2(heading.y, heading.x) * Math::kRadiansToDegrees;
    } else {
        particle.angle += particle.rotationSpeed;
    }
}

void ParticleSystem::UpdateRenderParticle(std::int32_t index)
{
    assert(index >= 0 && index < GetParticleCount() && static_cast<std::size_t>(index) < particles_.size());
    const Particle& particle = particles_[static_cast<std::size_t>(index)];
    Engine::ParticleSystem::Particle& record = GetParticleRecords()[index];
    // Dead particles are hidden by zero size; their other record fields keep their old values.
    if (!particle.alive) {
        record.sizeX = 0.0f;
        record.sizeY = 0.0f;
        return;
    }
    // A particle of no life lives only at age 0, with its ending values.
    const float t = particle.life > 0.0f ? particle.age / particle.life : 1.0f;
    // Example: age 0.25 and life 1 give t 0.25, so a scale going from (1, 1) to (0, 0) is (0.75,
    // 0.75).
    const Math::Vector2D size = Lerp(particle.startingScale, particle.endingScale, t);
    const Math::Color color = Lerp(particle.startingColor, particle.endingColor, t);
    record.x = particle.position.x;
    record.y = particle.position.y;
    record.z = 0.0f;
    record.sizeX = size.x;
    record.sizeY = size.y;
    record.angle = particle.angle;
    record.r = color.r;
    record.g = color.g;
    record.b = color.b;
    record.a = color.a;
}

void ParticleSystem::Reset()
{
    emissionAccumulator_ = 0.0f;
    spawnedCount_ = 0;
    deadCount_ = 0;
    // The origin is set to where the system is now, so the first step after a reset gives new
    // particles no displacement from an old position.
    emissionOrigin_ = GetPosition();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        DrawAfresh(particles_[i]);
        UpdateRenderParticle(static_cast<std::int32_t>(i));
    }
}

void ParticleSystem::WarmUp(float seconds)
{
    // Rejects zero, negative values and NaN.
    if (!(seconds > 0.0f)) {
        return;
    }
    // Example: 1.5 s gives 150 steps of 0.01 s; the count is capped at the int32 maximum.
    const double steps = std::trunc(static_cast<double>(seconds) * 100.0);
    const auto count = static_cast<std::int64_t>(std::fmin(steps, std::numeric_limits<std::int32_t>::max()));
    for (std::int64_t i = 0; i < count; ++i) {
        InternalUpdate(kWarmUpStep);
    }
}

void ParticleSystem::SetEmitter(const Core::SmartPointer<ParticleEmitter>& emitter)
{
    if (emitter) {
        emitter_ = emitter;
    }
}

} // namespace Zorvex
