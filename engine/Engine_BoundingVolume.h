#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Math_BoundingBox.h"
#include "core/Math_Color.h"
#include "engine/Engine_Mesh.h"

namespace Math {
class Matrix4x4;
}

namespace Engine {

// A node's box twice, in its own coordinates and moved by its world transform, and a
// translucent debug cube whose vertex i is world corner i (after UpdateDebugMesh).
// Corners follow Math::BoundingBox's order everywhere.
class BoundingVolume {
public:
    // The +-5 cube, with a random debug colour (r, g, b, 0.5): three draws of the
    // engine's generator in the order r, g, b, each divided by its maximum.
    BoundingVolume();
    // Copies both boxes; the debug mesh is a clone of the source's.
    BoundingVolume(const BoundingVolume& source);
    BoundingVolume& operator=(const BoundingVolume& source);

    // Eight vertices at the origin, each with the colour, and one indexed sub-mesh of
    // the twelve triangles of a box's faces over the corner order.
    static Core::SmartPointer<Mesh> MakeCubeMesh(const Math::Color& color);

    // A new cube mesh of the colour, and the +-5 cube as local and world box.
    void BuildDebugMesh(const Math::Color& color);
    // Local and world box become the box; the debug mesh follows.
    void SetLocalBox(const Math::BoundingBox& box);
    // World corner i = the matrix applied to local corner i; the world centre and
    // planes stay as they were.
    void Transform(const Math::Matrix4x4& world);
    // Grows the box to enclose the other one.
    static void Include(Math::BoundingBox& box, const Math::BoundingBox& other);
    // Debug-mesh vertex i becomes world corner i.
    void UpdateDebugMesh();

    Core::SmartPointer<Mesh> GetDebugMesh() const { return debugMesh_; }
    const Math::BoundingBox& GetWorldBox() const { return worldBox_; }
    Math::BoundingBox& GetWorldBox() { return worldBox_; }
    const Math::BoundingBox& GetLocalBox() const { return localBox_; }

private:
    // The local box first: a node's parent link lies just before it (see Node).
    Math::BoundingBox localBox_;
    Math::BoundingBox worldBox_;
    Core::SmartPointer<Mesh> debugMesh_;
};

} // namespace Engine
