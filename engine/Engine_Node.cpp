/*
 * Gives the base scene node its copying, streaming, name lookup and per-frame update. Update runs
 * in a fixed order: the callback, then the controllers, then the world transform taken from the
 * parent's cached one, and finally the world box merged into the parent's. The parent is reached
 * through a shared link object that the group empties when it dies, so each parent lookup goes
 * through GetParent and may return null. Drawing a node queues only its debug bounding volume,
 * through QueueMeshItem, which the derived classes share.
 */
#include "engine/Engine_Node.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Internal_RenderQueue.h"

namespace Engine {

// Registers Node under the same string GetClassName returns.
QEL_REGISTER_CLASS(Node, "Engine::Node")

Node::Node(const Node& source)
    : Core::Object(source),
      reserved_(source.reserved_),
      contributesToParent_(source.contributesToParent_),
      showBoundingVolume_(source.showBoundingVolume_),
      visible_(source.visible_),
      hud_(source.hud_),
      updateCallback_(source.updateCallback_),
      worldTransform_(source.worldTransform_),
      parent_(source.parent_),
      boundingVolume_(source.boundingVolume_),
      name_(source.name_)
{
    // Going through AddController points each cloned controller at the copy, not at the source.
    for (const Core::SmartPointer<Controller>& controller : source.controllers_) {
        AddController(static_cast<Controller*>(controller->Clone()));
    }
    if (source.effect_) {
        effect_ = static_cast<Renderer::Effect*>(source.effect_->Clone());
    }
}

Node::~Node()
{
    // Controllers are shared pointers and may outlive the node, so their back-reference is cleared
    // here.
    for (const Core::SmartPointer<Controller>& controller : controllers_) {
        controller->SetNode(nullptr);
    }
}

Core::Object* Node::Clone() const
{
    return QEL_NEW Node(*this);
}

void Node::Save(Core::File& file)
{
    // The fields must be written in exactly the order Load reads them.
    file << worldTransform_;
    // If the group has died, GetParent is null and a null reference is written.
    file.WriteObject(GetParent());
    file << reserved_ << contributesToParent_ << showBoundingVolume_ << visible_ << hud_;
    file.WriteString(name_);
}

void Node::Load(Core::File& file)
{
    file >> worldTransform_;
    // A group that came into being only through this field lives as long as the
    // stream holds it; afterwards the node finds no parent unless somebody took it.
    Group* parent = nullptr;
    file.ReadObjectPointer(parent);
    SetParent(parent);
    file >> reserved_ >> contributesToParent_ >> showBoundingVolume_ >> visible_ >> hud_;
    file.ReadString(name_);
}

Core::SmartPointer<Node> Node::FindByName(const Core::String& name)
{
    // A plain node has no children, so only its own name is compared; the match is returned as a
    // new reference to this node.
    return name_ == name ? Core::SmartPointer<Node>(this) : Core::SmartPointer<Node>();
}

void Node::Update(float dt)
{
    // Hooks run first, so a callback or controller that moves things is reflected in this frame's
    // transform.
    RunUpdateHooks(dt);
    SetWorldTransform(ComputeWorldTransform());
    // A plain node keeps the world box it has and only hands it on.
    ContributeToParent();
}

void Node::Draw()
{
    // Only the debug mesh is refreshed here; SubmitBoundingVolume is what queues it.
    if (showBoundingVolume_) {
        boundingVolume_.UpdateDebugMesh();
    }
}

void Node::UpdateControllers(float dt)
{
    for (const Core::SmartPointer<Controller>& controller : controllers_) {
        controller->Update(dt);
    }
}

void Node::SetVisible(bool visible, bool recursive)
{
    if (recursive) {
        SetVisibleFlag(visible);
    } else {
        visible_ = visible;
    }
}

void Node::ShowBoundingVolume(bool show, bool recursive)
{
    if (recursive) {
        SetBoundingVolumeVisible(show);
    } else {
        showBoundingVolume_ = show;
    }
}

void Node::AddController(const Core::SmartPointer<Controller>& controller)
{
    // A controller already in the list is ignored, so repeated calls neither duplicate it nor
    // attach it twice.
    for (const Core::SmartPointer<Controller>& present : controllers_) {
        if (present == controller) {
            return;
        }
    }
    controllers_.push_back(controller);
    controller->SetNode(this);
}

Group* Node::GetParent() const
{
    return parent_ ? parent_->GetGroup() : nullptr;
}

void Node::SetParent(Group* parent)
{
    // The node keeps the group's link, not the group, which is how a dead parent later shows up as
    // null.
    parent_ = parent != nullptr ? parent->GetLink() : nullptr;
}

Math::Matrix4x4 Node::GetParentWorldTransform() const
{
    const Group* parent = GetParent();
    // This reads the parent's cached field, which is set when the parent ran its own Update.
    return parent != nullptr ? parent->worldTransform_ : Math::Matrix4x4();
}

void Node::GetWorldBoundingBox(Math::BoundingBox& box)
{
    box = RecomputeWorldBoundingBox();
}

const Math::BoundingBox& Node::RecomputeWorldBoundingBox()
{
    const Group* parent = GetParent();
    // Unlike the cached field read above, this asks the parent's virtual GetWorldTransform.
    boundingVolume_.Transform(parent != nullptr ? parent->GetWorldTransform() : Math::Matrix4x4());
    return boundingVolume_.GetWorldBox();
}

void Node::RunUpdateHooks(float dt)
{
    RunUpdateCallback(dt);
    UpdateControllers(dt);
}

void Node::RunUpdateCallback(float dt)
{
    // The default callback is skipped, so the temporary reference is only made when a real
    // callback is set.
    if (updateCallback_ != &DefaultUpdateCallback) {
        updateCallback_(Core::SmartPointer<Node>(this), dt);
    }
}

void Node::ContributeToParent()
{
    Group* parent = GetParent();
    if (contributesToParent_ && parent != nullptr) {
        // Both boxes are already in world space, so they can be merged directly.
        BoundingVolume::Include(parent->boundingVolume_.GetWorldBox(), boundingVolume_.GetWorldBox());
    }
}

void Node::SubmitBoundingVolume(const Core::SmartPointer<Renderer::Effect>& effect)
{
    if (showBoundingVolume_) {
        boundingVolume_.UpdateDebugMesh();
        QueueMeshItem(effect, boundingVolume_.GetDebugMesh());
    }
}

void Node::QueueMeshItem(const Core::SmartPointer<Renderer::Effect>& effect, const Core::SmartPointer<Mesh>& mesh)
{
    RenderQueue* queue = RenderQueue::Get();
    if (queue == nullptr) {
        return;
    }
    RenderItem item;
    item.effect = effect;
    item.mesh = mesh;
    item.subMesh = 0;
    // 4 is the same kind number the mesh uses by default.
    item.primitiveType = 4;
    queue->Add(item);
}

} // namespace Engine
