/*
 * Moves a rigid body through two ODE integrators of a chosen kind (Euler, Heun or fourth-order
 * Runge–Kutta). Each integrator holds a three-value state: x, y and angle. The velocity
 * integrator's derivative is the accumulated force and torque times inverse mass and inertia, plus
 * any constraint acceleration the solver points the body at. The pose integrator's derivative is
 * the body's current velocity. Setters write both the cached field and the integrator state, and
 * angles are taken in degrees but stored in radians. Every pose change rebuilds the transform, its
 * inverse and the world centre of mass, skipping the work when the inputs are unchanged bit for
 * bit. Save and Load stream all of this state and repair the integrators after reading.
 */
#include "physics/Physics_RigidBody.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_Geometry.h"
#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace Physics2D {

QEL_REGISTER_CLASS(RigidBody, "Physics2D::RigidBody")

namespace {

// The size of both integrator states. Load rejects any integrator whose state has a different
// size.
constexpr std::size_t kStateSize = 3;

// Shared by every body; the last body read from a stream sets it.
float maximumAngularSpeed = static_cast<float>(2.0 * std::numbers::pi);

float ZeroIfNegligible(float value)
{
    // With an epsilon of 1e-10, a value of 5e-11 becomes 0 while -2e-10 is kept.
    return std::fabs(value) <= PhysicsEngine::GetEpsilon() ? 0.0f : value;
}

Core::SmartPointer<ODESolver> MakeIntegrator(std::int32_t kind, ODESolver::DerivativeFunction derivative,
                                             const std::vector<float>& state, RigidBody* body)
{
    switch (kind) {
    case RigidBody::Heun:
        return new (__FILE__, __LINE__) ODESolverHeun(derivative, state, body);
    case RigidBody::RungeKutta:
        return new (__FILE__, __LINE__) ODESolverRungeKuttaN4(derivative, state, body);
    // Any other kind, including an unknown integer read from a stream, gets Euler, so a body
    // always has an integrator.
    default:
        return new (__FILE__, __LINE__) ODESolverEuler(derivative, state, body);
    }
}

// Matrix3x3::GetInverse of a matrix whose bottom row is 0, 0, 1, with the same operations
// but the products by that row's 1.
void InvertBodyMatrix(const Math::Matrix3x3& m, Math::Matrix3x3& inverse)
{
    const float a = m.m00, b = m.m01, e = m.m02, c = m.m10, d = m.m11, f = m.m12;
    const float determinant = a * (d - f * 0.0f) - b * (c - f * 0.0f) + e * (c * 0.0f - d * 0.0f);
    // For a rigid transform the determinant is r00*r11 - r01*r10, about 1. When it falls below the
    // tolerance, the caller's inverse is left as it was.
    if (Math::Abs(determinant) < Math::kTolerance) {
        return;
    }
    const Math::Matrix3x3 adjugate(d - f * 0.0f, e * 0.0f - b, b * f - e * d, f * 0.0f - c, a - e * 0.0f, e * c - a * f,
                                   c * 0.0f - d * 0.0f, b * 0.0f - a * 0.0f, a * d - b * c);
    inverse = adjugate * (1.0f / determinant);
}

// transform = T(position - centre) T(centre) R T(-centre) and its inverse, for a rotation
// R = (r00 r01 0, r10 r11 0, 0 0 1), as the general products and Matrix3x3::GetInverse
// compute them, without the products by the known entries 1 (exact) and the known
// bottom row 0, 0, 1. Every other operation is kept as they perform it, in their order,
// products by a known 0 included (they decide the signs of zeros), so the matrices are
// the same to the last bit. That bottom row is only known while every value is finite:
// false, and nothing written, otherwise.
bool BuildBodyMatrices(const Math::Matrix3x3& rotation, const Math::Point2D& position,
                       const Math::Point2D& center, Math::Matrix3x3& transform, Math::Matrix3x3& inverse)
{
    const float ax = position.x - center.x;
    const float ay = position.y - center.y;
    // T(position - centre) T(centre).
    const float tx = (center.x + 0.0f * center.y) + ax;
    const float ty = (0.0f * center.x + center.y) + ay;
    const float r00 = rotation.m00, r01 = rotation.m01, r10 = rotation.m10, r11 = rotation.m11;
    // The check runs before any product. On failure the caller falls back to the general matrix
    // products.
    for (const float value : {ax, ay, tx, ty, center.x, center.y, r00, r01, r10, r11}) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    // ... R.
    const float m00 = (r00 + 0.0f * r10) + tx * 0.0f;
    const float m01 = (r01 + 0.0f * r11) + tx * 0.0f;
    const float m02 = 0.0f + tx;
    const float m10 = (0.0f * r00 + r10) + ty * 0.0f;
    const float m11 = (0.0f * r01 + r11) + ty * 0.0f;
    const float m12 = 0.0f + ty;
    // ... T(-centre).
    const float qx = -center.x;
    const float qy = -center.y;
    const float a = (m00 + m01 * 0.0f) + m02 * 0.0f;
    const float b = (m00 * 0.0f + m01) + m02 * 0.0f;
    // Example: orientation 0, centre (1, 2) and position (5, 5) give ax=4, ay=3 and tx=ty=5. Then
    // e = -1+5 = 4 and f = -2+5 = 3, so the centre maps to (5, 5): position is where the centre of
    // mass lands.
    const float e = (m00 * qx + m01 * qy) + m02;
    const float c = (m10 + m11 * 0.0f) + m12 * 0.0f;
    const float d = (m10 * 0.0f + m11) + m12 * 0.0f;
    const float f = (m10 * qx + m11 * qy) + m12;
    transform = Math::Matrix3x3(a, b, e, c, d, f, 0.0f, 0.0f, 1.0f);
    InvertBodyMatrix(transform, inverse);
    return true;
}

} // namespace

RigidBody::RigidBody()
{
    // The force set needs its back-pointer before any force is added.
    forces_.SetBody(this);
    CreateIntegrators();
}

RigidBody::RigidBody(const MassProperties& massProperties, std::int32_t integratorKind, Callback update,
                     Callback postCollisionUpdate, void* data)
    : massProperties_(massProperties),
      integratorKind_(integratorKind),
      updateCallback_(update),
      postCollisionCallback_(postCollisionUpdate),
      data_(data)
{
    forces_.SetBody(this);
    // The integrators are made after the members are set, so their states start from the initial
    // velocity and pose.
    CreateIntegrators();
}

// Accumulators, matrices and constraint links start fresh rather than copied, and the base Object
// is built anew. The integrators are new, seeded from the copied velocity and pose.
RigidBody::RigidBody(const RigidBody& source, void* data)
    : Core::Object(),
      massProperties_(source.massProperties_),
      integratorKind_(source.integratorKind_),
      velocity_(source.velocity_),
      angularVelocity_(source.angularVelocity_),
      position_(source.position_),
      orientation_(source.orientation_),
      updateCallback_(source.updateCallback_),
      postCollisionCallback_(source.postCollisionCallback_),
      data_(data)
{
    forces_.SetBody(this);
    CreateIntegrators();
    for (std::size_t slot = 0; slot < source.forces_.GetSlotCount(); ++slot) {
        const auto& force = source.forces_.GetSlot(slot);
        if (force) {
            // Each occupied slot's force is cloned, so the copy owns its own forces. Empty slots
            // are skipped.
            AddForce(static_cast<Force*>(force->Clone()));
        }
    }
}

void RigidBody::CreateIntegrators()
{
    // State order is x, y, angle, with angles in radians, matching the fields that Update reads
    // back.
    velocitySolver_ = MakeIntegrator(integratorKind_, &ComputeAcceleration,
                                     {velocity_.x, velocity_.y, angularVelocity_}, this);
    poseSolver_ = MakeIntegrator(integratorKind_, &ComputeVelocity, {position_.x, position_.y, orientation_}, this);
}

void RigidBody::ReconnectIntegrators()
{
    // Points integrators, including ones read from a stream, at this body's derivative functions
    // and at this body.
    velocitySolver_->SetDerivativeFunction(&ComputeAcceleration);
    velocitySolver_->SetBody(this);
    poseSolver_->SetDerivativeFunction(&ComputeVelocity);
    poseSolver_->SetBody(this);
}

void RigidBody::SetVelocity(const Math::Vector2D& velocity)
{
    velocity_ = velocity;
    // The integrator state must change as well, or the next Step would start from the old
    // velocity. Angular velocity is untouched.
    auto& state = velocitySolver_->GetState();
    state[0] = velocity.x;
    state[1] = velocity.y;
}

void RigidBody::SetAngularVelocity(float degreesPerTime)
{
    // 180 degrees stores π.
    angularVelocity_ = degreesPerTime * Math::kDegreesToRadians;
    velocitySolver_->GetState()[2] = angularVelocity_;
}

void RigidBody::SetPosition(const Math::Point2D& position)
{
    position_ = position;
    auto& state = poseSolver_->GetState();
    state[0] = position.x;
    state[1] = position.y;
    RebuildMatrices();
}

void RigidBody::SetOrientation(float degrees)
{
    orientation_ = degrees * Math::kDegreesToRadians;
    poseSolver_->GetState()[2] = orientation_;
    RebuildMatrices();
}

std::int32_t RigidBody::AddForce(const Core::SmartPointer<Force>& force)
{
    // A negative time to live is raised to 0 before the force is stored.
    if (force && force->GetTimeToLive() < 0.0f) {
        force->SetTimeToLive(0.0f);
    }
    return forces_.AddForce(force);
}

void RigidBody::ClearAccumulators()
{
    forceAccumulator_ = Math::Vector2D();
    torqueAccumulator_ = 0.0f;
}

void RigidBody::UpdateForces(float dt)
{
    ClearAccumulators();
    forces_.UpdateForces(dt, forceAccumulator_, torqueAccumulator_);
    const float scale = PhysicsEngine::GetScale();
    forceAccumulator_.x *= scale;
    forceAccumulator_.y *= scale;
    // Forces are summed first, then scaled. At a scale of 2, a force of (3, 0) becomes (6, 0).
    torqueAccumulator_ *= scale;
}

// Owners hand every new pose straight back (SetPosition, SetOrientation): a pose and
// centre equal to the last build's, bit for bit, would build the same matrices again.
void RigidBody::RebuildMatrices()
{
    using Math::Matrix3x3;
    const Math::Point2D& center = massProperties_.GetCenterOfMass();
    const MatrixInputs inputs{position_.x, position_.y, orientation_, center.x, center.y};
    // The comparison is bitwise, so 0.0 and -0.0 count as different inputs and trigger a rebuild.
    if (matricesBuilt_ && std::memcmp(&inputs, &matrixInputs_, sizeof(inputs)) == 0) {
        return;
    }
    // A body that moves without turning keeps its rotation (a sine and a cosine).
    if (!matricesBuilt_ || std::memcmp(&inputs[2], &matrixInputs_[2], sizeof(float)) != 0) {
        // Matrix3x3::Rotation takes degrees, so the stored radians are converted back.
        rotation_ = Matrix3x3::Rotation(orientation_ * Math::kRadiansToDegrees);
    }
    matrixInputs_ = inputs;
    matricesBuilt_ = true;
    if (BuildBodyMatrices(rotation_, position_, center, transform_, inverseTransform_)) {
        worldCenterOfMass_ = TransformPoint(transform_, center);
        return;
    }
    // This path runs when some input is not finite. The general products are used, and the
    // matrices may then hold infinities or NaNs.
    transform_ = Matrix3x3::Translation(position_.x - center.x, position_.y - center.y) *
                 Matrix3x3::Translation(center.x, center.y) * rotation_ *
                 Matrix3x3::Translation(-center.x, -center.y);
    Matrix3x3::GetInverse(transform_, inverseTransform_);
    worldCenterOfMass_ = TransformPoint(transform_, center);
}

void RigidBody::UpdateMatrices(bool postCollision)
{
    RebuildMatrices();
    // After a pre-collision step the update callback runs, and a post-collision pass runs the
    // post-collision callback.
    if (!postCollision && updateCallback_ != nullptr) {
        updateCallback_(this, data_);
    } else if (postCollisionCallback_ != nullptr) {
        postCollisionCallback_(this, data_);
    }
}

void RigidBody::Update(float dt)
{
    // Velocity is stepped first. ComputeVelocity reads velocity_, so the pose step below uses this
    // step's velocity.
    velocitySolver_->Step(dt);
    const auto& velocity = velocitySolver_->GetState();
    // The snapped values go only to the fields; the integrator state keeps its unsnapped values.
    velocity_ = Math::Vector2D(ZeroIfNegligible(velocity[0]), ZeroIfNegligible(velocity[1]));
    angularVelocity_ = ZeroIfNegligible(velocity[2]);

    const float limit = PhysicsEngine::GetScale() * maximumAngularSpeed;
    if (angularVelocity_ < -limit) {
        // Clamping goes through SetAngularVelocity so the integrator state is clamped too. At
        // scale 1, 10 rad is passed as 360 degrees and stored as 2π.
        SetAngularVelocity(-limit * Math::kRadiansToDegrees);
    } else if (angularVelocity_ > limit) {
        SetAngularVelocity(limit * Math::kRadiansToDegrees);
    }

    poseSolver_->Step(dt);
    const auto& pose = poseSolver_->GetState();
    position_ = Math::Point2D(pose[0], pose[1]);
    // The orientation is kept in radians and is never wrapped into a range.
    orientation_ = pose[2];
    UpdateMatrices(false);
}

void RigidBody::MovePose(const Math::Vector2D& offset, float radians)
{
    // Only the fields change. The caller must call UpdateMatrices afterwards, as CorrectPositions
    // does.
    position_ += offset;
    orientation_ += radians;
}

float RigidBody::GetMaximumAngularSpeed()
{
    return maximumAngularSpeed;
}

// Time and state are ignored, so every stage of a multi-stage integrator sees the same value.
// Example: inverse mass 0.5 and force (4, 0) give (2, 0), plus the solver's three-float row when
// one is attached.
void RigidBody::ComputeAcceleration(float, const std::vector<float>&, std::vector<float>& derivative,
                                    RigidBody* body)
{
    const float inverseMass = body->massProperties_.GetInverseMass();
    derivative[0] = inverseMass * body->forceAccumulator_.x;
    derivative[1] = inverseMass * body->forceAccumulator_.y;
    derivative[2] = body->massProperties_.GetInverseInertia() * body->torqueAccumulator_;
    if (const float* constraint = body->constraintAcceleration_) {
        for (std::size_t i = 0; i < kStateSize; ++i) {
            derivative[i] += constraint[i];
        }
    }
}

// Returns the cached velocity fields, not the state argument. These stay fixed during the pose
// step, so Heun and Runge–Kutta stages see a constant velocity.
void RigidBody::ComputeVelocity(float, const std::vector<float>&, std::vector<float>& derivative, RigidBody* body)
{
    derivative[0] = body->velocity_.x;
    derivative[1] = body->velocity_.y;
    derivative[2] = body->angularVelocity_;
}

void RigidBody::Save(Core::File& file)
{
    massProperties_.Save(file);
    forces_.Save(file);
    WriteVector2D(file, forceAccumulator_);
    file << torqueAccumulator_;
    WriteVector2D(file, velocity_);
    file << angularVelocity_;
    WriteVector2D(file, position_);
    file << orientation_;
    WriteMatrix(file, rotation_);
    WriteMatrix(file, transform_);
    WriteMatrix(file, inverseTransform_);
    WriteVector2D(file, worldCenterOfMass_);
    // The shared maximum angular speed is written with every body. Load must read all of these
    // values in exactly this order.
    file << maximumAngularSpeed << integratorKind_;
    file.WriteObject(velocitySolver_);
    file.WriteObject(poseSolver_);
}

// Integrators missing from the stream, of another class, of the wrong size or
// already driving another body are made anew from the velocity and pose just read.
void RigidBody::Load(Core::File& file)
{
    massProperties_.Load(file);
    forces_.Load(file);
    ReadVector2D(file, forceAccumulator_);
    file >> torqueAccumulator_;
    ReadVector2D(file, velocity_);
    file >> angularVelocity_;
    ReadVector2D(file, position_);
    file >> orientation_;
    ReadMatrix(file, rotation_);
    ReadMatrix(file, transform_);
    ReadMatrix(file, inverseTransform_);
    ReadVector2D(file, worldCenterOfMass_);
    // Clearing the flag makes the next RebuildMatrices rebuild whatever the cached inputs hold.
    // The matrices just read are used until then.
    matricesBuilt_ = false;
    file >> maximumAngularSpeed >> integratorKind_;
    file.ReadObject(velocitySolver_);
    file.ReadObject(poseSolver_);
    const auto usable = [this](const Core::SmartPointer<ODESolver>& solver) {
        return solver && solver->HasStateSize(kStateSize) &&
               (solver->GetBody() == nullptr || solver->GetBody() == this);
    };
    // If both pointers named one integrator, both steps would drive a single state.
    if (!usable(velocitySolver_) || !usable(poseSolver_) || velocitySolver_ == poseSolver_) {
        CreateIntegrators();
    }
    // Runs for fresh integrators too, where it simply sets the same links again.
    ReconnectIntegrators();
}

} // namespace Physics2D
