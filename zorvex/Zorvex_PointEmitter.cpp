/*
 * Implements the point emitter: construction, cloning, persistence and choosing each particle's
 * start. Save and Load write and read the point and then the two angles after the base emitter's
 * own data, so the two must keep the same order.
 */
#include "zorvex/Zorvex_PointEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Random.h"
#include "core/Math_Scalar.h"

#include <cmath>

QEL_REGISTER_CLASS(Zorvex::PointEmitter, "Zorvex::PointEmitter")

namespace Zorvex {

PointEmitter::PointEmitter(const Math::Point2D& point, float minimumAngle, float maximumAngle)
    : minimumAngle_(minimumAngle),
      maximumAngle_(maximumAngle),
      point_(point)
{
}

Core::Object* PointEmitter::Clone() const
{
    return FinishClone(QEL_NEW PointEmitter(*this));
}

void PointEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    file << point_ << minimumAngle_ << maximumAngle_;
}

void PointEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    file >> point_ >> minimumAngle_ >> maximumAngle_;
}

void PointEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction)
{
    position = point_;
    // The angle is drawn in degrees and then converted to radians. For example, a draw of 90 gives
    // the unit direction (cos 90°, sin 90°) = (0, 1).
    const float angle = Math::RandomFloat(minimumAngle_, maximumAngle_) * Math::kDegreesToRadians;
    direction = Math::Vector2D(std::cos(angle), std::sin(angle));
}

} // namespace Zorvex
