#pragma once

#include "physics/Physics_JointNail.h"

namespace Physics2D {

// A nail whose relative turn is limited to plus or minus the angle limit (degrees).
class JointHinge : public JointNail {
public:
    JointHinge();
    JointHinge(const Math::Point2D& anchor, float angleLimit, float erp);
    // From script arguments (anchor table, angle limit, ERP); with fewer, or
    // without the table first, the default-constructed joint.
    explicit JointHinge(lua_State* state);

    const char* GetClassName() const override { return "Physics2D::JointHinge"; }
    std::uint32_t GetSize() const override { return sizeof(JointHinge); }
    const char* GetScriptClassName() const override { return "JointHinge"; }
};

} // namespace Physics2D
