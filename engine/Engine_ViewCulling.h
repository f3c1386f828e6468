#pragma once

namespace Math {
class BoundingBox;
class Matrix4x4;
} // namespace Math

namespace Engine {

class Node;

// True when a current scene graph exists and its view frustum puts the world box
// entirely outside.
bool IsOutsideCurrentView(const Math::BoundingBox& worldBox);

// A drawable's culling test: HUD nodes are never culled; any other node's bounding
// volume is moved by the world matrix and tested against the current view.
bool IsCulled(Node& node, const Math::Matrix4x4& world);

} // namespace Engine
