#include "engine/Engine_ViewCulling.h"

#include "core/Math_BoundingBox.h"
#include "core/Math_Classification.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_SceneGraph.h"

namespace Engine {

bool IsOutsideCurrentView(const Math::BoundingBox& worldBox)
{
    const SceneGraph* scene = SceneGraph::GetCurrent();
    return scene != nullptr && scene->GetFrustum().Classify(worldBox) == Math::Code::Outside;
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
