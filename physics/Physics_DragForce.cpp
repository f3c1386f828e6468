/*
 * Implements the drag generator. Evaluate sets the force and torque opposite to the bound body's
 * velocity and angular velocity, scaled by the two coefficients. Save and Load append those
 * coefficients to the base record, in the same order.
 */
#include "physics/Physics_DragForce.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

QEL_REGISTER_CLASS(DragForce, "Physics2D::DragForce")

DragForce::DragForce() : DragForce(0.0f, 0.0f) {}

// A time to live of 0 keeps the generator alive for ever in Force::Update.
DragForce::DragForce(float linearCoefficient, float angularCoefficient)
    : Force(Math::Point2D(), Math::Vector2D(), 0.0f, Drag),
      linearCoefficient_(linearCoefficient),
      angularCoefficient_(angularCoefficient)
{
}

void DragForce::Evaluate(float)
{
    if (body_ == nullptr) {
        return;
    }
    const Math::Vector2D& velocity = body_->GetVelocity();
    // With linear coefficient 0.5 and velocity (4, -2), the force is (-2, 1).
    evaluatedForce_ = Math::Vector2D(-linearCoefficient_ * velocity.x, -linearCoefficient_ * velocity.y);
    evaluatedTorque_ = -angularCoefficient_ * body_->GetAngularVelocity();
}

Core::Object* DragForce::Clone() const
{
    return new (__FILE__, __LINE__) DragForce(*this);
}

void DragForce::Save(Core::File& file)
{
    Force::Save(file);
    file << linearCoefficient_ << angularCoefficient_;
}

void DragForce::Load(Core::File& file)
{
    Force::Load(file);
    file >> linearCoefficient_ >> angularCoefficient_;
}

} // namespace Physics2D
