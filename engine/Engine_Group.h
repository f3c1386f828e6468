#pragma once

#include "core/Core_SmartPointer.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_ParentLink.h"

#include <cstdint>
#include <vector>

namespace Engine {

// A node with an ordered list of children, which it owns. The list may hold the same
// node more than once; such a node is updated and drawn once per entry.
class Group : public Node {
public:
    Group();
    // The Node part, then a clone of every child, re-parented to the copy (no OnAttach).
    Group(const Group& source);
    ~Group() override;

    Core::Object* Clone() const override;
    // The Node record, an int32 child count and every child as an object reference.
    // Load appends the children it reads without OnAttach; their parent comes back
    // through their own parent field.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::Group"; }
    std::uint32_t GetSize() const override { return sizeof(Group); }

    std::int32_t GetNodeType() const override { return 3; }
    bool IsLeaf() const override { return false; }
    void Traverse(Core::Object* argument) override;
    Core::SmartPointer<Node> FindByName(const Core::String& name) override;
    void Notify() override;
    void Update(float dt) override;
    void Submit(const Math::Frustum& frustum) override { DrawTree(); }
    void Draw() override {}
    void DrawTree() override;
    void SetVisibleFlag(bool visible) override;
    void SetBoundingVolumeVisible(bool show) override;

    // An empty pointer does nothing; otherwise the child's parent becomes this group,
    // it is appended (duplicates allowed) and its OnAttach runs.
    void AddChild(const Core::SmartPointer<Node>& child);
    // Removes the first entry equal to the child; the child keeps its parent reference.
    void RemoveChild(const Core::SmartPointer<Node>& child);
    // OnDetach of every child in order, then the list is emptied.
    void RemoveAllChildren();
    // Update of every child in order. A child that changes the list while it updates
    // is safe: entries added behind it update this pass, and removing an entry before
    // the next one lets that one wait a frame.
    void UpdateChildren(float dt);

    std::int32_t GetChildCount() const { return static_cast<std::int32_t>(children_.size()); }
    const Core::SmartPointer<Node>& GetChild(std::int32_t index) const { return children_[static_cast<std::size_t>(index)]; }

    // The link this group's children hold as their parent reference.
    const Core::SmartPointer<ParentLink>& GetLink() const { return link_; }
    // Checks the links of the subtree: no empty child entry, every group's link names
    // that group, and no group lies below itself (such a cycle would make Update and
    // the draw traversal recurse without end).
    bool Validate() const;

protected:
    // Update of every group kind: hooks, world transform, world box, children, and
    // the box handed to the parent unless the group is the root.
    void UpdateGroup(float dt, bool contributes);
    // The Group part of the record after the Node part.
    void SaveChildren(Core::File& file);
    void LoadChildren(Core::File& file);

private:
    // Whether this group lies anywhere below the node (the loader's test for a cycle).
    bool LiesBelow(const Node& node) const;
    // Validate below the groups on the path from the root.
    bool ValidateBelow(std::vector<const Group*>& path) const;

    std::vector<Core::SmartPointer<Node>> children_;
    Core::SmartPointer<ParentLink> link_;
};

} // namespace Engine
