/*
 * Places each particle at a random point of a disk around center_ and sends it straight out from
 * the centre. Save writes the base emitter state and then the centre and radius, in the same order
 * Load reads them back.
 */
#include "zorvex/Zorvex_DiskEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Random.h"

#include <cmath>
#include <numbers>

QEL_REGISTER_CLASS(Zorvex::DiskEmitter, "Zorvex::DiskEmitter")

namespace Zorvex {

DiskEmitter::DiskEmitter(const Math::Point2D& center, float radius) : center_(center), radius_(radius) {}

Core::Object* DiskEmitter::Clone() const
{
    return FinishClone(QEL_NEW DiskEmitter(*this));
}

void DiskEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    file << center_ << radius_;
}

void DiskEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    file >> center_ >> radius_;
}

void DiskEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction)
{
    const float distance = Math::RandomFloat(0.0f, radius_);
    const float angle = Math::RandomFloat(0.0f, 2.0f * std::numbers::pi_v<float>);
    direction = Math::Vector2D(std::cos(angle), std::sin(angle));
    // Position and direction share one angle: from centre (10, 10), angle 0 and distance 50 give
    // position (60, 10), heading along +x.
    position = center_ + direction * distance;
}

} // namespace Zorvex
