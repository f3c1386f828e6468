/*
 * Picks each particle's start point and heading for the emitter base: a uniformly random angle
 * gives a unit direction, and the start lies radius along it from the centre. Save and Load append
 * the centre and radius after the emitter's own record.
 */
#include "zorvex/Zorvex_CircleEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Random.h"

#include <cmath>
#include <numbers>

QEL_REGISTER_CLASS(Zorvex::CircleEmitter, "Zorvex::CircleEmitter")

namespace Zorvex {

CircleEmitter::CircleEmitter(const Math::Point2D& center, float radius) : center_(center), radius_(radius) {}

Core::Object* CircleEmitter::Clone() const
{
    return FinishClone(QEL_NEW CircleEmitter(*this));
}

void CircleEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    file << center_ << radius_;
}

void CircleEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    file >> center_ >> radius_;
}

void CircleEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction)
{
    // The step length is not used. Example: angle pi/2 gives direction (0, 1); with centre (0, 0)
    // and radius 100, the position is (0, 100).
    const float angle = Math::RandomFloat(0.0f, 2.0f * std::numbers::pi_v<float>);
    direction = Math::Vector2D(std::cos(angle), std::sin(angle));
    position = center_ + direction * radius_;
}

} // namespace Zorvex
