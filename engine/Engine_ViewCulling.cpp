#include "engine/Engine_ViewCulling.h"

#include "core/Math_BoundingBox.h"
#include "core/Math_Classification.h"
#include "core/Math_Frustum.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_SceneGraph.h"

#include <algorithm>
#include <iterator>

namespace Engine {

bool IsOutside(const Math::Frustum& frustum, const Math::BoundingBox& box)
{
    const auto allBehind = [&box](const Math::Plane& plane) {
        return std::all_of(std::begin(box.corners), std::end(box.corners), [&plane](const Math::Vector3D& corner) {
            return corner.ClassifyToPlane(plane) == Math::Code::Behind;
        });
    };
    return std::any_of(std::begin(frustum.planes), std::end(frustum.planes), allBehind);
}

bool IsOutsideCurrentView(const Math::BoundingBox& worldBox)
{
    const SceneGraph* scene = SceneGraph::GetCurrent();
    return scene != nullptr && IsOutside(scene->GetFrustum(), worldBox);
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
