/*
 * Welds two bodies together. Prepare records where body 2's centre of mass sits relative to body
 * 1, in body 1's frame, and records their relative orientation. Each FillRows turns these into
 * three unbounded rows: two keep the offset and one keeps the angle. Save and Load stream the
 * three offset vectors and the reference angle after the base joint's data, in the same order.
 */
#include "physics/Physics_JointFixed.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_Geometry.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

QEL_REGISTER_CLASS(JointFixed, "Physics2D::JointFixed")

namespace {
constexpr std::int32_t kFixedRows = 3;
} // namespace

JointFixed::JointFixed() : JointFixed(0.7f) {}

JointFixed::JointFixed(float erp) : Joint(Fixed, kFixedRows, ClampERP(erp)) {}

void JointFixed::Prepare()
{
    worldOffset_ = body2_->GetCenterOfMass() - body1_->GetCenterOfMass();
    localOffset_ = TransformDirection(body1_->GetInverseMatrix(), worldOffset_);
    referenceAngle_ = GetRelativeOrientation();
}

void JointFixed::FillRows()
{
    rotatedOffset_ = TransformDirection(body1_->GetRotationMatrix(), localOffset_);
    SetJacobian(0, Math::Vector2D(1.0f, 0.0f), 0.0f, Math::Vector2D(-1.0f, 0.0f), -rotatedOffset_.y);
    SetJacobian(1, Math::Vector2D(0.0f, 1.0f), 0.0f, Math::Vector2D(0.0f, -1.0f), rotatedOffset_.x);
    SetJacobian(2, Math::Vector2D(), 1.0f, Math::Vector2D(), -1.0f);

    // This is the gain on each error. With ERP 0.7 and a step of 1/60 s, k = 60 × 0.7 = 42, so a
    // separation error of 0.01 gives a right-hand side of 0.42.
    const float k = PhysicsEngine::GetSimulationInverseStep() * erp_;
    worldOffset_ = body2_->GetCenterOfMass() - body1_->GetCenterOfMass();
    rotatedOffset_ = worldOffset_ - TransformDirection(body1_->GetMatrix(), localOffset_);
    SetRightHandSide(0, k * rotatedOffset_.x);
    SetRightHandSide(1, k * rotatedOffset_.y);
    // The angle row works in degrees until this conversion, so an angle error of 1 degree gives k
    // × 0.01745.
    SetRightHandSide(2, k * (GetRelativeOrientation() - referenceAngle_) * Math::kDegreesToRadians);
    for (std::int32_t row = 0; row < kFixedRows; ++row) {
        SetUnbounded(row);
    }
}

void JointFixed::Save(Core::File& file)
{
    Joint::Save(file);
    for (const auto* vector : {&localOffset_, &worldOffset_, &rotatedOffset_}) {
        WriteVector2D(file, *vector);
    }
    file << referenceAngle_;
}

void JointFixed::Load(Core::File& file)
{
    Joint::Load(file);
    for (auto* vector : {&localOffset_, &worldOffset_, &rotatedOffset_}) {
        ReadVector2D(file, *vector);
    }
    file >> referenceAngle_;
}

} // namespace Physics2D
