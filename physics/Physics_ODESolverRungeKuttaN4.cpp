/*
 * Advances an ODE state by one classical fourth-order Runge-Kutta step: four derivative
 * evaluations go into four stage buffers sized at construction, are combined into output_ and
 * committed, and only then does time_ move on. Save and Load put the four stages after the base
 * solver's data, in one fixed order.
 */
#include "physics/Physics_ODESolverRungeKuttaN4.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

QEL_REGISTER_CLASS(ODESolverRungeKuttaN4, "Physics2D::ODESolverRungeKuttaN4")

namespace {
constexpr float kOneSixth = 0.166667f;
} // namespace

// All four stages start as copies of the initial state, so their sizes match the state that Step
// indexes through output_.size().
ODESolverRungeKuttaN4::ODESolverRungeKuttaN4(DerivativeFunction derivative,
                                             const std::vector<float>& initialState, RigidBody* body)
    : ODESolver(derivative, initialState, body),
      stages_{initialState, initialState, initialState, initialState}
{
}

void ODESolverRungeKuttaN4::AdvanceFrom(std::vector<float>& target, const std::vector<float>& slope,
                                        float factor) const
{
    for (std::size_t i = 0; i < output_.size(); ++i) {
        target[i] = static_cast<float>(static_cast<double>(factor) * slope[i] + state_[i]);
    }
}

void ODESolverRungeKuttaN4::Step(float dt)
{
    auto& [s1, s2, s3, s4] = stages_;
    const float half = dt * 0.5f;
    Derive(time_, state_, s1);
    AdvanceFrom(s2, s1, half);
    // Each stage is derived in place, so s2 first holds state_ + dt/2 * k1 and then k2; with dt =
    // 0.1 the four evaluations fall at time_, time_ + 0.05 (twice) and time_ + 0.1.
    Derive(time_ + half, s2, s2);
    AdvanceFrom(s3, s2, half);
    Derive(half + time_, s3, s3);
    AdvanceFrom(s4, s3, dt);
    Derive(dt + time_, s4, s4);
    const double weight = static_cast<double>(dt) * kOneSixth;
    for (std::size_t i = 0; i < output_.size(); ++i) {
        const double sum = s4[i] + (2.0 * s3[i] + (2.0 * s2[i] + s1[i]));
        output_[i] = static_cast<float>(sum * weight + state_[i]);
    }
    CommitOutput();
    time_ = dt + time_;
}

bool ODESolverRungeKuttaN4::HasStateSize(std::size_t size) const
{
    if (!ODESolver::HasStateSize(size)) {
        return false;
    }
    for (const auto& stage : stages_) {
        if (stage.size() != size) {
            return false;
        }
    }
    return true;
}

void ODESolverRungeKuttaN4::Save(Core::File& file)
{
    ODESolver::Save(file);
    for (const auto& stage : stages_) {
        WriteFloats(file, stage);
    }
}

void ODESolverRungeKuttaN4::Load(Core::File& file)
{
    ODESolver::Load(file);
    for (auto& stage : stages_) {
        ReadFloats(file, stage);
    }
}

} // namespace Physics2D
