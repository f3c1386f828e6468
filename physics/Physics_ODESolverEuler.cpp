#include "physics/Physics_ODESolverEuler.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

QEL_REGISTER_CLASS(ODESolverEuler, "Physics2D::ODESolverEuler")

void ODESolverEuler::Step(float dt)
{
    Derive(time_, state_, output_);
    // The new state is committed as it is computed: a separate copy of a few floats
    // costs a library call.
    for (std::size_t i = 0; i < output_.size(); ++i) {
        output_[i] = static_cast<float>(static_cast<double>(dt) * output_[i] + state_[i]);
        state_[i] = output_[i];
    }
    time_ += dt;
}

} // namespace Physics2D
