/*
 * Implements the weight generator. Evaluate multiplies the bound body's mass by the unit direction
 * and the magnitude, with no torque. Save and Load append the direction and magnitude after the
 * base record.
 */
#include "physics/Physics_GravityForce.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

QEL_REGISTER_CLASS(GravityForce, "Physics2D::GravityForce")

GravityForce::GravityForce() : GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f) {}

GravityForce::GravityForce(const Math::Vector2D& direction, float magnitude)
    : Force(Math::Point2D(), Math::Vector2D(), 0.0f, Gravity), direction_(direction), magnitude_(magnitude)
{
    // The direction is normalized so that the magnitude alone sets the strength: direction (3, 4),
    // magnitude 10 and mass 2 give the force (12, 16).
    direction_.Normalize();
}

void GravityForce::Evaluate(float)
{
    if (body_ == nullptr) {
        return;
    }
    const float mass = body_->GetMassProperties().GetMass();
    evaluatedForce_ = Math::Vector2D(mass * direction_.x * magnitude_, mass * direction_.y * magnitude_);
    evaluatedTorque_ = 0.0f;
}

Core::Object* GravityForce::Clone() const
{
    return new (__FILE__, __LINE__) GravityForce(*this);
}

void GravityForce::Save(Core::File& file)
{
    Force::Save(file);
    WriteVector2D(file, direction_);
    file << magnitude_;
}

void GravityForce::Load(Core::File& file)
{
    Force::Load(file);
    ReadVector2D(file, direction_);
    file >> magnitude_;
}

} // namespace Physics2D
