/*
 * Line outlines as nodes. Update copies the parent's world transform, and Draw queues one line
 * item over all the points with the node's colour and opacity.
 */
#include "engine/Engine_LineDrawable.h"

#include "engine/Engine_RenderItem.h"
#include "engine/Internal_RenderQueue.h"

namespace Engine {

void LineDrawable::Update(float dt)
{
    SetWorldTransform(GetParentWorldTransform());
}

void LineDrawable::Draw()
{
    RenderQueue* queue = RenderQueue::Get();
    if (!GetVisible() || points_.empty() || queue == nullptr) {
        return;
    }
    RenderItem item;
    item.screenSpace = IsHUD();
    // The item points at points_'s own storage. A later push_back that reallocates the vector
    // moves that storage.
    item.vertexArray = points_.data();
    item.vertexCount = static_cast<std::int32_t>(points_.size());
    item.worldTransform = GetWorldTransform();
    // Alpha comes from opacity_; the colour's own alpha is not drawn.
    item.color = Math::Color(color_.r, color_.g, color_.b, opacity_);
    item.primitiveType = 1;
    queue->Add(item);
}

} // namespace Engine
