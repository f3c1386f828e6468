#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Circle2D.h"
#include "core/Math_Color.h"
#include "core/Math_LineSegment2D.h"
#include "core/Math_Point2D.h"
#include "core/Math_Vector2D.h"
#include "engine/Engine_TransformationGroup.h"
#include "zorvex/Zorvex_GameObject.h"

#include <cstdint>
#include <map>
#include <typeinfo>
#include <vector>

struct luaL_Reg;

namespace Collision2D {
class CollisionLayer;
}

namespace Zorvex {

class QelPlayer;

// One plane of a level: it owns its game objects, hangs their nodes under one
// scene group (depth, scale and rotation of the whole layer) and owns one layer
// of the collision engine for their bodies and for the level's static shapes.
//
// The set of live objects changes only at the start of Update: objects added or
// removed meanwhile wait in the pending lists. An object is findable by name from
// AddGameObject until RemoveGameObject, and by id from the update that starts it
// until the update that removes it.
//
// Every object in the layer's lists that is not removed names the layer as its own
// (GameObject::GetLayer): a loaded layer claims the objects it reads (an object that
// another layer already claimed fails the stream), and a dying layer leaves the
// objects that others still hold without a layer.
class Layer : public Core::Object {
public:
    using ObjectList = std::vector<Core::SmartPointer<GameObject>>;

    // No collision layer is made (the class registry's constructor).
    Layer();
    // Makes a new collision layer in the game's collision engine.
    explicit Layer(float zOrder);
    // Script construction: z order from the first argument (0 without one), and a
    // new collision layer.
    explicit Layer(lua_State* state);
    ~Layer() override;

    const char* GetScriptClassName() const override { return "Layer"; }
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Layer"; }
    std::uint32_t GetSize() const override { return sizeof(Layer); }
    // Runs in Update after the pending lists and before the objects' steps.
    virtual void OnUpdate(float dt) {}
    // Removes every live object from the world and the static shapes from the
    // collision layer; once.
    virtual void Unload();

    void SetName(const Core::String& name) { name_ = name; }
    const Core::String& GetName() const { return name_; }
    void SetZOrder(float zOrder);
    float GetZOrder() const { return zOrder_; }
    void SetScale(float x, float y);
    void GetScale(float& x, float& y) const;
    // Degrees about z.
    void SetRotation(float degrees);
    float GetRotation() const { return rotation_; }
    void SetIndex(std::int32_t index) { index_ = index; }
    std::int32_t GetIndex() const { return index_; }
    std::uint8_t GetCollisionId() const { return collisionIndex_; }
    // Null while the game or its collision engine is gone.
    Collision2D::CollisionLayer* GetLayerCollision() const;
    const Core::SmartPointer<Engine::TransformationGroup>& GetSceneGroup() const { return sceneGroup_; }

    // The methods scripts call on layers ("Layer").
    static const luaL_Reg* ScriptMethods();

    // Ignores null, owned and removed objects. With the network flag the network
    // layer must register the object first (a refusal leaves it out).
    void AddGameObject(GameObject* object, bool network = false, QelPlayer* owner = nullptr);
    void InsertGameObject(GameObject* object);
    // Ignores null, foreign and removed objects; a replicated one only leaves on the host.
    void RemoveGameObject(GameObject* object);
    void EraseGameObject(GameObject* object);
    // Adds a copy of the base network object of that name as a replicated object, its
    // script (when the base has one) started with the copy as "self". Null unless this
    // side hosts a network game and such a base object is registered.
    GameObject* AddNetworkGameObject(const Core::String& networkName, QelPlayer* owner);
    void RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName);

    // Live objects in ascending id. The Append forms add to what the list holds.
    void GetGameObjects(std::vector<GameObject*>& objects) const;
    void AppendGameObjects(std::vector<GameObject*>& objects) const;
    // Live objects only (pending additions are not counted).
    std::int32_t GetGameObjectsCount() const { return static_cast<std::int32_t>(idMap_.size()); }

    // Lookups. By name: the objects filed under the name in the order filed, pending
    // additions included; the first one wins.
    GameObject* FindObjectById(std::int32_t id) const;
    GameObject* FindObjectByName(const Core::String& name) const;
    // Exact dynamic type only: a subclass does not match.
    GameObject* FindObjectByNameAndType(const std::type_info& type, const Core::String& name) const;
    void GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& objects) const;
    void AppendGameObjectsByName(const Core::String& name, std::vector<GameObject*>& objects) const;
    void GetGameObjectsByNameAndType(const std::type_info& type, const Core::String& name,
                                     std::vector<GameObject*>& objects) const;
    // The first object of the name that is a T (subclasses included).
    template <class T>
    T* FindObjectByName(const Core::String& name) const;

    // Per-frame passes, called through the level.
    void Update(float dt);
    void PrePhysicsPass1(float dt);
    void PrePhysicsPass2(float dt);
    void TransformPass();
    void AfterDestroyHookPass();
    void LastHookPass();

    // Static collision. The grid setting goes to the collision engine (which raises
    // the cell size to at least 50) and is kept for the grid display.
    void SetCollisionProperties(const Math::Vector2D& origin, std::int32_t width, std::int32_t height,
                                std::int32_t cellSize);
    // Each gives the new shape's collision id (0 when there is no collision engine).
    std::int32_t AddCollisionLineSegment(const Math::Point2D& a, const Math::Point2D& b, std::uint8_t z,
                                         std::int32_t id);
    std::int32_t AddCollisionCircle(const Math::Point2D& center, float radius, std::uint8_t z, std::int32_t id);
    // Adds the segments and circles of a static-collision level file (full path);
    // see Zorvex_StaticCollisionFile.h for the format and what a broken file adds.
    void ReadInformation_StaticCollision(const Core::String& path);
    // The same layout without ids; every point is moved by the offset, each shape
    // appended to the lists and added with user id 0.
    void ReadInformation_StaticCollisionWithOffset(std::vector<Math::LineSegment2D>& segments,
                                                   std::vector<Math::Circle2D>& circles,
                                                   const Math::Vector2D& offset, const Core::String& path);

    // Shows the layer's static shapes as circle and line objects; on again adds only
    // shapes that appeared since, off destroys them.
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return collisionDataShown_; }
    void SetCollisionDataColor(const Math::Color& color);
    const Math::Color& GetCollisionDataColor() const { return collisionDataColor_; }
    // Shows the kept grid setting as lines; on again redraws it from the current
    // setting, off destroys the lines.
    void SetVisibleLayerPartition(bool visible);
    bool GetVisibleLayerPartition() const { return gridShown_; }
    void SetLayerPartitionColor(const Math::Color& color);
    const Math::Color& GetLayerPartitionColor() const { return gridColor_; }

private:
    void UpdateTransform();
    // Calls visit with every object in the id map, the name map and the pending lists
    // (an object may come more than once).
    template <class Visit>
    void ForEachListedObject(Visit visit) const;
    void ClaimLoadedObjects(Core::File& file);
    void StartPendingAdditions();
    void DetachPendingRemovals();
    const ObjectList* FindNameList(const Core::String& name) const;
    void ShowStaticCircles();
    void ShowStaticSegments();
    void DrawGrid();
    bool IsGridDrawable() const;
    void AddDisplayObject(GameObject* object, const Math::Color& color, std::vector<GameObject*>& list);
    static void DestroyDisplayObjects(std::vector<GameObject*>& list);

    Core::SmartPointer<Engine::TransformationGroup> sceneGroup_;
    ObjectList pendingAdditions_;
    ObjectList pendingRemovals_;
    std::map<std::int32_t, Core::SmartPointer<GameObject>> idMap_;
    std::map<Core::String, ObjectList> nameMap_;
    Core::String name_;
    float zOrder_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    std::int32_t index_ = 0;
    bool unloaded_ = false;
    std::uint8_t collisionIndex_ = 0;
    std::vector<GameObject*> segmentDisplayObjects_;
    std::vector<GameObject*> circleDisplayObjects_;
    std::vector<GameObject*> gridDisplayObjects_;
    bool collisionDataShown_ = false;
    bool gridShown_ = false;
    Math::Color collisionDataColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color gridColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector2D gridOrigin_;
    std::int32_t gridWidth_ = 1;
    std::int32_t gridHeight_ = 1;
    std::int32_t gridCellSize_ = 1;
};

template <class T>
T* Layer::FindObjectByName(const Core::String& name) const
{
    if (const ObjectList* list = FindNameList(name)) {
        for (const Core::SmartPointer<GameObject>& object : *list) {
            if (T* typed = dynamic_cast<T*>(object.Get())) {
                return typed;
            }
        }
    }
    return nullptr;
}

} // namespace Zorvex
