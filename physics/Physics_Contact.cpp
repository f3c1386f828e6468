/*
 * Models a two-row contact between two bodies for the constraint solver: row 0 acts along the
 * normal and row 1 along the tangent as friction. Prepare records each body's offset from its
 * anchor. FillRows carries the contact point by those offsets, builds both rows' Jacobians,
 * right-hand sides and bounds, and keeps body-local copies of the carried points.
 * ComputePenetration maps those local points through the bodies' current matrices to measure the
 * remaining depth. Prepare must therefore run before FillRows, and FillRows before
 * ComputePenetration.
 */
#include "physics/Physics_Contact.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_Geometry.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"

#include <cmath>

namespace Physics2D {

QEL_REGISTER_CLASS(Contact, "Physics2D::Contact")

namespace {

// One normal row and one friction row; the base Joint is built with this row count.
constexpr std::int32_t kContactRows = 2;

// The body's velocity along a Jacobian half-row, its angular velocity taken in
// degrees as the body reports it and turned back into radians.
float VelocityAlong(const RigidBody& body, const Math::Vector2D& linear, float angular)
{
    return Math::DotProduct(linear, body.GetVelocity()) +
           angular * (body.GetAngularVelocity() * Math::kDegreesToRadians);
}

} // namespace

Contact::Contact() : Joint(ContactType, kContactRows)
{
    contact_ = true;
}

Contact::Contact(const Math::Point2D& contactPoint, const Math::Vector2D& normal, const Math::Point2D& anchor1,
                 const Math::Point2D& anchor2, float penetration, float restitution, float friction,
                 unsigned char flag)
    : Contact()
{
    contactPoint_ = contactPoint;
    normal_ = normal;
    normal_.Normalize();
    // The tangent comes from the already normalised normal, so the friction row is perpendicular
    // to the normal row.
    tangent_ = Perp(normal_);
    anchor1_ = anchor1;
    anchor2_ = anchor2;
    penetration_ = penetration;
    restitution_ = restitution;
    friction_ = friction;
    flag_ = flag;
}

void Contact::Prepare()
{
    // FillRows adds this offset to the contact point, so a body that moved after its anchor was
    // taken shifts its carried point by the same amount.
    carriedOffset1_ = body1_->GetPosition() - anchor1_;
    carriedOffset2_ = body2_->GetPosition() - anchor2_;
}

void Contact::FillRows()
{
    carriedPoint1_ = contactPoint_ + carriedOffset1_;
    carriedPoint2_ = contactPoint_ + carriedOffset2_;
    leverArm1_ = carriedPoint1_ - body1_->GetCenterOfMass();
    leverArm2_ = carriedPoint2_ - body2_->GetCenterOfMass();
    // Kept in body space so ComputePenetration can follow each point after the bodies move.
    localPoint1_ = TransformPoint(body1_->GetInverseMatrix(), carriedPoint1_);
    localPoint2_ = TransformPoint(body2_->GetInverseMatrix(), carriedPoint2_);

    const float normalAngular1 = Cross(leverArm1_, normal_);
    const float normalAngular2 = -Cross(leverArm2_, normal_);
    // Body 2's linear half is the negated direction, so the row measures relative velocity along
    // the normal; each angular entry is the lever arm crossed with the direction.
    SetJacobian(0, normal_, normalAngular1, -normal_, normalAngular2);
    SetJacobian(1, tangent_, Cross(leverArm1_, tangent_), -tangent_, -Cross(leverArm2_, tangent_));

    const float normalVelocity =
        VelocityAlong(*body1_, normal_, normalAngular1) + VelocityAlong(*body2_, -normal_, normalAngular2);
    // In the post-collision pass the row targets the penetration times the inverse step; otherwise
    // it targets minus restitution times the normal velocity, e.g. restitution 0.5 and normal
    // velocity -2 give 1.
    SetRightHandSide(0, PhysicsEngine::IsPostCollision() ? PhysicsEngine::GetSimulationInverseStep() * penetration_
                                                          : -restitution_ * normalVelocity);
    // The lower bound of 0 lets the normal row only push, never pull.
    SetBounds(0, 0.0f, PhysicsEngine::GetPlusInfinity());
    SetBounds(1, -friction_, friction_);
    // During the sweeps the solver replaces these bounds with ±|friction| times row 0's
    // multiplier: friction 0.5 and a normal multiplier of 4 bound the friction row to ±2.
    GetRowRecord(1).SetFrictionLink(0);
    GetRowRecord(1).SetFrictionCoefficient(std::fabs(friction_));
}

float Contact::ComputePenetration()
{
    worldPoint1_ = TransformPoint(body1_->GetMatrix(), localPoint1_);
    worldPoint2_ = TransformPoint(body2_->GetMatrix(), localPoint2_);
    separationAfter_ = worldPoint2_ - worldPoint1_;
    separationBefore_ = carriedPoint2_ - carriedPoint1_;
    // A non-positive dot product means the separation has turned against its direction at
    // FillRows, and no depth is reported.
    if (Math::DotProduct(separationBefore_, separationAfter_) <= 0.0f) {
        return 0.0f;
    }
    // The depth is the current separation along the normal, with a negative value clamped to 0.
    const float depth = Math::DotProduct(separationAfter_, normal_);
    return depth < 0.0f ? 0.0f : depth;
}

void Contact::Save(Core::File& file)
{
    Joint::Save(file);
    for (const auto* vector : {&contactPoint_, &normal_, &tangent_, &anchor1_, &anchor2_, &carriedOffset1_,
                               &carriedOffset2_, &separationBefore_, &separationAfter_, &reservedVector_}) {
        WriteVector2D(file, *vector);
    }
    file << reserved1_ << reserved2_;
    for (const auto* point : {&localPoint1_, &localPoint2_, &carriedPoint1_, &carriedPoint2_, &worldPoint1_,
                              &worldPoint2_, &leverArm1_, &leverArm2_}) {
        WriteVector2D(file, *point);
    }
    file << penetration_ << restitution_ << friction_ << flag_;
}

// Reads the fields in exactly the order Save writes them.
void Contact::Load(Core::File& file)
{
    Joint::Load(file);
    for (auto* vector : {&contactPoint_, &normal_, &tangent_, &anchor1_, &anchor2_, &carriedOffset1_,
                         &carriedOffset2_, &separationBefore_, &separationAfter_, &reservedVector_}) {
        ReadVector2D(file, *vector);
    }
    file >> reserved1_ >> reserved2_;
    for (auto* point : {&localPoint1_, &localPoint2_, &carriedPoint1_, &carriedPoint2_, &worldPoint1_,
                        &worldPoint2_, &leverArm1_, &leverArm2_}) {
        ReadVector2D(file, *point);
    }
    file >> penetration_ >> restitution_ >> friction_ >> flag_;
}

} // namespace Physics2D
