/*
 * Checks a bounding volume's default ten-unit cube, how Transform moves the world box away from
 * the local one, the static Include that grows one box around another, and that copies get a debug
 * mesh of their own. The debug mesh keeps the vertices it had until UpdateDebugMesh is called, so
 * a test that looks at it after Transform calls that first.
 */
#include "engine/Engine_BoundingVolume.h"

#include "core/Math_Matrix4x4.h"
#include "core/Math_Random.h"

#include <gtest/gtest.h>

namespace {

using Engine::BoundingVolume;

void ExpectPoint(const Math::Vector3D& actual, const Math::Vector3D& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST(BoundingVolume, StartsAsTheTenUnitCubeWithARandomTranslucentColour)
{
    // Seeding twice with 77 lets the test draw the same three values the constructor will use for
    // its colour. The fourth value comes next only if the constructor drew exactly three.
    Math::SetRandomSeed(77);
    const float red = static_cast<float>(Math::RandomRaw()) / 32767.0f;
    const float green = static_cast<float>(Math::RandomRaw()) / 32767.0f;
    const float blue = static_cast<float>(Math::RandomRaw()) / 32767.0f;
    const std::int32_t following = Math::RandomRaw();

    Math::SetRandomSeed(77);
    const BoundingVolume volume;

    EXPECT_EQ(Math::RandomRaw(), following) << "exactly three draws per volume";
    // Corner 0 is the box's maximum and corner 6 its minimum, so with the default half-size of 5
    // they are (5, 5, 5) and (-5, -5, -5).
    ExpectPoint(volume.GetWorldBox().corners[0], {5, 5, 5});
    ExpectPoint(volume.GetWorldBox().corners[6], {-5, -5, -5});
    ExpectPoint(volume.GetLocalBox().corners[3], {5, 5, -5});
    const Core::SmartPointer<Engine::Mesh> mesh = volume.GetDebugMesh();
    ASSERT_EQ(mesh->GetColors().size(), 8u);
    EXPECT_EQ(mesh->GetColors()[0], Math::Color(red, green, blue, 0.5f));
    EXPECT_EQ(mesh->GetVertices().size(), 8u);
    // Eight corners and 36 indices, which is 12 triangles for the six faces, drawn as one indexed
    // sub-mesh whose last index is 35.
    EXPECT_EQ(mesh->GetIndices().size(), 36u);
    ASSERT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetSubMeshes()[0].last, 35);
    EXPECT_TRUE(mesh->GetSubMeshes()[0].indexed);
}

TEST(BoundingVolume, TransformMovesTheLocalCornersAndTheDebugMeshFollows)
{
    BoundingVolume volume;
    volume.SetLocalBox(Math::BoundingBox::FromMinMax({-0.5f, -0.5f, -1.0f}, {0.5f, 0.5f, 0.0f}));
    volume.Transform(Math::Matrix4x4::Translation(10, 0, 0));
    // The local box from (-0.5, -0.5, -1) to (0.5, 0.5, 0), moved by 10 on x, has a maximum of
    // (10.5, 0.5, 0) and a minimum of (9.5, -0.5, -1).
    ExpectPoint(volume.GetWorldBox().corners[0], {10.5f, 0.5f, 0.0f});
    ExpectPoint(volume.GetWorldBox().corners[6], {9.5f, -0.5f, -1.0f});
    EXPECT_EQ(volume.GetDebugMesh()->GetVertices()[0], Math::Vector3D(0.5f, 0.5f, 0.0f)) << "until UpdateDebugMesh";

    volume.UpdateDebugMesh();
    ExpectPoint(volume.GetDebugMesh()->GetVertices()[0], {10.5f, 0.5f, 0.0f});
}

TEST(BoundingVolume, IncludeGrowsTheBoxAroundTheOther)
{
    Math::BoundingBox box = Math::BoundingBox::FromMinMax({0, 0, 0}, {1, 1, 1});
    BoundingVolume::Include(box, Math::BoundingBox::FromMinMax({2, -1, 0}, {3, 0, 1}));
    // The union of [0, 1] on each axis with x in [2, 3], y in [-1, 0] and z in [0, 1] runs from
    // (0, -1, 0) to (3, 1, 1).
    ExpectPoint(box.corners[0], {3, 1, 1});
    ExpectPoint(box.corners[6], {0, -1, 0});
}

TEST(BoundingVolume, ACopyOwnsItsDebugMesh)
{
    const BoundingVolume source;
    BoundingVolume copy(source);
    copy.Transform(Math::Matrix4x4::Translation(100, 0, 0));
    copy.UpdateDebugMesh();
    // Both the copy constructor and assignment must give the new volume its own mesh, or moving
    // the copy would move the source's mesh as well.
    EXPECT_NE(copy.GetDebugMesh().Get(), source.GetDebugMesh().Get());
    EXPECT_EQ(source.GetDebugMesh()->GetVertices()[0], Math::Vector3D());

    BoundingVolume assigned;
    assigned = source;
    EXPECT_NE(assigned.GetDebugMesh().Get(), source.GetDebugMesh().Get());
}

} // namespace
