#include "physics/Physics_ConstraintSolver.h"

#include "core/Core_File.h"
#include "physics/Physics_PhysicsEngine.h"

#include <algorithm>

namespace Physics2D {

namespace {

constexpr std::size_t RowWidth = 6;
constexpr float WarmStartFactor = 0.9f;

// Velocity-level state of a body as the right-hand sides see it: V/h + F/m, W/h + T/I.
struct BodyMotion {
    float x;
    float y;
    float angular;
};

BodyMotion MotionOf(const RigidBody& body, float inverseStep)
{
    const MassProperties& mass = body.GetMassProperties();
    const Math::Vector2D& velocity = body.GetVelocity();
    const Math::Vector2D& force = body.GetForceAccumulator();
    return {velocity.x * inverseStep + mass.GetInverseMass() * force.x,
            velocity.y * inverseStep + mass.GetInverseMass() * force.y,
            body.GetAngularVelocityRadians() * inverseStep + mass.GetInverseInertia() * body.GetTorqueAccumulator()};
}

template <class T>
void Fill(std::vector<T>& values, std::size_t count, const T& value)
{
    std::fill_n(values.begin(), count, value);
}

} // namespace

void ConstraintSolver::SetPostCollision(bool postCollision)
{
    postCollision_ = postCollision;
    PhysicsEngine::SetPostCollision(postCollision);
}

bool ConstraintSolver::ResizeRows(std::uint32_t rows)
{
    rowCount_ = rows;
    if (rows <= rowCapacity_) {
        return false;
    }
    rowCapacity_ = rows;
    const std::size_t capacity = rows;
    jacobian_.assign(capacity * RowWidth, 0.0f);
    inverseMassJacobian_.assign(capacity * RowWidth, 0.0f);
    records_ = std::vector<ConstraintRowInfo>(capacity);
    for (auto* values : {&rightHandSides_, &mixing_, &diagonal_, &scaledRightHandSides_, &lowerBounds_,
                         &upperBounds_, &multipliers_}) {
        values->assign(capacity, 0.0f);
    }
    return true;
}

bool ConstraintSolver::ResizeBodies(std::uint32_t bodies)
{
    bodyCount_ = bodies;
    if (bodies <= bodyCapacity_) {
        return false;
    }
    bodyCapacity_ = bodies;
    accumulators_.assign(3 * static_cast<std::size_t>(bodies), 0.0f);
    return true;
}

void ConstraintSolver::Resize(std::uint32_t rows, std::uint32_t bodies)
{
    const bool reallocated = ResizeRows(rows);
    ResizeBodies(bodies);
    if (rowCount_ != 0) {
        const std::size_t count = rowCount_;
        Fill(jacobian_, count * RowWidth, 0.0f);
        Fill(inverseMassJacobian_, count * RowWidth, 0.0f);
        for (auto* values : {&rightHandSides_, &mixing_, &lowerBounds_, &upperBounds_}) {
            Fill(*values, count, 0.0f);
        }
        if (reallocated) {
            Fill(multipliers_, count, 0.0f);
        }
        for (std::size_t row = 0; row < count; ++row) {
            records_[row].SetFrictionLink(-1);
            records_[row].SetFrictionCoefficient(0.0f);
        }
    }
    if (bodyCount_ != 0) {
        std::fill(accumulators_.begin(), accumulators_.end(), 0.0f);
    }
}

JointRows ConstraintSolver::GetRows(std::uint32_t firstRow)
{
    return {GetJacobianRow(firstRow),      &rightHandSides_[firstRow], &mixing_[firstRow],
            &lowerBounds_[firstRow],       &upperBounds_[firstRow],    &records_[firstRow]};
}

void ConstraintSolver::ComputeRightHandSides()
{
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        float b = inverseStep * rightHandSides_[row];
        if (!postCollision_) {
            const BodyMotion u1 = MotionOf(*records_[row].body1, inverseStep);
            const BodyMotion u2 = MotionOf(*records_[row].body2, inverseStep);
            const float* j = GetJacobianRow(row);
            b -= j[0] * u1.x + j[1] * u1.y + j[2] * u1.angular + j[3] * u2.x + j[4] * u2.y + j[5] * u2.angular;
        }
        scaledRightHandSides_[row] = b;
    }
}

void ConstraintSolver::ComputeInverseMassJacobians()
{
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const MassProperties& mass1 = records_[row].body1->GetMassProperties();
        const MassProperties& mass2 = records_[row].body2->GetMassProperties();
        const float* j = GetJacobianRow(row);
        float* b = &inverseMassJacobian_[RowWidth * row];
        b[0] = mass1.GetInverseMass() * j[0];
        b[1] = mass1.GetInverseMass() * j[1];
        b[2] = mass1.GetInverseInertia() * j[2];
        b[3] = mass2.GetInverseMass() * j[3];
        b[4] = mass2.GetInverseMass() * j[4];
        b[5] = mass2.GetInverseInertia() * j[5];
    }
}

void ConstraintSolver::ApplyWarmStart()
{
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const float* b = &inverseMassJacobian_[RowWidth * row];
        float* a1 = records_[row].body1->GetConstraintAcceleration();
        float* a2 = records_[row].body2->GetConstraintAcceleration();
        for (std::size_t k = 0; k < 3; ++k) {
            a1[k] += multipliers_[row] * b[k];
            a2[k] += multipliers_[row] * b[3 + k];
        }
    }
}

void ConstraintSolver::Solve()
{
    if (rowCount_ == 0) {
        return;
    }
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    ComputeRightHandSides();
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        mixing_[row] *= inverseStep;
    }
    ComputeInverseMassJacobians();
    if (warmStart_) {
        for (std::uint32_t row = 0; row < rowCount_; ++row) {
            multipliers_[row] *= WarmStartFactor;
        }
        ApplyWarmStart();
    } else {
        Fill(multipliers_, rowCount_, 0.0f);
    }
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        float* j = GetJacobianRow(row);
        const float* b = &inverseMassJacobian_[RowWidth * row];
        float denominator = mixing_[row];
        for (std::size_t k = 0; k < RowWidth; ++k) {
            denominator += b[k] * j[k];
        }
        const float d = denominator == 0.0f ? 0.0f : relaxation_ / denominator;
        for (std::size_t k = 0; k < RowWidth; ++k) {
            j[k] *= d;
        }
        scaledRightHandSides_[row] *= d;
        diagonal_[row] = d * mixing_[row];
    }
    for (std::uint32_t sweep = 0; sweep < iterations_; ++sweep) {
        for (std::uint32_t row = 0; row < rowCount_; ++row) {
            SolveRow(row);
        }
    }
}

void ConstraintSolver::SolveRow(std::uint32_t row)
{
    const ConstraintRowInfo& record = records_[row];
    float* a1 = record.body1->GetConstraintAcceleration();
    float* a2 = record.body2->GetConstraintAcceleration();
    const float* j = GetJacobianRow(row);
    const float* b = &inverseMassJacobian_[RowWidth * row];
    float delta = scaledRightHandSides_[row] - multipliers_[row] * diagonal_[row] -
                  (a1[0] * j[0] + a1[1] * j[1] + a1[2] * j[2]) - (a2[0] * j[3] + a2[1] * j[4] + a2[2] * j[5]);
    const std::int32_t link = record.GetFrictionLink();
    if (link >= 0) {
        upperBounds_[row] = record.GetFrictionCoefficient() * multipliers_[static_cast<std::size_t>(link)];
        lowerBounds_[row] = -upperBounds_[row];
    }
    float multiplier = multipliers_[row] + delta;
    if (lowerBounds_[row] > multiplier || multiplier > upperBounds_[row]) {
        multiplier = lowerBounds_[row] > multiplier ? lowerBounds_[row] : upperBounds_[row];
        delta = multiplier - multipliers_[row];
    }
    multipliers_[row] = multiplier;
    for (std::size_t k = 0; k < 3; ++k) {
        a1[k] += delta * b[k];
        a2[k] += delta * b[3 + k];
    }
}

void ConstraintSolver::Save(Core::File& file) const
{
    file << static_cast<std::int32_t>(iterations_) << warmStart_ << relaxation_;
}

void ConstraintSolver::Load(Core::File& file)
{
    std::int32_t iterations = 0;
    file >> iterations >> warmStart_ >> relaxation_;
    iterations_ = static_cast<std::uint32_t>(iterations);
}

} // namespace Physics2D
