#pragma once

#include "physics/Physics_ODESolver.h"

#include <array>

namespace Physics2D {

// Classical fourth-order Runge-Kutta step. Its weights use the single-precision
// constant 0.166667 for one sixth, so they add up to slightly more than 1.
class ODESolverRungeKuttaN4 : public ODESolver {
public:
    ODESolverRungeKuttaN4() = default;
    ODESolverRungeKuttaN4(DerivativeFunction derivative, const std::vector<float>& initialState, RigidBody* body);

    void Step(float dt) override;
    bool HasStateSize(std::size_t size) const override;

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::ODESolverRungeKuttaN4"; }
    std::uint32_t GetSize() const override { return sizeof(ODESolverRungeKuttaN4); }

private:
    // Stores state + factor * slope into target, element by element.
    void AdvanceFrom(std::vector<float>& target, const std::vector<float>& slope, float factor) const;

    std::array<std::vector<float>, 4> stages_;
};

} // namespace Physics2D
