#pragma once

#include "physics/Physics_Joint.h"

namespace Physics2D {

// Drives (angular velocity of body 1 − angular velocity of body 2) towards the
// speed, in radians per time unit, with a torque bounded by the maximum torque.
class JointAngularMotor : public Joint {
public:
    JointAngularMotor();
    JointAngularMotor(float speed, float maximumTorque);
    // From script arguments (speed, maximum torque); with fewer, the
    // default-constructed joint.
    explicit JointAngularMotor(lua_State* state);

    void FillRows() override;

    void SetSpeed(float speed) { speed_ = speed; }
    float GetSpeed() const { return speed_; }
    void SetMaxTorque(float maximumTorque) { maximumTorque_ = maximumTorque; }
    float GetMaxTorque() const { return maximumTorque_; }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::JointAngularMotor"; }
    std::uint32_t GetSize() const override { return sizeof(JointAngularMotor); }
    const char* GetScriptClassName() const override { return "JointAngularMotor"; }

private:
    float speed_ = 0.0f;
    float maximumTorque_ = 0.0f;
};

} // namespace Physics2D
