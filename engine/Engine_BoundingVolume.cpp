/*
 * Keeps a node's box in local and world coordinates together with a debug cube mesh. Transform
 * rewrites the world corners from the local ones but leaves the mesh alone; UpdateDebugMesh must
 * run afterwards for the cube to follow. Each copy clones the debug mesh, so copies never share
 * vertices. Building or rebuilding resets both boxes to the ±5 cube.
 */
#include "engine/Engine_BoundingVolume.h"

#include "core/Math_Matrix4x4.h"
#include "core/Math_Random.h"

#include <array>

namespace Engine {

namespace {

constexpr int kCornerCount = 8;

// Twelve triangles over the corner order, two per face: front, top, back, bottom,
// right, left.
constexpr std::array<std::int32_t, 36> kCubeIndices = {0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
                                                       5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1};

float RandomChannel()
{
    // Each call consumes one draw of the engine's generator.
    return static_cast<float>(Math::RandomRaw()) / static_cast<float>(Math::kRandomMaximum);
}

Math::Color RandomDebugColor()
{
    // Three separate statements keep the draws in the order r, g, b.
    const float red = RandomChannel();
    const float green = RandomChannel();
    const float blue = RandomChannel();
    return {red, green, blue, 0.5f};
}

// Corners of the cube of half size 5 in corner order; centre and planes stay zero.
Math::BoundingBox DefaultBox()
{
    Math::BoundingBox box;
    const float h = 5.0f;
    // Corners 0 to 3 lie at +y and corners 4 to 7 at −y, and corner i + 4 is corner i mirrored in
    // y.
    const Math::Vector3D corners[kCornerCount] = {{h, h, h},   {-h, h, h},   {-h, h, -h},  {h, h, -h},
                                                  {h, -h, h},  {-h, -h, h},  {-h, -h, -h}, {h, -h, -h}};
    for (int i = 0; i < kCornerCount; ++i) {
        box.corners[i] = corners[i];
    }
    return box;
}

} // namespace

BoundingVolume::BoundingVolume()
{
    // Each construction advances the engine's random generator by three draws.
    BuildDebugMesh(RandomDebugColor());
}

BoundingVolume::BoundingVolume(const BoundingVolume& source)
    : localBox_(source.localBox_),
      worldBox_(source.worldBox_),
      debugMesh_(static_cast<Mesh*>(source.debugMesh_->Clone()))
{
}

BoundingVolume& BoundingVolume::operator=(const BoundingVolume& source)
{
    // Skipping self-assignment avoids cloning the object's own mesh into itself.
    if (this != &source) {
        worldBox_ = source.worldBox_;
        localBox_ = source.localBox_;
        debugMesh_ = static_cast<Mesh*>(source.debugMesh_->Clone());
    }
    return *this;
}

Core::SmartPointer<Mesh> BoundingVolume::MakeCubeMesh(const Math::Color& color)
{
    Core::SmartPointer<Mesh> mesh(QEL_NEW Mesh());
    // The sub-mesh spans indices 0 to size − 1, which is 35 for the 36 entries.
    mesh->AddSubMesh({0, static_cast<std::int32_t>(kCubeIndices.size()) - 1, -1, true});
    for (int i = 0; i < kCornerCount; ++i) {
        // The vertices start at the origin; SetLocalBox or UpdateDebugMesh moves them to the
        // corners.
        mesh->AddVertex({});
        mesh->AddColor(color);
    }
    for (std::int32_t index : kCubeIndices) {
        mesh->AddIndex(index);
    }
    return mesh;
}

void BoundingVolume::BuildDebugMesh(const Math::Color& color)
{
    // The new mesh keeps its vertices at the origin, because nothing here calls UpdateDebugMesh.
    debugMesh_ = MakeCubeMesh(color);
    localBox_ = DefaultBox();
    worldBox_ = localBox_;
}

void BoundingVolume::SetLocalBox(const Math::BoundingBox& box)
{
    localBox_ = box;
    // The world box equals the local box until the next Transform.
    worldBox_ = box;
    UpdateDebugMesh();
}

void BoundingVolume::Transform(const Math::Matrix4x4& world)
{
    for (int i = 0; i < kCornerCount; ++i) {
        // The debug mesh is not touched here; call UpdateDebugMesh to move it.
        worldBox_.corners[i] = Math::TransformPoint(world, localBox_.corners[i]);
    }
}

void BoundingVolume::Include(Math::BoundingBox& box, const Math::BoundingBox& other)
{
    box = Math::BoundingBox::Merge(box, other, 0.0f);
}

void BoundingVolume::UpdateDebugMesh()
{
    for (int i = 0; i < kCornerCount; ++i) {
        // Vertex i takes corner i, matching the corner order that kCubeIndices assumes.
        debugMesh_->SetVertex(i, worldBox_.corners[i]);
    }
}

} // namespace Engine
