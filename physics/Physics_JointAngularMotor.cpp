/*
 * Implements the angular motor as a single solver row, with its bounds set from the maximum
 * torque. Save and Load append the speed and maximum torque after the base record.
 */
#include "physics/Physics_JointAngularMotor.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

namespace Physics2D {

QEL_REGISTER_CLASS(JointAngularMotor, "Physics2D::JointAngularMotor")

namespace {
constexpr std::int32_t kMotorRows = 1;
} // namespace

JointAngularMotor::JointAngularMotor() : Joint(AngularMotor, kMotorRows) {}

JointAngularMotor::JointAngularMotor(float speed, float maximumTorque)
    : Joint(AngularMotor, kMotorRows), speed_(speed), maximumTorque_(maximumTorque)
{
}

void JointAngularMotor::FillRows()
{
    SetJacobian(0, Math::Vector2D(), 1.0f, Math::Vector2D(), -1.0f);
    SetRightHandSide(0, speed_);
    // With the default maximum torque of 0, both bounds are 0, so the motor applies no torque.
    SetBounds(0, -maximumTorque_, maximumTorque_);
}

void JointAngularMotor::Save(Core::File& file)
{
    Joint::Save(file);
    file << speed_ << maximumTorque_;
}

void JointAngularMotor::Load(Core::File& file)
{
    Joint::Load(file);
    file >> speed_ >> maximumTorque_;
}

} // namespace Physics2D
