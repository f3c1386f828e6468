#pragma once

#include "physics/Physics_ODESolver.h"

namespace Physics2D {

// Second-order predictor-corrector step: the mean of the slopes at the start and
// at the Euler-predicted end.
class ODESolverHeun : public ODESolver {
public:
    ODESolverHeun() = default;
    ODESolverHeun(DerivativeFunction derivative, const std::vector<float>& initialState, RigidBody* body);

    void Step(float dt) override;
    bool HasStateSize(std::size_t size) const override;

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::ODESolverHeun"; }
    std::uint32_t GetSize() const override { return sizeof(ODESolverHeun); }

private:
    std::vector<float> predictor_;
};

} // namespace Physics2D
