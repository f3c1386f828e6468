/*
 * Keeps the world's body table, its joint and contact lists, and the process-wide simulation
 * settings. Id n answers to table slot n - 1; removal empties the slot and queues the id for
 * reuse, and every per-body accessor goes through FindBody, so every empty id fails the same way.
 * Joints and contacts take their bodies by id, with the static body standing in for an empty side,
 * and are prepared once both sides are set. A file-local list of live worlds lets the shared
 * static body pass to a surviving world when its owner is destroyed.
 */
#include "physics/Physics_PhysicsEngine.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_ProcessSettings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Physics2D {

QEL_REGISTER_CLASS(PhysicsEngine, "Physics2D::PhysicsEngine")

namespace {

constexpr std::uint32_t kMinimumIterations = 10;

// Worlds alive, oldest first, so that the process-wide static body can fall back
// to a surviving world's when the world that set it is destroyed.
std::vector<const PhysicsEngine*>& LiveWorlds()
{
    // A function-local static, so the list exists before any world registers, whatever the order
    // of static initialisation.
    static std::vector<const PhysicsEngine*> worlds;
    return worlds;
}

} // namespace

// The static body is built with zero mass and zero inertia at the origin.
PhysicsEngine::PhysicsEngine()
    : staticBody_(new (__FILE__, __LINE__) RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), RigidBody::Euler,
                                                      nullptr, nullptr, nullptr))
{
    processSettings.plusInfinity = std::numeric_limits<float>::max();
    // Each new world makes its own static body the process-wide one and registers last, so the
    // back of the list is always the newest live world.
    processSettings.staticBody = staticBody_.Get();
    LiveWorlds().push_back(this);
}

PhysicsEngine::~PhysicsEngine()
{
    auto& worlds = LiveWorlds();
    worlds.erase(std::find(worlds.begin(), worlds.end(), this));
    // Only the world whose static body is the current one hands the setting on, to the newest
    // survivor; any other world leaves it as it is.
    if (processSettings.staticBody == staticBody_.Get()) {
        processSettings.staticBody = worlds.empty() ? nullptr : worlds.back()->staticBody_.Get();
    }
}

// Body table ---------------------------------------------------------------------

RigidBody* PhysicsEngine::FindBody(std::int32_t id) const
{
    // Ids are 1-based: with three bodies, ids 1 to 3 reach slots 0 to 2 and id 4 gives null; a
    // removed id reaches an emptied slot, so Get gives null there as well.
    if (id <= 0 || static_cast<std::size_t>(id) > bodies_.size()) {
        return nullptr;
    }
    return bodies_[static_cast<std::size_t>(id) - 1].Get();
}

template <class Action>
bool PhysicsEngine::WithBody(std::int32_t id, Action&& action) const
{
    RigidBody* body = FindBody(id);
    if (body != nullptr) {
        action(*body);
    }
    return body != nullptr;
}

Core::SmartPointer<RigidBody> PhysicsEngine::BodyOrStatic(std::int32_t id) const
{
    RigidBody* body = FindBody(id);
    return body != nullptr ? Core::SmartPointer<RigidBody>(body) : staticBody_;
}

std::int32_t PhysicsEngine::AddRigidBody(const Core::SmartPointer<RigidBody>& body)
{
    if (!body) {
        return 0;
    }
    body->UpdateMatrices(false);
    if (freeIds_.empty()) {
        bodies_.push_back(body);
        // Without free ids the body is appended: with three bodies it gets id 4.
        return static_cast<std::int32_t>(bodies_.size());
    }
    // A reused id comes from the back of the deque, so the id freed last is handed out first.
    const std::int32_t id = freeIds_.back();
    freeIds_.pop_back();
    bodies_[static_cast<std::size_t>(id) - 1] = body;
    return id;
}

std::int32_t PhysicsEngine::CloneRigidBody(std::int32_t id, void* owner)
{
    const RigidBody* source = FindBody(id);
    if (source == nullptr) {
        return 0;
    }
    return AddRigidBody(new (__FILE__, __LINE__) RigidBody(*source, owner));
}

bool PhysicsEngine::RemoveRigidBody(std::int32_t id)
{
    // Holding a smart pointer keeps the body alive while joints and contacts are compared against
    // its address after its table slot is cleared.
    const Core::SmartPointer<RigidBody> removed = FindBody(id);
    if (!removed) {
        return false;
    }
    // The slot is emptied rather than erased, so the ids of the other bodies keep pointing at
    // their slots.
    bodies_[static_cast<std::size_t>(id) - 1] = nullptr;
    for (const auto& joint : joints_) {
        if (joint->GetBody1() == removed.Get()) {
            joint->SetBody1(staticBody_);
            joint->Prepare();
        } else if (joint->GetBody2() == removed.Get()) {
            joint->SetBody2(staticBody_);
            joint->Prepare();
        }
    }
    std::erase_if(contacts_, [&](const Core::SmartPointer<Contact>& contact) {
        return contact->GetBody1() == removed.Get() || contact->GetBody2() == removed.Get();
    });
    // The id becomes free only after the constraints are detached, so the next AddRigidBody can
    // reuse it.
    freeIds_.push_back(id);
    return true;
}

Core::SmartPointer<RigidBody> PhysicsEngine::GetRigidBody(std::int32_t id) const
{
    return FindBody(id);
}

bool PhysicsEngine::SetMassProperties(std::int32_t id, const MassProperties& massProperties)
{
    return WithBody(id, [&](RigidBody& body) { body.SetMassProperties(massProperties); });
}

bool PhysicsEngine::GetMassProperties(std::int32_t id, MassProperties& massProperties) const
{
    return WithBody(id, [&](RigidBody& body) { massProperties = body.GetMassProperties(); });
}

bool PhysicsEngine::SetRigidBodyPosition(std::int32_t id, const Math::Point2D& position)
{
    return WithBody(id, [&](RigidBody& body) { body.SetPosition(position); });
}

bool PhysicsEngine::GetRigidBodyPosition(std::int32_t id, Math::Point2D& position) const
{
    return WithBody(id, [&](RigidBody& body) { position = body.GetPosition(); });
}

bool PhysicsEngine::SetRigidBodyOrientation(std::int32_t id, float degrees)
{
    return WithBody(id, [&](RigidBody& body) { body.SetOrientation(degrees); });
}

bool PhysicsEngine::GetRigidBodyOrientation(std::int32_t id, float& degrees) const
{
    return WithBody(id, [&](RigidBody& body) { degrees = body.GetOrientation(); });
}

bool PhysicsEngine::SetRigidBodyVelocity(std::int32_t id, const Math::Vector2D& velocity)
{
    // Velocities are stored multiplied by the scale and returned divided by it: with scale 2,
    // setting (1, 0) stores (2, 0) and reading gives (1, 0) back. Angular velocity is not scaled.
    return WithBody(id, [&](RigidBody& body) { body.SetVelocity(velocity * processSettings.scale); });
}

bool PhysicsEngine::GetRigidBodyVelocity(std::int32_t id, Math::Vector2D& velocity) const
{
    return WithBody(id, [&](RigidBody& body) { velocity = body.GetVelocity() / processSettings.scale; });
}

bool PhysicsEngine::SetRigidBodyAngularVelocity(std::int32_t id, float degreesPerTime)
{
    return WithBody(id, [&](RigidBody& body) { body.SetAngularVelocity(degreesPerTime); });
}

bool PhysicsEngine::GetRigidBodyAngularVelocity(std::int32_t id, float& degreesPerTime) const
{
    return WithBody(id, [&](RigidBody& body) { degreesPerTime = body.GetAngularVelocity(); });
}

bool PhysicsEngine::GetRigidBodyCenterOfMass(std::int32_t id, Math::Point2D& center) const
{
    return WithBody(id, [&](RigidBody& body) { center = body.GetCenterOfMass(); });
}

bool PhysicsEngine::AddRigidBodyForce(std::int32_t id, const Core::SmartPointer<Force>& force, std::int32_t& index)
{
    return WithBody(id, [&](RigidBody& body) { index = body.AddForce(force); });
}

bool PhysicsEngine::RemoveRigidBodyForce(std::int32_t id, std::int32_t index)
{
    RigidBody* body = FindBody(id);
    return body != nullptr && body->RemoveForce(index);
}

bool PhysicsEngine::RemoveAllRigidBodyForces(std::int32_t id)
{
    RigidBody* body = FindBody(id);
    return body != nullptr && body->RemoveAllForces();
}

// Joints and contacts --------------------------------------------------------------

Joint* PhysicsEngine::AddJoint(std::int32_t id1, std::int32_t id2, const Core::SmartPointer<Joint>& joint)
{
    if (!joint) {
        return nullptr;
    }
    // Both sides are set before the refusal test, and an empty id yields the static body through
    // BodyOrStatic.
    joint->SetBody1(BodyOrStatic(id1));
    joint->SetBody2(BodyOrStatic(id2));
    if (FindBody(id1) == nullptr && FindBody(id2) == nullptr) {
        return nullptr;
    }
    // Both bodies' matrices, the static body's included, are refreshed before Prepare runs.
    joint->GetBody1()->UpdateMatrices(false);
    joint->GetBody2()->UpdateMatrices(false);
    joint->Prepare();
    joints_.push_back(joint);
    return joint.Get();
}

void PhysicsEngine::RemoveJoint(Joint* joint)
{
    const auto found = std::find(joints_.begin(), joints_.end(), joint);
    if (found != joints_.end()) {
        joints_.erase(found);
    }
}

Core::SmartPointer<Contact> PhysicsEngine::NewContact(const Math::Point2D& contactPoint,
                                                      const Math::Vector2D& normal, const Math::Point2D& anchor1,
                                                      const Math::Point2D& anchor2, float penetration,
                                                      float restitution, float friction, unsigned char flag)
{
    // With no spare a new contact is allocated; otherwise the last spare is taken from the back.
    if (spareContacts_.empty()) {
        return QEL_NEW Contact(contactPoint, normal, anchor1, anchor2, penetration, restitution, friction, flag);
    }
    Core::SmartPointer<Contact> contact = std::move(spareContacts_.back());
    spareContacts_.pop_back();
    // Assignment leaves the reference count and the script state alone.
    *contact = Contact(contactPoint, normal, anchor1, anchor2, penetration, restitution, friction, flag);
    return contact;
}

Contact* PhysicsEngine::AddContact(std::int32_t id1, std::int32_t id2, const Core::SmartPointer<Contact>& contact)
{
    if (!contact) {
        return nullptr;
    }
    // Emptiness is read from the ids before the sides are set, because afterwards both sides hold
    // a body.
    const bool empty1 = FindBody(id1) == nullptr;
    const bool empty2 = FindBody(id2) == nullptr;
    contact->SetBody1(BodyOrStatic(id1));
    contact->SetBody2(BodyOrStatic(id2));
    if (empty1 && empty2) {
        return nullptr;
    }
    // A static side gets anchor (0, 0) in place of the anchor the contact was made with, and this
    // happens before Prepare.
    if (empty1) {
        contact->SetAnchor1(Math::Point2D());
    }
    if (empty2) {
        contact->SetAnchor2(Math::Point2D());
    }
    contact->Prepare();
    contacts_.push_back(contact);
    return contact.Get();
}

void PhysicsEngine::RemoveContact(Contact* contact)
{
    std::erase(contacts_, contact);
}

// Settings -------------------------------------------------------------------------

void PhysicsEngine::SetAccuracy(std::uint32_t iterations)
{
    // For example, 5 becomes 10, 5000 becomes 1000 and 200 stays 200.
    solver_.SetIterations(std::clamp(iterations, kMinimumIterations, kMaximumIterations));
}

void PhysicsEngine::SetSimulationStep(float& dt)
{
    const float requested = dt;
    // With a maximum step of 0.02, a request of 0.05 gives step 0.02 and inverse step 50, and dt
    // becomes 0.02; a request of 0.01 is kept as it is.
    processSettings.simulationStep = processSettings.maximumStep < requested ? processSettings.maximumStep : requested;
    // The test is on the requested value, so dt = 0 gives inverse 0 instead of a division by zero.
    processSettings.inverseStep = requested == 0.0f ? 0.0f : 1.0f / processSettings.simulationStep;
    dt = processSettings.simulationStep;
}

void PhysicsEngine::SetMaximumSimulationStep(float maximum)
{
    if (maximum > 0.0f) {
        processSettings.maximumStep = maximum;
    }
}

float PhysicsEngine::GetMaximumSimulationStep() { return processSettings.maximumStep; }

void PhysicsEngine::SetScale(float scale)
{
    // Zero is refused because GetRigidBodyVelocity divides by the scale.
    if (scale != 0.0f) {
        processSettings.scale = scale;
    }
}

bool PhysicsEngine::IsPostCollision() { return processSettings.postCollision; }
void PhysicsEngine::SetPostCollision(bool postCollision) { processSettings.postCollision = postCollision; }

// The static body and its process-wide pointer stay, so later constraints can still fall back on
// it; spare contacts are released along with the other lists.
void PhysicsEngine::Reset()
{
    bodies_.clear();
    freeIds_.clear();
    touchedBodies_.clear();
    joints_.clear();
    contacts_.clear();
    previousContacts_.clear();
    activeConstraints_.clear();
    gatheredBodies_.clear();
    keptContacts_.clear();
    spareContacts_.clear();
}

} // namespace Physics2D
