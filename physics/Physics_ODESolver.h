#pragma once

#include "core/Core_Object.h"

#include <cstddef>
#include <vector>

namespace Physics2D {

class RigidBody;

// Advances a small state vector of floats by one time step, given a function that
// writes the rate of change of every element. A rigid body owns two of them: one
// over its velocity and one over its pose.
class ODESolver : public Core::Object {
public:
    // (time, vector to differentiate at, vector to write the derivative into, body);
    // the input and the output may be the same vector.
    using DerivativeFunction = void (*)(float time, const std::vector<float>& state,
                                        std::vector<float>& derivative, RigidBody* body);

    ODESolver() = default;
    ODESolver(DerivativeFunction derivative, const std::vector<float>& initialState, RigidBody* body);

    virtual void Step(float dt) = 0;

    void SetTime(float time) { time_ = time; }
    float GetTime() const { return time_; }
    void SetBody(RigidBody* body) { body_ = body; }
    RigidBody* GetBody() const { return body_; }
    void SetDerivativeFunction(DerivativeFunction derivative) { derivative_ = derivative; }
    DerivativeFunction GetDerivativeFunction() const { return derivative_; }
    std::vector<float>& GetState() { return state_; }
    const std::vector<float>& GetState() const { return state_; }

    // True when every vector of the integrator has exactly size elements, so that
    // Step stays within them; a solver read from a damaged stream may not.
    virtual bool HasStateSize(std::size_t size) const;

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

protected:
    void Derive(float time, const std::vector<float>& at, std::vector<float>& into) const
    {
        derivative_(time, at, into, body_);
    }
    // state := output, reusing the state's storage.
    void CommitOutput();

    std::vector<float> state_;
    std::vector<float> output_;
    float time_ = 0.0f;

private:
    DerivativeFunction derivative_ = nullptr;
    RigidBody* body_ = nullptr;
};

} // namespace Physics2D
