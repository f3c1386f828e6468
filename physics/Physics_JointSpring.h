#pragma once

#include "physics/Physics_JointNail.h"

namespace Physics2D {

// A nail whose first row is a spring and damper along the given axis.
class JointSpring : public JointNail {
public:
    JointSpring();
    JointSpring(const Math::Point2D& anchor, const Math::Vector2D& axis, float stiffness, float damping, float erp);
    // From script arguments (anchor table, axis table, stiffness, damping, ERP);
    // with fewer, or without the table first, the default-constructed joint.
    explicit JointSpring(lua_State* state);

    const char* GetClassName() const override { return "Physics2D::JointSpring"; }
    std::uint32_t GetSize() const override { return sizeof(JointSpring); }
    const char* GetScriptClassName() const override { return "JointSpring"; }
};

} // namespace Physics2D
