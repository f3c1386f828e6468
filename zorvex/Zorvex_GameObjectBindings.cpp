// The game object's ties to the collision and physics engines and its network identity.

#include "zorvex/Zorvex_GameObject.h"

#include "collision/Collision_Engine.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Network.h"

#include <memory>

namespace Zorvex {

// Takes ownership of object on entry. When there is no collision engine or object is null, the
// call returns 0 and the wrapper deletes whatever was passed. Otherwise the engine's id replaces
// collisionId_, which every later lookup in this file uses.
std::int32_t GameObject::AddCollision(Collision2D::MainCollisionObject* object, std::uint8_t collisionLayer)
{
    std::unique_ptr<Collision2D::MainCollisionObject> owned(object);
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    if (collision == nullptr || owned == nullptr) {
        return 0;
    }
    // Must come before the move on the next line, which leaves owned empty.
    owned->SetOwner(this);
    collisionId_ = collision->AddObject(std::move(owned), collisionLayer, position_);
    return collisionId_;
}

// Asks the engine to copy the shape registered under collisionId, placed at this object's position
// and owned by owner. The new id goes back to the caller and is not stored in collisionId_.
// Returns 0 without an engine.
std::int32_t GameObject::AddCollisionCopy(std::int32_t collisionId, GameObject* owner)
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    return collision != nullptr ? collision->AddObjectCopy(collisionId, position_, owner) : 0;
}

// Removes by the stored id and leaves collisionId_ as it was; with no engine nothing happens.
void GameObject::RemoveCollision()
{
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        collision->RemoveObject(collisionId_);
    }
}

Collision2D::DynamicObject* GameObject::GetCollisionObject() const
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    return collision != nullptr ? collision->FindDynamicObject(collisionId_) : nullptr;
}

// Without an engine the results wrap a null pool, so the script queries still get an object to
// ask.
CollisionResults GameObject::GetCollisionResults() const
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    return CollisionResults(collision != nullptr ? collision->GetResultPool(collisionId_) : nullptr);
}

Collision2D::TileMap* GameObject::GetTileMapCollisionObject() const
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    return collision != nullptr ? collision->FindTileMap(collisionId_) : nullptr;
}

bool GameObject::ObjectInCollision() const
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    return collision != nullptr && collision->ObjectInCollision(collisionId_);
}

// A physicsId_ other than 0 means a body is already registered, so a second call fails instead of
// adding another. The body gets both static callbacks and this as their user pointer, which is how
// OnRigidBodyMoved and OnRigidBodyMovedOld find their way back to the object.
bool GameObject::AddPhysicalProperties(const Physics2D::MassProperties& massProperties, std::int32_t integratorKind)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    if (physics == nullptr || physicsId_ != 0) {
        return false;
    }
    Core::SmartPointer<Physics2D::RigidBody> body(QEL_NEW Physics2D::RigidBody(
        massProperties, integratorKind, &GameObject::OnRigidBodyMoved, &GameObject::OnRigidBodyMovedOld, this));
    // Seeding the pose from the object makes the body start where the object already stands.
    body->SetPosition(position_);
    body->SetOrientation(rotationAngle_);
    physicsId_ = physics->AddRigidBody(body);
    return true;
}

// Fails when no body is registered. Resetting physicsId_ to 0 lets AddPhysicalProperties add a new
// body later.
bool GameObject::RemovePhysicalProperties()
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    if (physics == nullptr || physicsId_ == 0) {
        return false;
    }
    physics->RemoveRigidBody(physicsId_);
    physicsId_ = 0;
    return true;
}

// This and the forwarding methods below pass physicsId_ even when it is 0, so without a body the
// result is whatever the engine answers for id 0.
bool GameObject::SetMassProperties(const Physics2D::MassProperties& massProperties)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->SetMassProperties(physicsId_, massProperties);
}

bool GameObject::GetMassProperties(Physics2D::MassProperties& massProperties) const
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->GetMassProperties(physicsId_, massProperties);
}

bool GameObject::GetCenterOfMass(Math::Point2D& center) const
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->GetRigidBodyCenterOfMass(physicsId_, center);
}

bool GameObject::SetVelocity(const Math::Vector2D& velocity)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->SetRigidBodyVelocity(physicsId_, velocity);
}

bool GameObject::GetVelocity(Math::Vector2D& velocity) const
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->GetRigidBodyVelocity(physicsId_, velocity);
}

bool GameObject::SetAngularVelocity(float degreesPerSecond)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->SetRigidBodyAngularVelocity(physicsId_, degreesPerSecond);
}

bool GameObject::GetAngularVelocity(float& degreesPerSecond) const
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->GetRigidBodyAngularVelocity(physicsId_, degreesPerSecond);
}

// Keeps the direction and replaces the magnitude: a velocity of (3, 4) normalises to (0.6, 0.8)
// and, with speed 10, becomes (6, 8). Fails when the velocity cannot be read.
bool GameObject::SetSpeed(float speed)
{
    Math::Vector2D velocity;
    if (!GetVelocity(velocity)) {
        return false;
    }
    velocity.Normalize();
    return SetVelocity(velocity * speed);
}

bool GameObject::GetSpeed(float& speed) const
{
    Math::Vector2D velocity;
    if (!GetVelocity(velocity)) {
        return false;
    }
    // A velocity of (3, 4) gives 5.
    speed = velocity.Length();
    return true;
}

// The counterpart of SetSpeed: it keeps the current magnitude and takes the direction from the
// argument, so speed 5 with direction (0, 2) gives (0, 5).
bool GameObject::SetVelocityDirection(const Math::Vector2D& direction)
{
    float speed = 0.0f;
    if (!GetSpeed(speed)) {
        return false;
    }
    Math::Vector2D unit = direction;
    unit.Normalize();
    return SetVelocity(unit * speed);
}

bool GameObject::GetVelocityDirection(Math::Vector2D& direction) const
{
    if (!GetVelocity(direction)) {
        return false;
    }
    direction.Normalize();
    return true;
}

// The engine's index for the force is dropped, so a force added this way cannot later be named to
// RemoveForce.
bool GameObject::AddForce(const Core::SmartPointer<Physics2D::Force>& force)
{
    std::int32_t index = 0;
    return AddForce(force, index);
}

// index receives the engine's slot for the force, the value RemoveForce expects.
bool GameObject::AddForce(const Core::SmartPointer<Physics2D::Force>& force, std::int32_t& index)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->AddRigidBodyForce(physicsId_, force, index);
}

bool GameObject::RemoveForce(std::int32_t index)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->RemoveRigidBodyForce(physicsId_, index);
}

bool GameObject::RemoveAllForces()
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics != nullptr && physics->RemoveAllRigidBodyForces(physicsId_);
}

// Registered as the body's update callback. object is the pointer given when the body was made in
// AddPhysicalProperties, and it is cast to GameObject without a check.
void GameObject::OnRigidBodyMoved(Physics2D::RigidBody* body, void* object)
{
    auto* gameObject = static_cast<GameObject*>(object);
    gameObject->SetPosition(body->GetPosition());
    gameObject->SetRotationAngle(body->GetOrientation());
}

// The post-collision counterpart: it writes the body's pose into the object's old position and
// angle instead of the current ones.
void GameObject::OnRigidBodyMovedOld(Physics2D::RigidBody* body, void* object)
{
    auto* gameObject = static_cast<GameObject*>(object);
    gameObject->SetOldPosition(body->GetPosition());
    gameObject->SetOldRotationAngle(body->GetOrientation());
}

// Puts the same two callbacks back on each non-null body, paired as AddPhysicalProperties pairs
// them. The user pointer the callbacks receive is not touched here.
void RestoreRigidBodyCallbacks(const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies)
{
    for (const Core::SmartPointer<Physics2D::RigidBody>& body : bodies) {
        if (body) {
            body->SetUpdateCallback(&GameObject::OnRigidBodyMoved);
            body->SetPostCollisionUpdateCallback(&GameObject::OnRigidBodyMovedOld);
        }
    }
}

// True for an object with a network id anywhere but on the server. With no game at all, an object
// with an id counts as remote.
bool GameObject::IsRemoteNetworkObject() const
{
    const Game* game = GetGame();
    return HasNetObjectID() && !(game != nullptr && game->IsServer());
}

void GameObject::SetNetObjectID(NetObjectID* id)
{
    networkId_ = id;
}

QelPlayer* GameObject::GetNetworkOwner() const
{
    QelNet* network = GetGameNetworkEngine();
    return network != nullptr && HasNetObjectID() ? network->QueryPlayer(networkId_->GetOwnerID()) : nullptr;
}

// A null player means the local player, and when there is none either, the owner id becomes 0.
// Rather than changing the current id object, a new one is made that keeps the id number and
// carries the new owner.
bool GameObject::ChangeNetworkOwner(QelPlayer* player)
{
    if (!HasNetObjectID()) {
        return false;
    }
    QelNet* network = GetGameNetworkEngine();
    QelPlayer* owner = player != nullptr ? player : (network != nullptr ? network->GetLocalPlayer() : nullptr);
    const std::int32_t ownerId = owner != nullptr ? owner->GetID() : 0;
    networkId_ = QEL_NEW NetObjectID(ownerId, networkId_->GetID());
    return true;
}

// Makes a new component manager on every call, on servers and clients alike. The result only tells
// whether this game is the server.
bool GameObject::CreateNetworkComponents()
{
    components_ = QEL_NEW QelComponentManager();
    const Game* game = GetGame();
    return game != nullptr && game->IsServer();
}

namespace GameObjectBindings {

// The player whose input drives a replicated object on the host, or null.
QelPlayer* HostedOwner(const Core::SmartPointer<NetObjectID>& networkId)
{
    // Null unless this side is a connected host and the object has an id with a nonzero owner id.
    QelNet* network = GetGameNetworkEngine();
    if (network == nullptr || !network->IsConnected() || !network->IsHost() || !networkId ||
        networkId->GetOwnerID() == 0) {
        return nullptr;
    }
    return network->QueryPlayer(networkId->GetOwnerID());
}

} // namespace GameObjectBindings

// On a host, an owned object reads its owner's keyboard. In every other case, including a client
// or an unowned object, it reads the game's own keyboard. If the owner answers null, null is
// returned without falling back.
Input::Keyboard* GameObject::GetNetworkKeyboard() const
{
    if (QelPlayer* owner = GameObjectBindings::HostedOwner(networkId_)) {
        return owner->GetKeyboard();
    }
    const Game* game = GetGame();
    return game != nullptr ? game->GetKeyboard() : nullptr;
}

// Chooses the mouse the same way GetNetworkKeyboard chooses the keyboard.
Input::Mouse* GameObject::GetNetworkMouse() const
{
    if (QelPlayer* owner = GameObjectBindings::HostedOwner(networkId_)) {
        return owner->GetMouse();
    }
    const Game* game = GetGame();
    return game != nullptr ? game->GetMouse() : nullptr;
}

} // namespace Zorvex
