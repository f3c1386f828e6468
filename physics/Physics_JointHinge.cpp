#include "physics/Physics_JointHinge.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

QEL_REGISTER_CLASS(JointHinge, "Physics2D::JointHinge")

JointHinge::JointHinge() : JointNail(Hinge, Math::Point2D(), 0.0f) {}

JointHinge::JointHinge(const Math::Point2D& anchor, float angleLimit, float erp) : JointNail(Hinge, anchor, erp)
{
    // This must follow the base constructor, because its SetAnchor resets the limit to 360
    // degrees.
    SetAngleLimit(angleLimit);
}

} // namespace Physics2D
