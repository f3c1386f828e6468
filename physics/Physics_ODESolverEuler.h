#pragma once

#include "physics/Physics_ODESolver.h"

namespace Physics2D {

// First-order explicit step: y := y + dt f(t, y).
class ODESolverEuler : public ODESolver {
public:
    using ODESolver::ODESolver;

    void Step(float dt) override;

    const char* GetClassName() const override { return "Physics2D::ODESolverEuler"; }
    std::uint32_t GetSize() const override { return sizeof(ODESolverEuler); }
};

} // namespace Physics2D
