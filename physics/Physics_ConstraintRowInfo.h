#pragma once

#include "core/Core_SmartPointer.h"
#include "physics/Physics_RigidBody.h"

#include <cstdint>

namespace Physics2D {

// The bodies of one solver row and, for a friction row, the row whose multiplier
// bounds it and the friction coefficient.
class ConstraintRowInfo {
public:
    void SetFrictionLink(std::int32_t row) { frictionLink_ = row; }
    std::int32_t GetFrictionLink() const { return frictionLink_; }
    void SetFrictionCoefficient(float coefficient) { frictionCoefficient_ = coefficient; }
    float GetFrictionCoefficient() const { return frictionCoefficient_; }

    Core::SmartPointer<RigidBody> body1;
    Core::SmartPointer<RigidBody> body2;

private:
    std::int32_t frictionLink_ = -1;
    float frictionCoefficient_ = 0.0f;
};

} // namespace Physics2D
