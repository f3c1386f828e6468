/*
 * Lets two bodies slide along an axis fixed in body 1 while keeping their relative orientation.
 * Prepare stores the axis and the centre-of-mass offset in body 1's frame, plus the reference
 * angle. FillRows fills one angular row and one row along the axis's normal, which leaves motion
 * along the axis free. FillRows also overwrites worldAxis_ with that normal and raises
 * axisHoldsNormal_, so that a later Prepare can recover the axis.
 */
#include "physics/Physics_JointSlider.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_Geometry.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

QEL_REGISTER_CLASS(JointSlider, "Physics2D::JointSlider")

namespace {
constexpr std::int32_t kSliderRows = 2;
} // namespace

JointSlider::JointSlider() : Joint(Slider, kSliderRows) {}

JointSlider::JointSlider(const Math::Vector2D& axis, float erp)
    : Joint(Slider, kSliderRows, ClampERP(erp)), worldAxis_(axis)
{
}

// A slider prepared again after it has been filled (one of its bodies was
// replaced) keeps sliding along the axis of its last step rather than along the
// row normal that its world-axis field then holds.
void JointSlider::Prepare()
{
    if (axisHoldsNormal_) {
        worldAxis_ = -Perp(worldAxis_);
        axisHoldsNormal_ = false;
    }
    localAxis_ = TransformDirection(body1_->GetInverseMatrix(), worldAxis_);
    localAxis_.Normalize();
    worldOffset_ = body2_->GetCenterOfMass() - body1_->GetCenterOfMass();
    localOffset_ = TransformDirection(body1_->GetInverseMatrix(), worldOffset_);
    referenceAngle_ = GetRelativeOrientation();
}

void JointSlider::FillRows()
{
    // Using half the centre separation gives both bodies the same angular term q in row 1.
    const Math::Vector2D halfOffset = (body2_->GetCenterOfMass() - body1_->GetCenterOfMass()) * 0.5f;
    worldOffset_ = halfOffset;
    const Math::Vector2D normal = Perp(TransformDirection(body1_->GetRotationMatrix(), localAxis_));
    worldAxis_ = normal;
    axisHoldsNormal_ = true;
    const float q = Cross(halfOffset, normal);
    SetJacobian(0, Math::Vector2D(), 1.0f, Math::Vector2D(), -1.0f);
    SetJacobian(1, normal, q, -normal, q);

    const float k = PhysicsEngine::GetSimulationInverseStep() * erp_;
    worldOffset_ = halfOffset * 2.0f;
    const float angleError = GetRelativeOrientation() - referenceAngle_;
    // This is the drift of the separation from the offset recorded in Prepare, carried into body
    // 1's current frame.
    error_ = worldOffset_ - TransformDirection(body1_->GetMatrix(), localOffset_);
    SetRightHandSide(0, k * angleError * Math::kDegreesToRadians);
    // Only the part of the error across the axis is corrected. With normal (0, 1) and error (0.2,
    // 0.05), the right-hand side is 0.05 k.
    SetRightHandSide(1, Math::DotProduct(error_, normal) * k);
    SetUnbounded(0);
    SetUnbounded(1);
}

void JointSlider::Save(Core::File& file)
{
    Joint::Save(file);
    for (const auto* vector : {&localAxis_, &worldAxis_, &localOffset_, &worldOffset_, &error_}) {
        WriteVector2D(file, *vector);
    }
    file << referenceAngle_;
}

void JointSlider::Load(Core::File& file)
{
    Joint::Load(file);
    for (auto* vector : {&localAxis_, &worldAxis_, &localOffset_, &worldOffset_, &error_}) {
        ReadVector2D(file, *vector);
    }
    file >> referenceAngle_;
    // Prepare then takes the loaded worldAxis_ as an axis.
    axisHoldsNormal_ = false;
}

} // namespace Physics2D
