#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "core/Math_Point2D.h"
#include "core/Math_Vector2D.h"
#include "engine/Engine_TransformationGroup.h"
#include "zorvex/Zorvex_CollisionResults.h"

#include <cstdint>
#include <vector>

class LuaScript;
struct luaL_Reg;

namespace Collision2D {
class DynamicObject;
class MainCollisionObject;
class TileMap;
} // namespace Collision2D

namespace Input {
class Keyboard;
class Mouse;
} // namespace Input

namespace Physics2D {
class Force;
class MassProperties;
class RigidBody;
} // namespace Physics2D

namespace Zorvex {

class Layer;
class NetObjectID;
class QelComponentManager;
class QelPlayer;

// The base of everything that lives in a level layer. It carries a pose (position,
// pivot centre, rotation angle in degrees, scale, depth), an appearance (visibility
// of its scene node, opacity, modulation colour), a name, an id, a lifetime, and
// optional bodies in the collision and physics engines, kept in step with the pose.
// Objects mounted on it move and turn with it.
//
// Everything outside the object is reached through the game (GetGame): while there
// is no game, or the engine asked for is gone, those calls do nothing and answer
// false, 0 or null.
//
// Ownership: the layer holds the owning references; the object owns its scene node
// and its managed objects; mounts and the mount support are plain links. Each object
// also notes which objects list it among their mounts, so that whichever side dies
// first leaves the other's lists: no link outlives the object it names.
class GameObject : public Core::Object {
public:
    GameObject();
    // Script construction: as the default, but the object is meant to run a script.
    explicit GameObject(lua_State* state);
    // The copy as Clone makes it: a fresh id and node, copies of the collision and
    // rigid bodies, no layer, mounts or network identity.
    GameObject(const GameObject& source);
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    // The coroutine of the object's script; null without one.
    lua_State* GetScriptState() const override;
    const char* GetScriptClassName() const override { return "GameObject"; }
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::GameObject"; }
    std::uint32_t GetSize() const override { return sizeof(GameObject); }

    // Asks the layer to remove the object at its next update; without a layer the
    // object is only marked. A removed or already destroyed object ignores it.
    virtual void Destroy();
    virtual void AfterDestroyHook() {}
    // The creation record sent to peers (see the records' source for the layout).
    virtual void NetworkSave(Core::File& file);
    virtual void NetworkLoad(Core::File& file);
    virtual bool NetworkCheckHook() { return true; }
    // The synchronisation record sent every network tick.
    virtual void NetworkSyncSend(Core::File& file);
    virtual void NetworkSyncReceive(Core::File& file);
    // Run by the layer when the object goes live; calls the script's "OnStart".
    virtual void OnStart();
    // The per-frame step: lifetime, then Update and PostUpdate; a replicated object on
    // a client only eases towards the pose last received.
    virtual void InternalUpdate(float dt);
    // Per-frame behaviour of subclasses; calls the script's "Update" with dt.
    virtual void Update(float dt);
    // True when this side hosts the network session.
    virtual bool CreateNetworkComponents();
    // Cuts the object from the worlds, its script, managed objects and mounts; once.
    virtual void RemoveFromWorld();
    virtual void PrePhysicsUpdate1(float dt) {}
    virtual void PrePhysicsUpdate2(float dt) {}
    virtual void ExtraUpdateHook(float dt) {}
    // After Update; subclasses pass opacity and colour to their drawable here.
    virtual void PostUpdate(float dt) {}
    virtual void LastHook() {}

    // Identity. Object ids come from one counter, restarted at each level switch.
    std::int32_t GetID() const { return id_; }
    static void ResetObjectIdCounter();
    static std::int32_t GetObjectIdCounter();
    static void SetObjectIdCounter(std::int32_t value);
    // A new name is filed again by the layer first.
    void SetName(const Core::String& name);
    const Core::String& GetName() const { return name_; }
    Layer* GetLayer() const { return layer_; }
    bool IsDestroyed() const { return removed_; }
    bool IsDestroyRequested() const { return destroyRequested_; }
    const Core::SmartPointer<Engine::TransformationGroup>& GetNode() const { return node_; }

    // Pose; moving or turning reaches the collision and rigid bodies, the mounted
    // objects and the node's transform at once. Angles in degrees.
    void SetPosition(const Math::Vector2D& position);
    void SetPosition(float x, float y) { SetPosition(Math::Vector2D(x, y)); }
    void SetPositionX(float x) { SetPosition(Math::Vector2D(x, position_.y)); }
    void SetPositionY(float y) { SetPosition(Math::Vector2D(position_.x, y)); }
    // As SetPosition, but the collision body's previous position is set, so its
    // next sweep starts there.
    void SetOldPosition(const Math::Vector2D& position);
    void SetOldPosition(float x, float y) { SetOldPosition(Math::Vector2D(x, y)); }
    const Math::Vector2D& GetPosition() const { return position_; }
    void GetPosition(float& x, float& y) const;
    float GetPositionX() const { return position_.x; }
    float GetPositionY() const { return position_.y; }
    void SetCenter(const Math::Vector2D& center);
    void SetCenter(float x, float y) { SetCenter(Math::Vector2D(x, y)); }
    void SetCenterX(float x) { SetCenter(Math::Vector2D(x, center_.y)); }
    void SetCenterY(float y) { SetCenter(Math::Vector2D(center_.x, y)); }
    const Math::Vector2D& GetCenter() const { return center_; }
    void GetCenter(float& x, float& y) const;
    float GetCenterX() const { return center_.x; }
    float GetCenterY() const { return center_.y; }
    void SetRotationAngle(float degrees);
    void SetOldRotationAngle(float degrees);
    float GetRotationAngle() const { return rotationAngle_; }
    void SetDirection(const Math::Vector2D& direction);
    void SetDirection(float x, float y) { SetDirection(Math::Vector2D(x, y)); }
    void SetDirectionX(float x);
    void SetDirectionY(float y);
    Math::Vector2D GetDirection() const;
    void GetDirection(float& x, float& y) const;
    float GetDirectionX() const { return GetDirection().x; }
    float GetDirectionY() const { return GetDirection().y; }
    // Reaches the node at the next transform rebuild.
    void SetZOrder(float z) { zOrder_ = z; }
    float GetZOrder() const { return zOrder_; }
    void SetScale(float x, float y);
    void SetScaleX(float x) { SetScale(x, scaleY_); }
    void SetScaleY(float y) { SetScale(scaleX_, y); }
    void GetScale(float& x, float& y) const;
    float GetScaleX() const { return scaleX_; }
    float GetScaleY() const { return scaleY_; }
    // The node's matrix from the pose: a drawable's point is scaled, moved by -centre,
    // turned and placed so that the centre lands on the position, at depth z order.
    void UpdateTransform();
    void SetTransformEnabled(bool enabled) { transformEnabled_ = enabled; }
    bool GetTransformEnabled() const { return transformEnabled_; }

    // Appearance. Visibility is the node's, set on every descendant.
    void SetVisible(bool visible);
    bool GetVisible() const { return node_->GetVisible(); }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    float GetOpacity() const { return opacity_; }
    void SetModulationColor(const Math::Color& color) { modulationColor_ = color; }
    const Math::Color& GetModulationColor() const { return modulationColor_; }
    void SetModulationR(float r) { modulationColor_.r = r; }
    void SetModulationG(float g) { modulationColor_.g = g; }
    void SetModulationB(float b) { modulationColor_.b = b; }
    float GetModulationR() const { return modulationColor_.r; }
    float GetModulationG() const { return modulationColor_.g; }
    float GetModulationB() const { return modulationColor_.b; }

    // Lifetime in seconds; 0 or less never expires. The object is destroyed in the
    // step whose age passes the lifetime (strictly).
    void SetLifeTime(float seconds) { lifeTime_ = seconds; }
    float GetLifeTime() const { return lifeTime_; }
    float GetAge() const { return age_; }
    void ResetAge() { age_ = 0.0f; }

    // Mounting (the object itself is ignored; duplicates are kept and move twice). A
    // child that already holds this object in its own mount tree is ignored too: the
    // tree would move itself without end.
    void Mount(GameObject* child);
    void UnMount(GameObject* child);
    // The index must be below GetMountsCount.
    GameObject* GetMount(std::int32_t index) const { return mounts_[static_cast<std::size_t>(index)]; }
    std::int32_t GetMountsCount() const { return static_cast<std::int32_t>(mounts_.size()); }
    bool IsMounted() const { return mountSupport_ != nullptr; }
    GameObject* GetMountSupport() const { return mountSupport_; }

    // Collision. AddCollision takes the body, owns it through the engine and gives
    // its collision id (0 for a bad collision layer).
    std::int32_t AddCollision(Collision2D::MainCollisionObject* object, std::uint8_t collisionLayer);
    // A copy of the body under the id, owned by owner and placed at this object's
    // position; the copy's id is returned, not stored.
    std::int32_t AddCollisionCopy(std::int32_t collisionId, GameObject* owner);
    // The stored id is kept.
    void RemoveCollision();
    std::int32_t GetCollisionId() const { return collisionId_; }
    // The dynamic object or tile map the id names in its collision layer, else null.
    Collision2D::DynamicObject* GetCollisionObject() const;
    // The latest collision pass's results of the dynamic body; a view without results
    // for an object without one.
    CollisionResults GetCollisionResults() const;
    Collision2D::TileMap* GetTileMapCollisionObject() const;
    bool ObjectInCollision() const;

    // Physics; each answers false when the object has no rigid body.
    bool AddPhysicalProperties(const Physics2D::MassProperties& massProperties, std::int32_t integratorKind);
    bool RemovePhysicalProperties();
    bool SetMassProperties(const Physics2D::MassProperties& massProperties);
    bool GetMassProperties(Physics2D::MassProperties& massProperties) const;
    bool GetCenterOfMass(Math::Point2D& center) const;
    bool SetVelocity(const Math::Vector2D& velocity);
    bool GetVelocity(Math::Vector2D& velocity) const;
    bool SetAngularVelocity(float degreesPerSecond);
    bool GetAngularVelocity(float& degreesPerSecond) const;
    bool SetSpeed(float speed);
    bool GetSpeed(float& speed) const;
    bool SetVelocityDirection(const Math::Vector2D& direction);
    bool GetVelocityDirection(Math::Vector2D& direction) const;
    bool AddForce(const Core::SmartPointer<Physics2D::Force>& force);
    bool AddForce(const Core::SmartPointer<Physics2D::Force>& force, std::int32_t& index);
    bool RemoveForce(std::int32_t index);
    bool RemoveAllForces();
    std::int32_t GetPhysicsId() const { return physicsId_; }
    // The rigid body's callbacks; data is the game object.
    static void OnRigidBodyMoved(Physics2D::RigidBody* body, void* object);
    static void OnRigidBodyMovedOld(Physics2D::RigidBody* body, void* object);

    // Script. The file name is relative to "\Resources\Scripts\" and must be a bare
    // file name: one with a path separator or ".." runs nothing. RunScript loads the
    // file (or reuses the compiled chunk of a script loaded from the same path) with
    // the object as the script's "self", and then runs "Constructor" unless told not
    // to. Without a global script state no script is made: the script only counts as
    // loaded. The engine calls the script's functions only while it is not suspended.
    void SetScript(const Core::String& fileName) { scriptFileName_ = fileName; }
    const Core::String& GetScriptFileName() const { return scriptFileName_; }
    void RunScript(bool skipConstructor);
    bool HasScript() const { return hasScript_; }
    bool IsScriptLoaded() const { return scriptLoaded_; }
    // Starts a copy's script: with a script state of its own, the object becomes its
    // "self" and the source's compiled chunk is loaded into it and run. Nothing
    // without a script state or a source, or when the script has started already.
    void StartClonedScript();
    // The object's script, or null.
    LuaScript* GetScript() const { return scriptState_; }
    // The receiver keeps a reference to the object, with its name, for as long as it
    // keeps its script; the objects are saved, loaded and cloned with it. Null is ignored.
    void AddManagedObject(Core::Object* object, const Core::String& name);

    // The methods scripts call on game objects ("GameObject").
    static const luaL_Reg* ScriptMethods();
    // The record being written or read while one of the four network operations runs
    // the script's hook of the same name ("NetworkSave" ...); null at any other time.
    Core::File* GetNetworkDataStream() const { return networkDataStream_; }

    // Network identity.
    bool HasNetObjectID() const { return networkId_.Get() != nullptr; }
    // Null for an object that is not replicated.
    const NetObjectID* GetNetObjectID() const { return networkId_.Get(); }
    void SetNetObjectID(NetObjectID* id);
    bool IsRemoteNetworkObject() const;
    QelPlayer* GetNetworkOwner() const;
    bool ChangeNetworkOwner(QelPlayer* player);
    // The owner's input on the host, else the game's own devices.
    Input::Keyboard* GetNetworkKeyboard() const;
    Input::Mouse* GetNetworkMouse() const;
    const Core::String& GetNetworkName() const { return networkName_; }
    void SetNetworkName(const Core::String& name) { networkName_ = name; }
    const Math::Vector2D& GetNetworkTargetPosition() const { return networkTargetPosition_; }
    float GetNetworkTargetAngle() const { return networkTargetAngle_; }

protected:
    // For subclass copies, once their own parts are copied: starts the copy's cloned
    // script (StartClonedScript), then runs its function "OnClone" with the source as
    // its one argument unless the chunk left the script waiting.
    void RunOnCloneHook(const GameObject& source);

private:
    friend class Layer;

    void SetLayer(Layer* layer) { layer_ = layer; }
    // Turns this mounted object with its support about the support's position s by
    // change degrees, then moves it by delta; its own mounts follow.
    void MoveWithMountSupport(const Math::Vector2D& s, const Math::Vector2D& delta, float change);
    // With old set, the collision body's previous pose is set instead of its current one.
    void MoveTo(const Math::Vector2D& position, bool old);
    void TurnTo(float degrees, bool old);
    void PushPositionToWorlds(bool old);
    void PushOrientationToWorlds(bool old);
    void EaseTowardsNetworkTarget(float dt);
    // The script exists and is not suspended.
    bool IsScriptRunning() const;
    // Calls the script's global function without arguments; a missing or failing
    // one is ignored. Only while the script is running.
    void CallScriptHook(const char* name);
    // CallScriptHook with the record as the network data stream meanwhile.
    void CallNetworkHook(const char* name, Core::File& file);
    // A copy's own script state, with clones of the source's managed objects
    // published in it; nothing runs.
    void CopyScriptFrom(const GameObject& source);
    void DeleteScript();
    // Appends the child to the mounts and makes this object its support.
    void LinkMount(GameObject* child);
    // Takes this object out of every mounts list that names it and empties its own,
    // clearing the supports that name it.
    void CutMountLinks();
    // True when the object is this one or sits anywhere below it.
    bool HoldsInMountTree(const GameObject* object) const;
    void ReadMountLinks(Core::File& file);
    void LoadManagedObjects(Core::File& file);
    void DeleteManagedObjects();

    std::vector<Core::SmartPointer<Core::Object>> managedObjects_;
    std::vector<Core::String> managedObjectNames_;
    bool scriptCloned_ = false;
    LuaScript* scriptSource_ = nullptr;
    LuaScript* scriptState_ = nullptr;
    Core::String scriptFileName_;
    bool hasScript_ = false;
    bool scriptLoaded_ = false;
    Core::File* networkDataStream_ = nullptr;
    Core::SmartPointer<Engine::TransformationGroup> node_;
    Core::SmartPointer<QelComponentManager> components_;
    Math::Vector2D position_;
    Math::Vector2D center_;
    float rotationAngle_ = 0.0f;
    Core::SmartPointer<NetObjectID> networkId_;
    // From the node to here: what the per-frame passes read of every object, kept
    // together because they walk the objects on cold caches.
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float opacity_ = 1.0f;
    Math::Color modulationColor_{1.0f, 1.0f, 1.0f, 1.0f};
    float lifeTime_ = 0.0f;
    float age_ = 0.0f;
    float zOrder_ = 0.0f;
    std::int32_t id_;
    std::int32_t collisionId_ = 0;
    std::int32_t physicsId_ = 0;
    bool removed_ = false;
    bool destroyRequested_ = false;
    bool transformEnabled_ = true;
    bool removalDone_ = false;
    std::vector<GameObject*> mounts_;
    // The objects whose mounts list this one, once per entry.
    std::vector<GameObject*> mountedOn_;
    GameObject* mountSupport_ = nullptr;
    Layer* layer_ = nullptr;
    Core::String name_;
    Math::Vector2D networkTargetPosition_;
    float networkTargetAngle_ = 0.0f;
    bool snapToTarget_ = false;
    Core::String networkName_{"0"};
};

// Keeps the rigid bodies' callbacks pointing at the game objects after a load
// (function addresses are not saved). Null entries are skipped.
void RestoreRigidBodyCallbacks(const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies);

} // namespace Zorvex
