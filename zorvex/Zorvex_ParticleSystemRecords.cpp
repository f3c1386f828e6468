// The particle system's saved record, after the drawable's (ParticleSystemBase): the
// pool (int32 count, then per particle the starting and ending colours, four float32
// each; position, spawn position, velocity, starting and ending scale, two float32
// each; angle, rotation speed, life and age, float32 each; alive, one byte: 89
// bytes); gravity and emission origin (two float32 each); the colour bounds starting
// A, starting B, ending A, ending B (four float32 each); the scale bounds in the same
// order (two float32 each); the emitter (object reference); the particle direction,
// dead count and spawned count (int32 each); lifetime, rotation speed, speed and
// emission rate bounds, minimum then maximum, and the accumulator (float32 each); the
// recycle and destroy-if-not-recycling flags (one byte each).

#include "core/Core_File.h"
#include "zorvex/Zorvex_ParticleSystem.h"

namespace Zorvex {

namespace {

constexpr std::uint32_t kParticleBytes = 89;

void WriteParticle(Core::File& file, const ParticleSystem::Particle& p)
{
    file << p.startingColor << p.endingColor << p.position << p.spawnPosition << p.velocity << p.startingScale
         << p.endingScale << p.angle << p.rotationSpeed << p.life << p.age << p.alive;
}

void ReadParticle(Core::File& file, ParticleSystem::Particle& p)
{
    file >> p.startingColor >> p.endingColor >> p.position >> p.spawnPosition >> p.velocity >> p.startingScale >>
        p.endingScale >> p.angle >> p.rotationSpeed >> p.life >> p.age >> p.alive;
}

} // namespace

void ParticleSystem::Save(Core::File& file)
{
    ParticleSystemBase::Save(file);
    file << static_cast<std::int32_t>(particles_.size());
    for (const Particle& particle : particles_) {
        WriteParticle(file, particle);
    }
    file << gravity_ << emissionOrigin_ << startingColor_.first << startingColor_.second << endingColor_.first
         << endingColor_.second << startingScale_.first << startingScale_.second << endingScale_.first
         << endingScale_.second;
    file.WriteObject(emitter_);
    file << particleDirection_ << deadCount_ << spawnedCount_ << lifeTime_.first << lifeTime_.second
         << rotationSpeed_.first << rotationSpeed_.second << speed_.first << speed_.second << emissionRate_.first
         << emissionRate_.second << emissionAccumulator_ << recycleParticles_ << destroyIfNotRecycling_;
}

void ParticleSystem::Load(Core::File& file)
{
    ParticleSystemBase::Load(file);
    particles_.clear();
    std::int32_t count = 0;
    file.ReadCount(count, kParticleBytes);
    // Particle i drives record i of the drawable: the two lists must match.
    if (count != GetParticleCount()) {
        file.SetError();
        return;
    }
    particles_.resize(static_cast<std::size_t>(count));
    for (Particle& particle : particles_) {
        ReadParticle(file, particle);
    }
    file >> gravity_ >> emissionOrigin_ >> startingColor_.first >> startingColor_.second >> endingColor_.first >>
        endingColor_.second >> startingScale_.first >> startingScale_.second >> endingScale_.first >>
        endingScale_.second;
    file.ReadObject(emitter_);
    file >> particleDirection_ >> deadCount_ >> spawnedCount_ >> lifeTime_.first >> lifeTime_.second >>
        rotationSpeed_.first >> rotationSpeed_.second >> speed_.first >> speed_.second >> emissionRate_.first >>
        emissionRate_.second >> emissionAccumulator_ >> recycleParticles_ >> destroyIfNotRecycling_;
}

} // namespace Zorvex
