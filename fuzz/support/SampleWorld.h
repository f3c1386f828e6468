/*
 * Builds a small physics world with three bodies, one for each integrator, plus a fourth that is
 * removed right after it is added. Each of the three bodies is driven by one force, and six joints
 * link them. AddSampleBody derives every body's mass, position and velocity from one number x and
 * returns the world's index for it. FillSampleWorld then passes these indices to the force and
 * joint calls, and steps the world once before returning.
 */
#pragma once

// A small physics world with every kind of body integrator, joint and force, for the
// seeds of the stream targets.

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_PhysicsEngine.h"

namespace FuzzSeeds {

// Mass 1 + x with the offset point (0.5, 0), position (x, 2x) and velocity (1, -x): for x = 2,
// that is mass 3 at (2, 4) moving at (1, -2).
inline std::int32_t AddSampleBody(Physics2D::PhysicsEngine& world, float x, std::int32_t integrator)
{
    Core::SmartPointer<Physics2D::RigidBody> body(new (__FILE__, __LINE__) Physics2D::RigidBody(
        Physics2D::MassProperties(1.0f + x, 2.0f, Math::Point2D(0.5f, 0.0f)), integrator, nullptr, nullptr,
        nullptr));
    body->SetPosition(Math::Point2D(x, 2.0f * x));
    body->SetVelocity(Math::Vector2D(1.0f, -x));
    return world.AddRigidBody(body);
}

inline void FillSampleWorld(Physics2D::PhysicsEngine& world)
{
    using namespace Physics2D;
    const std::int32_t euler = AddSampleBody(world, 1.0f, RigidBody::Euler);
    const std::int32_t heun = AddSampleBody(world, 2.0f, RigidBody::Heun);
    const std::int32_t rungeKutta = AddSampleBody(world, 3.0f, RigidBody::RungeKutta);
    const std::int32_t removed = AddSampleBody(world, 4.0f, RigidBody::Euler);
    world.RemoveRigidBody(removed);
    // Passed to every force call in turn; its value is not read here.
    std::int32_t index = 0;
    world.AddRigidBodyForce(euler, new (__FILE__, __LINE__) GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f), index);
    world.AddRigidBodyForce(heun, new (__FILE__, __LINE__) DragForce(0.1f, 0.2f), index);
    world.AddRigidBodyForce(rungeKutta, new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(1.0f, 0.0f), 5.0f),
                            index);
    world.AddJoint(euler, 0, new (__FILE__, __LINE__) JointNail(Math::Point2D(1.0f, 1.0f), 0.3f));
    world.AddJoint(euler, heun, new (__FILE__, __LINE__) JointHinge(Math::Point2D(1.5f, 2.0f), 30.0f, 0.2f));
    world.AddJoint(heun, rungeKutta, new (__FILE__, __LINE__) JointSlider(Math::Vector2D(1.0f, 0.0f), 0.2f));
    world.AddJoint(heun, rungeKutta,
                   new (__FILE__, __LINE__)
                       JointSpring(Math::Point2D(2.5f, 4.0f), Math::Vector2D(0.0f, 1.0f), 10.0f, 0.5f, 0.2f));
    world.AddJoint(rungeKutta, 0, new (__FILE__, __LINE__) JointFixed());
    world.AddJoint(euler, rungeKutta, new (__FILE__, __LINE__) JointAngularMotor(45.0f, 100.0f));
    // The accuracy is set before the single 0.02 step.
    world.SetAccuracy(20);
    world.Update(0.02f);
}

} // namespace FuzzSeeds
