/*
 * Holds the state shared by the integrators. Save and Load stream the state, the output and the
 * time, in that order.
 */
#include "physics/Physics_ODESolver.h"

#include "physics/Physics_Stream.h"

#include <algorithm>

namespace Physics2D {

ODESolver::ODESolver(DerivativeFunction derivative, const std::vector<float>& initialState, RigidBody* body)
    : state_(initialState), output_(initialState), derivative_(derivative), body_(body)
{
}

bool ODESolver::HasStateSize(std::size_t size) const
{
    return state_.size() == size && output_.size() == size;
}

void ODESolver::CommitOutput()
{
    // This writes output_.size() elements into state_, so state_ must be at least as long;
    // HasStateSize checks this.
    std::copy(output_.begin(), output_.end(), state_.begin());
}

void ODESolver::Save(Core::File& file)
{
    WriteFloats(file, state_);
    WriteFloats(file, output_);
    file << time_;
}

void ODESolver::Load(Core::File& file)
{
    ReadFloats(file, state_);
    ReadFloats(file, output_);
    file >> time_;
}

} // namespace Physics2D
