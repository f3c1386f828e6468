#include "engine/Engine_Group.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

#include <algorithm>

namespace Engine {

QEL_REGISTER_CLASS(Group, "Engine::Group")

Group::Group() : link_(QEL_NEW ParentLink(this)) {}

Group::Group(const Group& source) : Node(source), link_(QEL_NEW ParentLink(this))
{
    for (const Core::SmartPointer<Node>& child : source.children_) {
        Core::SmartPointer<Node> copy(static_cast<Node*>(child->Clone()));
        copy->SetParent(this);
        children_.push_back(copy);
    }
}

Group::~Group()
{
    // Children that outlive the group (removed ones, or ones held elsewhere) must not
    // keep pointing at it.
    link_->Forget();
}

Core::Object* Group::Clone() const
{
    return QEL_NEW Group(*this);
}

void Group::Save(Core::File& file)
{
    Node::Save(file);
    SaveChildren(file);
}

void Group::Load(Core::File& file)
{
    Node::Load(file);
    LoadChildren(file);
}

void Group::SaveChildren(Core::File& file)
{
    file << static_cast<std::int32_t>(children_.size());
    for (const Core::SmartPointer<Node>& child : children_) {
        file.WriteObject(child);
    }
}

void Group::LoadChildren(Core::File& file)
{
    std::int32_t count = 0;
    if (!file.ReadCount(count)) {
        return;
    }
    for (std::int32_t i = 0; i < count && !file.HasError(); ++i) {
        Core::SmartPointer<Node> child;
        if (!file.ReadObject(child) || !child) {
            continue;
        }
        // A stream id can name a group already read, this one or one above it: taking
        // such a child would put the group below itself.
        if (child.Get() == this || LiesBelow(*child)) {
            file.SetError();
            return;
        }
        children_.push_back(child);
    }
}

bool Group::LiesBelow(const Node& node) const
{
    const auto* group = dynamic_cast<const Group*>(&node);
    if (group == nullptr) {
        return false;
    }
    for (const Core::SmartPointer<Node>& below : group->children_) {
        if (below.Get() == this || (below && LiesBelow(*below))) {
            return true;
        }
    }
    return false;
}

bool Group::Validate() const
{
    std::vector<const Group*> path;
    return ValidateBelow(path);
}

bool Group::ValidateBelow(std::vector<const Group*>& path) const
{
    if (link_->GetGroup() != this || std::find(path.begin(), path.end(), this) != path.end()) {
        return false;
    }
    path.push_back(this);
    for (const Core::SmartPointer<Node>& child : children_) {
        const auto* group = dynamic_cast<const Group*>(child.Get());
        if (!child || (group != nullptr && !group->ValidateBelow(path))) {
            return false;
        }
    }
    path.pop_back();
    return true;
}

void Group::Traverse(Core::Object* argument)
{
    for (const Core::SmartPointer<Node>& child : children_) {
        child->Traverse(argument);
    }
}

Core::SmartPointer<Node> Group::FindByName(const Core::String& name)
{
    if (GetName() == name) {
        return Core::SmartPointer<Node>(this);
    }
    for (const Core::SmartPointer<Node>& child : children_) {
        if (Core::SmartPointer<Node> found = child->FindByName(name)) {
            return found;
        }
    }
    return {};
}

void Group::Notify()
{
    for (const Core::SmartPointer<Node>& child : children_) {
        child->Notify();
    }
}

void Group::Update(float dt)
{
    UpdateGroup(dt, true);
}

void Group::UpdateGroup(float dt, bool contributes)
{
    RunUpdateHooks(dt);
    SetWorldTransform(ComputeWorldTransform());
    // The group's own box first: the children then grow it around theirs.
    GetBoundingVolume().Transform(GetWorldTransform());
    UpdateChildren(dt);
    if (contributes) {
        ContributeToParent();
    }
}

void Group::DrawTree()
{
    Draw();
    for (const Core::SmartPointer<Node>& child : children_) {
        child->DrawTree();
    }
}

void Group::SetVisibleFlag(bool visible)
{
    Node::SetVisibleFlag(visible);
    for (const Core::SmartPointer<Node>& child : children_) {
        child->SetVisibleFlag(visible);
    }
}

void Group::SetBoundingVolumeVisible(bool show)
{
    Node::SetBoundingVolumeVisible(show);
    for (const Core::SmartPointer<Node>& child : children_) {
        child->SetBoundingVolumeVisible(show);
    }
}

void Group::AddChild(const Core::SmartPointer<Node>& child)
{
    // The argument may be an entry of this very list, which the append can move.
    Node* node = child.Get();
    if (node == nullptr) {
        return;
    }
    node->SetParent(this);
    children_.push_back(child);
    node->OnAttach();
}

void Group::RemoveChild(const Core::SmartPointer<Node>& child)
{
    const auto entry = std::find(children_.begin(), children_.end(), child);
    if (entry != children_.end()) {
        children_.erase(entry);
    }
}

void Group::RemoveAllChildren()
{
    for (const Core::SmartPointer<Node>& child : children_) {
        child->OnDetach();
    }
    children_.clear();
}

// A child's update may change the list (a callback that detaches its node): the index
// is checked against the list as it stands, and the child is held while it updates.
void Group::UpdateChildren(float dt)
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const Core::SmartPointer<Node> child = children_[i];
        child->Update(dt);
    }
}

} // namespace Engine
