/*
 * Keeps a game object's pose, bodies and mount links in step. Every move or turn goes through
 * MoveTo or TurnTo, which store the new value, push it to the collision and physics engines (the
 * current or the previous pose), carry the mounted objects along through MoveWithMountSupport, and
 * rebuild the node's matrix in UpdateTransform. Ids come from one file-level counter shared by
 * construction and copying. Removal runs once, guarded by removalDone_, and the destructor then
 * cuts the mount links on both sides through mounts_ and mountedOn_.
 */
#include "zorvex/Zorvex_GameObject.h"

#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "core/Math_Matrix4x4.h"
#include "core/Math_Scalar.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Layer.h"

#include <algorithm>
#include <cmath>

// Registers the class under the same name that GetClassName returns.
QEL_REGISTER_CLASS(Zorvex::GameObject, "Zorvex::GameObject")

namespace Zorvex {

namespace {

std::int32_t objectIdCounter = 0;

std::int32_t NextObjectId()
{
    // Post-increment: after a reset the next object gets 0, and the counter then holds the id the
    // following object will get, which is what GetObjectIdCounter reports.
    return objectIdCounter++;
}

// Erases the first occurrence; false when there is none.
bool EraseFirst(std::vector<GameObject*>& objects, const GameObject* object)
{
    const auto found = std::find(objects.begin(), objects.end(), object);
    if (found == objects.end()) {
        return false;
    }
    objects.erase(found);
    return true;
}

// The cosine and sine of a turn in degrees, as Matrix4x4::RotationZ computes them.
// Most objects never turn, so the last angle's pair is kept (a NaN never matches).
struct Turn {
    float cosine;
    float sine;
};

Turn TurnOf(float degrees)
{
    // The start pair {1, 0} belongs to angle 0, so an object that never turns never builds a
    // matrix; each thread keeps its own pair.
    thread_local float lastDegrees = 0.0f;
    thread_local Turn lastTurn{1.0f, 0.0f};
    if (degrees != lastDegrees) {
        const Math::Matrix4x4 rotation = Math::Matrix4x4::RotationZ(degrees);
        lastDegrees = degrees;
        // Element (0,0) is the cosine and (1,0) the sine, the same elements UpdateTransform
        // rebuilds from this pair.
        lastTurn = Turn{rotation(0, 0), rotation(1, 0)};
    }
    return lastTurn;
}

} // namespace

// Each object gets a scene node of its own and takes its id at construction.
GameObject::GameObject() : node_(QEL_NEW Engine::TransformationGroup()), id_(NextObjectId()) {}

GameObject::GameObject(lua_State*) : GameObject()
{
    // The state itself is not kept; only the script flag is set.
    hasScript_ = true;
}

GameObject::GameObject(const GameObject& source)
    : Core::Object(source),
      hasScript_(source.hasScript_),
      scriptLoaded_(source.scriptLoaded_),
      node_(QEL_NEW Engine::TransformationGroup()),
      position_(source.position_),
      center_(source.center_),
      rotationAngle_(source.rotationAngle_),
      scaleX_(source.scaleX_),
      scaleY_(source.scaleY_),
      opacity_(source.opacity_),
      modulationColor_(source.modulationColor_),
      lifeTime_(source.lifeTime_),
      age_(source.age_),
      zOrder_(source.zOrder_),
      id_(NextObjectId()),
      removed_(source.removed_),
      destroyRequested_(source.destroyRequested_),
      transformEnabled_(source.transformEnabled_),
      removalDone_(source.removalDone_),
      name_(source.name_)
{
    // The node is new, so the source's visibility is copied onto it and all its descendants.
    node_->SetVisible(source.GetVisible(), true);
    scriptFileName_ = source.scriptFileName_;
    // Remembers the source's script so that StartClonedScript can later load its compiled chunk.
    scriptSource_ = source.scriptState_;
    CopyScriptFrom(source);
    // AddCollisionCopy does not store the copy's id, so it is stored here.
    collisionId_ = AddCollisionCopy(source.collisionId_, this);
    // Without a physics engine, physicsId_ keeps its default of 0.
    if (Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine()) {
        physicsId_ = physics->CloneRigidBody(source.physicsId_, this);
    }
}

GameObject::~GameObject()
{
    // The guard in RemoveFromWorld makes this do nothing when the layer has already removed the
    // object.
    GameObject::RemoveFromWorld();
    // Removal may have run long before, and links may have been made since.
    CutMountLinks();
}

Core::Object* GameObject::Clone() const
{
    return QEL_NEW GameObject(*this);
}

void GameObject::ResetObjectIdCounter()
{
    objectIdCounter = 0;
}

std::int32_t GameObject::GetObjectIdCounter()
{
    return objectIdCounter;
}

void GameObject::SetObjectIdCounter(std::int32_t value)
{
    // The next object made gets exactly this value as its id.
    objectIdCounter = value;
}

void GameObject::SetName(const Core::String& name)
{
    // An unchanged name is not filed again by the layer.
    if (name == name_) {
        return;
    }
    if (layer_ != nullptr) {
        // The layer is called before the field changes, so it still receives the old name.
        layer_->RenameGameObject(this, name_, name);
    }
    name_ = name;
}

void GameObject::InternalUpdate(float dt)
{
    Game* game = GetGame();
    // A replicated object on a client returns here, so it never ages or runs Update; only its
    // eased pose and PostUpdate run.
    if (game != nullptr && game->IsNetworkGame() && HasNetObjectID() && !game->IsServer()) {
        EaseTowardsNetworkTarget(dt);
        return;
    }
    if (lifeTime_ > 0.0f) {
        age_ += dt;
        // Example: with lifetime 2 and dt 0.5, the ages are 0.5, 1, 1.5, 2 (not past) and 2.5, so
        // the fifth step destroys the object and skips Update and PostUpdate.
        if (age_ > lifeTime_) {
            Destroy();
            return;
        }
    }
    Update(dt);
    PostUpdate(dt);
}

void GameObject::EaseTowardsNetworkTarget(float dt)
{
    const Math::Vector2D remaining = networkTargetPosition_ - position_;
    if (remaining.Length() > 0.0f) {
        // Each step halves the gap whatever dt is: a target 8 units away is 4, then 2, then 1 away
        // after three steps.
        position_ = position_ + remaining * 0.5f;
    }
    if (std::fabs(networkTargetAngle_ - rotationAngle_) > 0.0f) {
        rotationAngle_ += (networkTargetAngle_ - rotationAngle_) * 0.5f;
    }
    // The fields already hold the eased pose: these push it out, and mounted
    // objects see no change.
    SetRotationAngle(rotationAngle_);
    SetPosition(position_);
    PostUpdate(dt);
}

void GameObject::Destroy()
{
    // Destroy is idempotent: the script's "Destroy" hook runs at most once, before the flag is
    // set.
    if (removed_ || destroyRequested_) {
        return;
    }
    if (IsScriptRunning()) {
        CallScriptHook("Destroy");
    }
    destroyRequested_ = true;
    if (layer_ != nullptr) {
        layer_->RemoveGameObject(this);
    }
}

void GameObject::RemoveFromWorld()
{
    if (removalDone_) {
        return;
    }
    // The layer link and the flag are cleared first, so calls made during the steps below see the
    // object as removed.
    layer_ = nullptr;
    removed_ = true;
    for (GameObject* child : mounts_) {
        // Only the children's support pointers are cleared here; the children stay in mounts_ and
        // keep their mountedOn_ entries until CutMountLinks runs.
        child->mountSupport_ = nullptr;
    }
    if (mountSupport_ != nullptr) {
        mountSupport_->UnMount(this);
    }
    RemoveCollision();
    RemovePhysicalProperties();
    DeleteScript();
    DeleteManagedObjects();
    removalDone_ = true;
}

void GameObject::DeleteManagedObjects()
{
    // The two vectors run in parallel by index, so they are cleared together.
    managedObjects_.clear();
    managedObjectNames_.clear();
}

void GameObject::PushPositionToWorlds(bool old)
{
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        if (old) {
            // With old set only the collision body's previous position changes; the rigid body
            // always gets the current one.
            collision->SetObjectOldPosition(collisionId_, position_);
        } else {
            collision->SetObjectPosition(collisionId_, position_);
        }
    }
    if (Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine()) {
        physics->SetRigidBodyPosition(physicsId_, position_);
    }
}

void GameObject::PushOrientationToWorlds(bool old)
{
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        if (old) {
            collision->SetObjectOldOrientation(collisionId_, rotationAngle_);
        } else {
            collision->SetObjectOrientation(collisionId_, rotationAngle_);
        }
    }
    if (Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine()) {
        physics->SetRigidBodyOrientation(physicsId_, rotationAngle_);
    }
}

void GameObject::SetPosition(const Math::Vector2D& position)
{
    MoveTo(position, false);
}

void GameObject::SetOldPosition(const Math::Vector2D& position)
{
    MoveTo(position, true);
}

void GameObject::MoveTo(const Math::Vector2D& position, bool old)
{
    // The delta is taken before the field is overwritten: moving from (10,5) to (12,5) shifts
    // every mounted object by (2,0).
    const Math::Vector2D delta = position - position_;
    position_ = position;
    PushPositionToWorlds(old);
    for (GameObject* child : mounts_) {
        child->MoveWithMountSupport(position_, delta, 0.0f);
    }
    UpdateTransform();
}

void GameObject::GetPosition(float& x, float& y) const
{
    x = position_.x;
    y = position_.y;
}

void GameObject::SetCenter(const Math::Vector2D& center)
{
    center_ = center;
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        collision->SetObjectCenter(collisionId_, center_);
    }
    if (Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine()) {
        Physics2D::MassProperties massProperties;
        // The centre of mass follows only when the rigid body's mass properties can be read;
        // mounted objects do not move.
        if (physics->GetMassProperties(physicsId_, massProperties)) {
            massProperties.SetCenterOfMass(center_);
            physics->SetMassProperties(physicsId_, massProperties);
        }
    }
    UpdateTransform();
}

void GameObject::GetCenter(float& x, float& y) const
{
    x = center_.x;
    y = center_.y;
}

void GameObject::SetRotationAngle(float degrees)
{
    TurnTo(degrees, false);
}

void GameObject::SetOldRotationAngle(float degrees)
{
    TurnTo(degrees, true);
}

void GameObject::TurnTo(float degrees, bool old)
{
    // From 30 to 90 degrees, the change is 60, and the mounted objects turn by 60 degrees about
    // this object's position, not about its centre.
    const float change = degrees - rotationAngle_;
    rotationAngle_ = degrees;
    PushOrientationToWorlds(old);
    for (GameObject* child : mounts_) {
        child->MoveWithMountSupport(position_, Math::Vector2D(), change);
    }
    UpdateTransform();
}

void GameObject::MoveWithMountSupport(const Math::Vector2D& s, const Math::Vector2D& delta, float change)
{
    // Turn first, then shift. TurnTo passes a zero delta and MoveTo a zero change, so each call
    // does one of the two; s is passed down unchanged, so the whole subtree turns about the
    // position of the object that was turned.
    if (change != 0.0f) {
        const Math::Matrix4x4 turn = Math::Matrix4x4::Translation(s.x, s.y, 0.0f) *
                                     Math::Matrix4x4::RotationZ(change) *
                                     Math::Matrix4x4::Translation(-s.x, -s.y, 0.0f);
        const Math::Vector3D turned = Math::TransformPoint(turn, Math::Vector3D(position_.x, position_.y, 0.0f));
        position_ = Math::Vector2D(turned.x, turned.y);
        rotationAngle_ += change;
        PushOrientationToWorlds(false);
    }
    position_ = position_ + delta;
    // Mounted objects always receive their current pose, even when the support set its previous
    // one.
    PushPositionToWorlds(false);
    for (GameObject* child : mounts_) {
        child->MoveWithMountSupport(s, delta, change);
    }
    UpdateTransform();
}

void GameObject::SetDirection(const Math::Vector2D& direction)
{
    // atan2 gives an angle in (-180, 180] degrees: direction (0, 1) gives 90, and a zero vector
    // gives 0. Only the direction counts, not the length.
    SetRotationAngle(std::atan2(direction.y, direction.x) * Math::kRadiansToDegrees);
}

void GameObject::SetDirectionX(float x)
{
    // From angle 0 the direction is (1, 0), so SetDirectionX(-1) gives (-1, 0) and an angle of
    // 180.
    Math::Vector2D direction = GetDirection();
    direction.x = x;
    SetDirection(direction);
}

void GameObject::SetDirectionY(float y)
{
    Math::Vector2D direction = GetDirection();
    direction.y = y;
    SetDirection(direction);
}

Math::Vector2D GameObject::GetDirection() const
{
    const float radians = rotationAngle_ * Math::kDegreesToRadians;
    return Math::Vector2D(std::cos(radians), std::sin(radians));
}

void GameObject::GetDirection(float& x, float& y) const
{
    const Math::Vector2D direction = GetDirection();
    x = direction.x;
    y = direction.y;
}

void GameObject::SetScale(float x, float y)
{
    scaleX_ = x;
    scaleY_ = y;
    UpdateTransform();
}

void GameObject::GetScale(float& x, float& y) const
{
    x = scaleX_;
    y = scaleY_;
}

void GameObject::UpdateTransform()
{
    // While this is disabled, pose changes do not reach the node until a later rebuild.
    if (!transformEnabled_) {
        return;
    }
    // The product Translation(position - centre, z) * Translation(centre) * RotationZ *
    // Translation(-centre) * Scale, element by element with the same roundings: every
    // script move lands here, and the four full products cost more than the call.
    const auto [cosine, sine] = TurnOf(rotationAngle_);
    const float x = center_.x + (position_.x - center_.x);
    const float y = center_.y + (position_.y - center_.y);
    Math::Matrix4x4 transform;
    transform(0, 0) = cosine * scaleX_;
    transform(1, 0) = sine * scaleX_;
    transform(0, 1) = -sine * scaleY_;
    transform(1, 1) = cosine * scaleY_;
    // The translation column is position minus the turned centre. With centre (1,0), angle 0,
    // scale 1 and position (5,5) it is (4,5), so a drawable's point (1,0) lands on (5,5).
    transform(0, 3) = (cosine * -center_.x + -sine * -center_.y) + x;
    transform(1, 3) = (sine * -center_.x + cosine * -center_.y) + y;
    transform(2, 3) = zOrder_;
    node_->SetTransform(transform);
}

void GameObject::SetVisible(bool visible)
{
    node_->SetVisible(visible, true);
}

void GameObject::Mount(GameObject* child)
{
    // HoldsInMountTree also returns true for this object itself, so mounting oneself is refused.
    // If A already carries B, a call to B->Mount(A) is refused as well.
    if (child != nullptr && !child->HoldsInMountTree(this)) {
        LinkMount(child);
    }
}

void GameObject::LinkMount(GameObject* child)
{
    mounts_.push_back(child);
    child->mountedOn_.push_back(this);
    // A previous support is not unlinked: mountSupport_ names the latest support, while mountedOn_
    // lists all of them.
    child->mountSupport_ = this;
}

bool GameObject::HoldsInMountTree(const GameObject* object) const
{
    // Mount refuses cycles, so this recursion ends, with a depth equal to the tree's depth.
    return object == this ||
           std::any_of(mounts_.begin(), mounts_.end(),
                       [object](const GameObject* child) { return child->HoldsInMountTree(object); });
}

void GameObject::CutMountLinks()
{
    for (GameObject* child : mounts_) {
        // mountedOn_ lists this object once per entry in mounts_, so erasing one entry per child
        // clears duplicate mounts too.
        EraseFirst(child->mountedOn_, this);
        if (child->mountSupport_ == this) {
            child->mountSupport_ = nullptr;
        }
    }
    mounts_.clear();
    for (GameObject* support : mountedOn_) {
        EraseFirst(support->mounts_, this);
    }
    mountedOn_.clear();
    mountSupport_ = nullptr;
}

void GameObject::UnMount(GameObject* child)
{
    if (child == this) {
        return;
    }
    // Only one entry is removed: a child mounted twice stays in mounts_ once more, although its
    // support pointer is already cleared.
    if (EraseFirst(mounts_, child)) {
        child->mountSupport_ = nullptr;
        EraseFirst(child->mountedOn_, this);
    }
}

} // namespace Zorvex
