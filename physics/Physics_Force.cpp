/*
 * Implements the part shared by every force generator. Initialize stores the application point in
 * the bound body's coordinates. Each Update carries that point along with the body, records its
 * arm from the centre of mass and then lets the subclass Evaluate. Save and Load write and read
 * the same fields in the same order; the body and the type code are not stored.
 */
#include "physics/Physics_Force.h"

#include "physics/Physics_Geometry.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

Force::Force(const Math::Point2D& applicationPoint, const Math::Vector2D& vector, float timeToLive,
             TypeCode type)
    : applicationPoint_(applicationPoint), vector_(vector), timeToLive_(timeToLive), type_(type)
{
}

Force::Force(const Force& other)
    : Core::Object(other),
      applicationPoint_(other.applicationPoint_),
      vector_(other.vector_),
      age_(other.age_),
      timeToLive_(other.timeToLive_),
      type_(other.type_)
{
}

void Force::Initialize(RigidBody* body)
{
    body_ = body;
    localPoint_ = body == nullptr ? applicationPoint_
                                  : TransformPoint(body->GetInverseMatrix(), applicationPoint_);
}

bool Force::Update(float dt)
{
    age_ += dt;
    if (body_ != nullptr) {
        applicationPoint_ = TransformPoint(body_->GetMatrix(), localPoint_);
        arm_ = applicationPoint_ - body_->GetCenterOfMass();
    }
    Evaluate(dt);
    // With a time to live of 2 and dt 0.5, the fourth call returns false (age 2), after that step
    // has still been evaluated.
    return timeToLive_ <= 0.0f || timeToLive_ > age_;
}

void Force::Save(Core::File& file)
{
    WriteVector2D(file, applicationPoint_);
    WriteVector2D(file, vector_);
    WriteVector2D(file, localPoint_);
    WriteVector2D(file, arm_);
    file << age_ << timeToLive_;
    WriteVector2D(file, evaluatedForce_);
    file << evaluatedTorque_;
}

void Force::Load(Core::File& file)
{
    ReadVector2D(file, applicationPoint_);
    ReadVector2D(file, vector_);
    ReadVector2D(file, localPoint_);
    ReadVector2D(file, arm_);
    file >> age_ >> timeToLive_;
    ReadVector2D(file, evaluatedForce_);
    file >> evaluatedTorque_;
}

} // namespace Physics2D
