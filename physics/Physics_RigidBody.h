#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Math_Matrix3x3.h"
#include "core/Math_Point2D.h"
#include "core/Math_Scalar.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_ODESolver.h"

#include <array>
#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace Physics2D {

// One simulated body: mass properties, forces, velocity and pose, the two
// integrators that advance them, the matrices between body and world
// coordinates, and the callbacks through which its owner learns of every new pose.
// Angles are radians inside and degrees at every operation that takes or returns one.
class RigidBody : public Core::Object {
public:
    using Callback = void (*)(RigidBody* body, void* data);
    enum IntegratorKind : std::int32_t { Euler = 0, Heun = 1, RungeKutta = 2 };

    // Used by the class registry; the integrators come from the stream.
    RigidBody();
    RigidBody(const MassProperties& massProperties, std::int32_t integratorKind, Callback update,
              Callback postCollisionUpdate, void* data);
    // A copy of the source's mass, callbacks, motion, pose and forces for a new owner.
    RigidBody(const RigidBody& source, void* data);
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    void SetMassProperties(const MassProperties& massProperties) { massProperties_ = massProperties; }
    const MassProperties& GetMassProperties() const { return massProperties_; }
    MassProperties& GetMassProperties() { return massProperties_; }

    void SetVelocity(const Math::Vector2D& velocity);
    const Math::Vector2D& GetVelocity() const { return velocity_; }
    void SetAngularVelocity(float degreesPerTime);
    float GetAngularVelocity() const { return angularVelocity_ * Math::kRadiansToDegrees; }
    void SetPosition(const Math::Point2D& position);
    const Math::Point2D& GetPosition() const { return position_; }
    void SetOrientation(float degrees);
    float GetOrientation() const { return orientation_ * Math::kRadiansToDegrees; }

    const Math::Matrix3x3& GetRotationMatrix() const { return rotation_; }
    const Math::Matrix3x3& GetMatrix() const { return transform_; }
    const Math::Matrix3x3& GetInverseMatrix() const { return inverseTransform_; }
    const Math::Point2D& GetCenterOfMass() const { return worldCenterOfMass_; }

    void SetUpdateCallback(Callback callback) { updateCallback_ = callback; }
    Callback GetUpdateCallback() const { return updateCallback_; }
    void SetPostCollisionUpdateCallback(Callback callback) { postCollisionCallback_ = callback; }
    Callback GetPostCollisionUpdateCallback() const { return postCollisionCallback_; }
    void SetData(void* data) { data_ = data; }
    void* GetData() const { return data_; }

    const ODESolver& GetVelocityIntegrator() const { return *velocitySolver_; }
    const ODESolver& GetPoseIntegrator() const { return *poseSolver_; }

    // A negative time to live becomes 0 (for ever); returns the slot index.
    std::int32_t AddForce(const Core::SmartPointer<Force>& force);
    bool RemoveForce(std::int32_t index) { return forces_.RemoveForce(index); }
    bool RemoveAllForces() { return forces_.RemoveAllForces(); }
    const Forces& GetForces() const { return forces_; }

    // Sums the forces of this step into the accumulators, times the world's scale.
    void UpdateForces(float dt);
    // Rebuilds the matrices and the world centre of mass, then tells the owner:
    // through the update callback unless postCollision is set or there is none,
    // otherwise through the post-collision callback.
    void UpdateMatrices(bool postCollision);
    // One integration step: velocity first, then the pose with the new velocity.
    virtual void Update(float dt);

    const Math::Vector2D& GetForceAccumulator() const { return forceAccumulator_; }
    float GetTorqueAccumulator() const { return torqueAccumulator_; }
    void ClearAccumulators();
    // The solver's (x, y, angular) constraint acceleration, borrowed while the world integrates.
    void SetConstraintAcceleration(float* acceleration) { constraintAcceleration_ = acceleration; }
    float* GetConstraintAcceleration() const { return constraintAcceleration_; }
    // Radians per time unit, as the solver reads it.
    float GetAngularVelocityRadians() const { return angularVelocity_; }
    // Moves the pose without touching the integrators (the world's position correction).
    void MovePose(const Math::Vector2D& offset, float radians);
    // The world's mark while it gathers the constraint graph: the body counts as gathered
    // when the mark equals the world's mark of the pass.
    void SetGatherMark(std::uint64_t mark) { gatherMark_ = mark; }
    std::uint64_t GetGatherMark() const { return gatherMark_; }

    // The limit of the angular speed, shared by every body (radians per time unit at scale 1).
    static float GetMaximumAngularSpeed();

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::RigidBody"; }
    std::uint32_t GetSize() const override { return sizeof(RigidBody); }
    const char* GetScriptClassName() const override { return "RigidBody"; }
    static const luaL_Reg* ScriptMethods();

private:
    static void ComputeAcceleration(float time, const std::vector<float>& state, std::vector<float>& derivative,
                                    RigidBody* body);
    static void ComputeVelocity(float time, const std::vector<float>& state, std::vector<float>& derivative,
                                RigidBody* body);
    void CreateIntegrators();
    void ReconnectIntegrators();
    void RebuildMatrices();

    Core::SmartPointer<ODESolver> velocitySolver_;
    Core::SmartPointer<ODESolver> poseSolver_;
    MassProperties massProperties_;
    std::int32_t integratorKind_ = Euler;
    Forces forces_;
    Math::Vector2D forceAccumulator_;
    float torqueAccumulator_ = 0.0f;
    float* constraintAcceleration_ = nullptr;
    std::uint64_t gatherMark_ = 0;
    Math::Vector2D velocity_;
    float angularVelocity_ = 0.0f;
    Math::Point2D position_;
    float orientation_ = 0.0f;
    Math::Matrix3x3 rotation_;
    Math::Matrix3x3 transform_;
    Math::Matrix3x3 inverseTransform_;
    Math::Point2D worldCenterOfMass_;
    // Position x, y, orientation and centre of mass x, y the matrices were built from.
    using MatrixInputs = std::array<float, 5>;
    MatrixInputs matrixInputs_{};
    bool matricesBuilt_ = false;
    Callback updateCallback_ = nullptr;
    Callback postCollisionCallback_ = nullptr;
    void* data_ = nullptr;
};

} // namespace Physics2D
