#include "physics/Physics_JointSpring.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

QEL_REGISTER_CLASS(JointSpring, "Physics2D::JointSpring")

JointSpring::JointSpring() : JointNail(Spring, Math::Point2D(), 0.0f) {}

JointSpring::JointSpring(const Math::Point2D& anchor, const Math::Vector2D& axis, float stiffness, float damping,
                         float erp)
    : JointNail(Spring, anchor, erp)
{
    // This comes after the base constructor because its SetAnchor resets the axis to (1, 0) and
    // the stiffness and damping to zero.
    SetSpring(axis, stiffness, damping);
}

} // namespace Physics2D
