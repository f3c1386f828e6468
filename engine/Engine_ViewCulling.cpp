/*
 * Frustum tests against the current scene graph's view, used to skip drawing what lies outside it.
 */
#include "engine/Engine_ViewCulling.h"

#include "core/Math_BoundingBox.h"
#include "core/Math_Frustum.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_SceneGraph.h"

namespace Engine {

bool IsOutsideCurrentView(const Math::BoundingBox& worldBox)
{
    const SceneGraph* scene = SceneGraph::GetCurrent();
    // Without a current scene graph, nothing counts as outside.
    return scene != nullptr && scene->GetFrustum().Excludes(worldBox);
}

bool IsCulled(Node& node, const Math::Matrix4x4& world)
{
    if (node.IsHUD()) {
        return false;
    }
    node.GetBoundingVolume().Transform(world);
    return IsOutsideCurrentView(node.GetBoundingVolume().GetWorldBox());
}

} // namespace Engine
