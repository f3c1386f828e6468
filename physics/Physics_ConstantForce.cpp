/*
 * A force that stays the same for its whole time to live, in one of three modes. Through the
 * centre it gives only a force, at a point it also gives the torque of arm_ crossed with the
 * force, and a pure torque gives only a torque. All constructors delegate to the first: overloads
 * with a point act at it, and those without act through the centre. Direction-and-magnitude and
 * angle forms build the vector first. Evaluate ignores its time argument and writes the evaluated
 * force and torque, which Load reads back to recover the mode.
 */
#include "physics/Physics_ConstantForce.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_Geometry.h"

#include <cmath>

namespace Physics2D {

QEL_REGISTER_CLASS(ConstantForce, "Physics2D::ConstantForce")

namespace {

// The direction is normalised first, so only its direction counts: (3, 4) with magnitude 10 gives
// (6, 8).
Math::Vector2D Scaled(Math::Vector2D direction, float magnitude)
{
    direction.Normalize();
    return direction * magnitude;
}

Math::Vector2D FromDegrees(float angle, float magnitude)
{
    // Degrees are measured from the x axis toward the y axis: 90 with magnitude 2 gives about (0,
    // 2).
    const float radians = angle * Math::kDegreesToRadians;
    return Math::Vector2D(std::cos(radians), std::sin(radians)) * magnitude;
}

} // namespace

ConstantForce::ConstantForce(const Math::Point2D& point, const Math::Vector2D& vector, float timeToLive, Mode mode)
    : Force(point, vector, timeToLive, Constant), mode_(mode)
{
}

ConstantForce::ConstantForce() : ConstantForce(Math::Point2D(), Math::Vector2D(), 0.0f, ThroughCenter) {}

ConstantForce::ConstantForce(const Math::Point2D& point, const Math::Vector2D& vector, float timeToLive)
    : ConstantForce(point, vector, timeToLive, AtPoint)
{
}

ConstantForce::ConstantForce(const Math::Point2D& point, const Math::Vector2D& direction, float magnitude,
                             float timeToLive)
    : ConstantForce(point, Scaled(direction, magnitude), timeToLive, AtPoint)
{
}

ConstantForce::ConstantForce(const Math::Point2D& point, float angle, float magnitude, float timeToLive)
    : ConstantForce(point, FromDegrees(angle, magnitude), timeToLive, AtPoint)
{
}

ConstantForce::ConstantForce(const Math::Vector2D& vector, float timeToLive)
    : ConstantForce(Math::Point2D(), vector, timeToLive, ThroughCenter)
{
}

ConstantForce::ConstantForce(const Math::Vector2D& direction, float magnitude, float timeToLive)
    : ConstantForce(Math::Point2D(), Scaled(direction, magnitude), timeToLive, ThroughCenter)
{
}

ConstantForce::ConstantForce(float angle, float magnitude, float timeToLive)
    : ConstantForce(Math::Point2D(), FromDegrees(angle, magnitude), timeToLive, ThroughCenter)
{
}

// The torque is stored in both vector components, but only x is read, by Evaluate in PureTorque
// mode.
ConstantForce::ConstantForce(float torque, float timeToLive)
    : ConstantForce(Math::Point2D(), Math::Vector2D(torque, torque), timeToLive, PureTorque)
{
}

void ConstantForce::Evaluate(float)
{
    switch (mode_) {
    case ThroughCenter:
        evaluatedForce_ = vector_;
        evaluatedTorque_ = 0.0f;
        break;
    case PureTorque:
        evaluatedForce_ = Math::Vector2D();
        evaluatedTorque_ = vector_.x;
        break;
    case AtPoint:
        evaluatedForce_ = vector_;
        evaluatedTorque_ = Cross(arm_, vector_);
        break;
    }
}

Core::Object* ConstantForce::Clone() const
{
    return new (__FILE__, __LINE__) ConstantForce(*this);
}

// The saved form has no mode. It is taken from the last evaluation, which the
// saved data keeps: a torque without a force was a pure torque, a torque with a
// force acted at a point, anything else acted through the centre of mass.
void ConstantForce::Load(Core::File& file)
{
    Force::Load(file);
    const bool hasForce = evaluatedForce_ != Math::Vector2D();
    // A record with neither force nor torque loads as ThroughCenter, which is the default
    // constructor's mode.
    if (evaluatedTorque_ == 0.0f) {
        mode_ = ThroughCenter;
    } else {
        mode_ = hasForce ? AtPoint : PureTorque;
    }
}

} // namespace Physics2D
