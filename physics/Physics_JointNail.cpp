/*
 * Pins two bodies at one anchor. Prepare stores the anchor in each body's frame, the spring axis
 * in body 1's frame and the relative orientation. UpdateRowCount then decides whether a third,
 * one-sided angle-limit row is needed. FillRows rebuilds the world anchors and axis, fills two
 * rows along the axis and its perpendicular, and adds the limit row when one was counted. Hinge
 * and spring joints reuse all of this and differ only in what they set after construction.
 */
#include "physics/Physics_JointNail.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_Geometry.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"

#include <cmath>

namespace Physics2D {

QEL_REGISTER_CLASS(JointNail, "Physics2D::JointNail")

namespace {
// The margin is in degrees: the limit row appears 0.01 degrees before the limit is reached.
constexpr float kLimitMargin = 0.01f;
constexpr std::int32_t kNailRows = 2;
} // namespace

JointNail::JointNail() : Joint(Nail, kNailRows) {}

JointNail::JointNail(const Math::Point2D& anchor, float erp) : JointNail(Nail, anchor, erp) {}

JointNail::JointNail(TypeCode type, const Math::Point2D& anchor, float erp) : Joint(type, kNailRows)
{
    SetAnchor(anchor, erp);
}

void JointNail::SetAnchor(const Math::Point2D& anchor, float erp)
{
    erp_ = ClampERP(erp);
    worldAnchor1_ = anchor;
    worldAnchor2_ = anchor;
    worldAxis_ = Math::Vector2D(1.0f, 0.0f);
    stiffness_ = 0.0f;
    damping_ = 0.0f;
    angleLimit_ = 360.0f;
}

void JointNail::SetSpring(const Math::Vector2D& axis, float stiffness, float damping)
{
    worldAxis_ = axis;
    stiffness_ = stiffness;
    damping_ = damping;
}

void JointNail::Prepare()
{
    // Against a static body the axis stays in world coordinates, and FillRows reads it back the
    // same way.
    localAxis_ = IsAttachedToStaticBody() ? worldAxis_ : TransformDirection(body1_->GetInverseMatrix(), worldAxis_);
    localAxis_.Normalize();
    localAnchor1_ = TransformPoint(body1_->GetInverseMatrix(), worldAnchor1_);
    localAnchor2_ = TransformPoint(body2_->GetInverseMatrix(), worldAnchor2_);
    referenceAngle_ = GetRelativeOrientation();
}

float JointNail::GetWrappedAngleError() const
{
    // A turn of 370 degrees wraps to 10, and a turn of -400 wraps to -40.
    const float turn = GetRelativeOrientation() - referenceAngle_;
    // fmod gives back a turn of less than a whole one exactly as it is; its library call
    // is only worth making for the others.
    return std::fabs(turn) < 360.0f ? turn : std::fmod(turn, 360.0f);
}

bool JointNail::IsNearLimit(float error) const
{
    return error < kLimitMargin - angleLimit_ || error > angleLimit_ - kLimitMargin;
}

void JointNail::UpdateRowCount()
{
    // With the default limit of 360, the extra row appears only when the wrapped turn lies beyond
    // ±359.99 degrees.
    rowCount_ = baseRowCount_ + (IsNearLimit(GetWrappedAngleError()) ? 1 : 0);
}

void JointNail::FillRows()
{
    worldAxis_ = IsAttachedToStaticBody() ? localAxis_ : TransformDirection(body1_->GetRotationMatrix(), localAxis_);
    worldAnchor1_ = TransformPoint(body1_->GetMatrix(), localAnchor1_);
    worldAnchor2_ = TransformPoint(body2_->GetMatrix(), localAnchor2_);
    u_ = worldAxis_;
    v_ = Perp(u_);
    arm1_ = worldAnchor1_ - body1_->GetCenterOfMass();
    arm2_ = worldAnchor2_ - body2_->GetCenterOfMass();

    const float error = GetWrappedAngleError();
    const bool lowerLimit = error < kLimitMargin - angleLimit_;
    // If both tests would hold, only the lower one counts.
    const bool upperLimit = !lowerLimit && error > angleLimit_ - kLimitMargin;

    SetJacobian(0, u_, Cross(arm1_, u_), -u_, -Cross(arm2_, u_));
    SetJacobian(1, v_, Cross(arm1_, v_), -v_, -Cross(arm2_, v_));

    const float invh = PhysicsEngine::GetSimulationInverseStep();
    const float k = invh * erp_;
    float axisGain = k;
    float axisMixing = 0.0f;
    // A spring softens row 0. With a step of 0.01 s, stiffness 1000 and damping 10, o = 10, the
    // gain is 100 × 10/20 = 50 and the mixing is 1/20 = 0.05. Without stiffness the row is rigid,
    // with gain k and no mixing.
    if (stiffness_ != 0.0f) {
        const float o = PhysicsEngine::GetSimulationStep() * stiffness_;
        axisGain = invh * (o / (o + damping_));
        axisMixing = 1.0f / (o + damping_);
    }

    // arm1_ is reused here for the anchor separation, and it is saved with that meaning.
    arm1_ = worldAnchor2_ - worldAnchor1_;
    SetRightHandSide(0, Math::DotProduct(arm1_, u_) * axisGain);
    SetRightHandSide(1, Math::DotProduct(arm1_, v_) * k);
    SetMixing(0, axisMixing);
    SetUnbounded(0);
    SetUnbounded(1);

    // The limit row is filled only if UpdateRowCount counted it for this step.
    if ((lowerLimit || upperLimit) && rowCount_ > baseRowCount_) {
        // With a limit of 30 and an error of -30.5, the violation is -0.5 degrees and the row's
        // impulse is bounded to (-inf, 0].
        const float violation = lowerLimit ? error + angleLimit_ : error - angleLimit_;
        SetJacobian(2, Math::Vector2D(), 1.0f, Math::Vector2D(), -1.0f);
        SetRightHandSide(2, k * violation * Math::kDegreesToRadians);
        if (lowerLimit) {
            SetBounds(2, PhysicsEngine::GetMinusInfinity(), 0.0f);
        } else {
            SetBounds(2, 0.0f, PhysicsEngine::GetPlusInfinity());
        }
    }
}

void JointNail::Save(Core::File& file)
{
    Joint::Save(file);
    // Load reads these fields back in exactly this order.
    for (const auto* vector : {&u_, &v_, &localAxis_, &worldAxis_}) {
        WriteVector2D(file, *vector);
    }
    file << stiffness_ << damping_ << angleLimit_;
    for (const auto* point : {&localAnchor1_, &localAnchor2_, &worldAnchor1_, &worldAnchor2_, &arm1_, &arm2_}) {
        WriteVector2D(file, *point);
    }
    file << referenceAngle_;
}

void JointNail::Load(Core::File& file)
{
    Joint::Load(file);
    for (auto* vector : {&u_, &v_, &localAxis_, &worldAxis_}) {
        ReadVector2D(file, *vector);
    }
    file >> stiffness_ >> damping_ >> angleLimit_;
    for (auto* point : {&localAnchor1_, &localAnchor2_, &worldAnchor1_, &worldAnchor2_, &arm1_, &arm2_}) {
        ReadVector2D(file, *point);
    }
    file >> referenceAngle_;
}

} // namespace Physics2D
