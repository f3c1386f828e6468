/*
 * Builds the physics benchmark's scenes on a Physics2D engine, each body coming from FallingBody:
 * mass 1, inertia 1, Euler integration, pulled down by a gravity force of kGravity. Chain and
 * RestingScene address bodies by id, relying on 0 being the static body and the added bodies
 * getting 1, 2, … in order, so an id is the list index plus one. Chain records each nail's anchor
 * in both bodies' local frames when built, and Drift maps them back to compare them. RestingScene
 * registers AddGroundContacts with the engine to rebuild one ground contact per body.
 */
#include "bench/physics/PhysicsScenes.h"

#include "physics/Physics_Contact.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointNail.h"

#include <algorithm>

namespace PhysicsScenes {

using namespace Physics2D;

Core::SmartPointer<RigidBody> FallingBody(const Math::Point2D& position)
{
    Core::SmartPointer<RigidBody> body(new (__FILE__, __LINE__) RigidBody(
        MassProperties(1.0f, 1.0f, Math::Point2D()), RigidBody::Euler, nullptr, nullptr, nullptr));
    body->SetPosition(position);
    body->AddForce(new (__FILE__, __LINE__) GravityForce(Math::Vector2D(0.0f, -1.0f), kGravity));
    return body;
}

void AddFreeBodies(PhysicsEngine& world, int count)
{
    for (int i = 0; i < count; ++i) {
        world.AddRigidBody(FallingBody(Math::Point2D(static_cast<float>(i), 0.0f)));
    }
}

Chain::Chain(int links, std::uint32_t iterations)
{
    world.SetAccuracy(iterations);
    for (int i = 0; i < links; ++i) {
        const Math::Point2D anchor(0.0f, -static_cast<float>(i));
        const std::int32_t lower = world.AddRigidBody(FallingBody(Math::Point2D(0.0f, -1.0f - i)));
        // The body added just before has id lower - 1, and link 0 hangs from the static body; e.g.
        // link 2 gets lower 3 and upper 2.
        const std::int32_t upper = i == 0 ? 0 : lower - 1;
        world.AddJoint(upper, lower, new (__FILE__, __LINE__) JointNail(anchor, 0.2f));
        // Taken while every body still sits at its start, so Drift is 0 before any step.
        joints.push_back({upper, lower, Local(upper, anchor), Local(lower, anchor)});
    }
    // Id links is the last body added, the lowest one.
    world.SetRigidBodyVelocity(links, Math::Vector2D(2.0f, 0.0f));
}

const RigidBody& Chain::Body(std::int32_t id) const
{
    return id == 0 ? *PhysicsEngine::GetStaticBody() : *world.GetRigidBody(id);
}

Math::Point2D Chain::Local(std::int32_t id, const Math::Point2D& point) const
{
    return Math::Matrix3x3::TransformPoint(Body(id).GetInverseMatrix(), point);
}

float Chain::Drift() const
{
    float largest = 0.0f;
    for (const Link& link : joints) {
        const Math::Point2D upper = Math::Matrix3x3::TransformPoint(Body(link.upper).GetMatrix(), link.localOnUpper);
        const Math::Point2D lower = Math::Matrix3x3::TransformPoint(Body(link.lower).GetMatrix(), link.localOnLower);
        largest = std::max(largest, (upper - lower).Length());
    }
    return largest;
}

RestingScene::RestingScene(int count)
{
    world.SetAccuracy(10);
    for (int i = 0; i < count; ++i) {
        // Starting 0.01 below the ground gives the first contacts a depth of 0.01.
        world.AddRigidBody(FallingBody(Math::Point2D(2.0f * static_cast<float>(i), -0.01f)));
    }
    world.SetContactListUpdate(&AddGroundContacts);
}

void RestingScene::AddGroundContacts(PhysicsEngine* world, void*)
{
    const auto& bodies = world->GetRigidBodyList();
    for (std::size_t index = 0; index < bodies.size(); ++index) {
        const Math::Point2D& position = bodies[index]->GetPosition();
        // A body above the ground still gets a contact, with depth 0.
        const float depth = std::max(0.0f, -position.y);
        // Index + 1 is the body's id; id 0 is the static ground.
        world->AddContact(static_cast<std::int32_t>(index + 1), 0,
                          new (__FILE__, __LINE__) Contact(position, Math::Vector2D(0.0f, 1.0f), position,
                                                           Math::Point2D(), depth, 0.0f, 0.5f, 1));
    }
}

void RestingScene::Frame()
{
    world.Update(kFrameTime);
    world.PostCollisionUpdate(kFrameTime);
}

float RestingScene::MeanDepth() const
{
    float sum = 0.0f;
    for (const auto& body : world.GetRigidBodyList()) {
        sum += std::max(0.0f, -body->GetPosition().y);
    }
    return sum / static_cast<float>(world.GetRigidBodyList().size());
}

} // namespace PhysicsScenes
