/*
 * Advances the state by Heun's method. Each Step derives at the start, predicts an Euler end point
 * into predictor_, derives again there and averages the two slopes. predictor_ is checked and
 * streamed along with the base vectors.
 */
#include "physics/Physics_ODESolverHeun.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

QEL_REGISTER_CLASS(ODESolverHeun, "Physics2D::ODESolverHeun")

ODESolverHeun::ODESolverHeun(DerivativeFunction derivative, const std::vector<float>& initialState,
                             RigidBody* body)
    : ODESolver(derivative, initialState, body), predictor_(initialState)
{
}

void ODESolverHeun::Step(float dt)
{
    const double halfStep = static_cast<double>(dt) * 0.5;
    Derive(time_, state_, output_);
    for (std::size_t i = 0; i < output_.size(); ++i) {
        predictor_[i] = static_cast<float>(static_cast<double>(dt) * output_[i] + state_[i]);
    }
    // The derivative is computed in place, which the callback allows.
    Derive(time_ + dt, predictor_, predictor_);
    for (std::size_t i = 0; i < output_.size(); ++i) {
        // With dt 0.1, state 1, start slope 2 and end slope 4, the new state is 1 + (2 + 4) × 0.05
        // = 1.3.
        output_[i] = static_cast<float>((static_cast<double>(output_[i]) + predictor_[i]) * halfStep + state_[i]);
    }
    CommitOutput();
    time_ += dt;
}

bool ODESolverHeun::HasStateSize(std::size_t size) const
{
    return ODESolver::HasStateSize(size) && predictor_.size() == size;
}

void ODESolverHeun::Save(Core::File& file)
{
    ODESolver::Save(file);
    WriteFloats(file, predictor_);
}

void ODESolverHeun::Load(Core::File& file)
{
    ODESolver::Load(file);
    ReadFloats(file, predictor_);
}

} // namespace Physics2D
