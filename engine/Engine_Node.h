#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Matrix4x4.h"
#include "engine/Engine_BoundingVolume.h"
#include "engine/Engine_Controller.h"
#include "engine/Engine_ParentLink.h"
#include "renderer/Renderer_Effect.h"

#include <cstdint>
#include <vector>

namespace Math {
class Frustum;
}

namespace Engine {

class Group;

// The base of every scene node: a cached world transform, a reference to the group
// that holds it, a bounding volume, display flags, a name, a per-frame callback and
// controllers. A plain Node is a leaf that draws nothing.
//
// The parent reference does not own the group. It stays after RemoveChild and
// RemoveAllChildren (the node keeps its place in the world until it is re-attached),
// and it empties itself when the group dies: a node without a parent updates,
// measures and draws as if its parent's world transform were the identity.
class Node : public Core::Object {
public:
    // dt in seconds. The default does nothing; any other callback is only called
    // while the node is held by a SmartPointer (the call takes a reference).
    using UpdateCallback = void (*)(const Core::SmartPointer<Node>& node, float dt);
    static void DefaultUpdateCallback(const Core::SmartPointer<Node>& node, float dt) {}

    Node() = default;
    // World transform, volume (with its own debug mesh), flags, parent, callback and
    // name are copied; controllers and the effect are cloned.
    Node(const Node& source);
    Node& operator=(const Node&) = delete;
    ~Node() override;

    Core::Object* Clone() const override;
    // World transform (64 bytes), parent as an object reference, five flag bytes
    // (reserved, contributes-to-parent, show-bounding-volume, visible, HUD), name.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::Node"; }
    std::uint32_t GetSize() const override { return sizeof(Node); }

    // 0 plain node or drawable, 1 camera, 3 group, 4 transformation group, 5 scene graph.
    virtual std::int32_t GetNodeType() const { return 0; }
    virtual bool IsLeaf() const { return true; }
    // Groups pass the argument to every child; no node class acts on it.
    virtual void Traverse(Core::Object* argument) {}
    virtual Math::Matrix4x4 GetWorldTransform() const { return worldTransform_; }
    // Depth first, a group before its children; an empty pointer when nothing matches.
    virtual Core::SmartPointer<Node> FindByName(const Core::String& name);
    virtual void Notify() {}
    // Callback, controllers, world transform from the parent, and the world box
    // merged into the parent's while the contributes-to-parent flag is set.
    virtual void Update(float dt);
    // The draw traversal: Submit starts it on a subtree, DrawTree walks it and Draw
    // queues a node's own render items. The frustum is not used by any node class.
    virtual void Submit(const Math::Frustum& frustum) {}
    virtual void Draw();
    virtual void DrawTree() {}
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void SetVisibleFlag(bool visible) { visible_ = visible; }
    virtual void SetBoundingVolumeVisible(bool show) { showBoundingVolume_ = show; }
    virtual void UpdateControllers(float dt);

    Core::String GetName() const { return name_; }
    void SetName(const Core::String& name) { name_ = name; }
    // Recursive passes the flag down a group's subtree; otherwise only this node's
    // flag changes.
    void SetVisible(bool visible, bool recursive);
    bool GetVisible() const { return visible_; }
    void ShowBoundingVolume(bool show, bool recursive);
    bool IsBoundingVolumeShown() const { return showBoundingVolume_; }
    void SetContributesToParent(bool contributes) { contributesToParent_ = contributes; }
    bool GetContributesToParent() const { return contributesToParent_; }
    // A HUD node's drawables mark their render items screen-space.
    void SetHUD(bool hud) { hud_ = hud; }
    bool IsHUD() const { return hud_; }

    // Appends a controller not yet in the list and attaches it to this node.
    void AddController(const Core::SmartPointer<Controller>& controller);
    std::int32_t GetControllerCount() const { return static_cast<std::int32_t>(controllers_.size()); }
    void SetUpdateCallback(UpdateCallback callback) { updateCallback_ = callback; }

    const Core::SmartPointer<Renderer::Effect>& GetEffect() const { return effect_; }
    void SetEffect(const Core::SmartPointer<Renderer::Effect>& effect) { effect_ = effect; }

    // The group that holds (or last held) the node; null when none or when it died.
    Group* GetParent() const;
    // Recomputes the world box from the local box and the parent's world transform
    // (the identity without a parent) and copies it out.
    void GetWorldBoundingBox(Math::BoundingBox& box);
    // The same recomputed world box, without the copy; valid until the node changes. A
    // node drawn under a transform of its own (a sprite's cell size) places its box with it.
    virtual const Math::BoundingBox& RecomputeWorldBoundingBox();
    BoundingVolume& GetBoundingVolume() { return boundingVolume_; }
    const BoundingVolume& GetBoundingVolume() const { return boundingVolume_; }

protected:
    friend class Group;

    void SetParent(Group* parent);
    // The parent's cached world transform, or the identity without a parent.
    Math::Matrix4x4 GetParentWorldTransform() const;
    // The world transform Update stores: the parent's; transformation groups apply their own.
    virtual Math::Matrix4x4 ComputeWorldTransform() const { return GetParentWorldTransform(); }
    void SetWorldTransform(const Math::Matrix4x4& world) { worldTransform_ = world; }
    // Update's first two steps: the callback, then the controllers.
    void RunUpdateHooks(float dt);
    // The update callback alone (sprites and texts run no controllers).
    void RunUpdateCallback(float dt);
    // Grows the parent's world box around this node's while the flag is set.
    void ContributeToParent();
    // When the show-bounding-volume flag is set: the debug cube follows the world box
    // and is queued as one triangle item with the effect.
    void SubmitBoundingVolume(const Core::SmartPointer<Renderer::Effect>& effect);
    // Queues sub-mesh 0 of the mesh as one triangle item drawn with the effect; nothing
    // without a render queue.
    static void QueueMeshItem(const Core::SmartPointer<Renderer::Effect>& effect, const Core::SmartPointer<Mesh>& mesh);

private:
    // What every pass reads of every node comes first, next to the object's header,
    // and the parent link sits just before the local box's corners, which the world
    // box is made from: the scene is walked on cold caches, and the boxes' planes
    // are rarely read.
    bool reserved_ = true;
    bool contributesToParent_ = true;
    bool showBoundingVolume_ = false;
    bool visible_ = true;
    bool hud_ = false;
    UpdateCallback updateCallback_ = &DefaultUpdateCallback;
    std::vector<Core::SmartPointer<Controller>> controllers_;
    Math::Matrix4x4 worldTransform_;
    Core::SmartPointer<ParentLink> parent_;
    BoundingVolume boundingVolume_;
    Core::SmartPointer<Renderer::Effect> effect_;
    Core::String name_;
};

} // namespace Engine
