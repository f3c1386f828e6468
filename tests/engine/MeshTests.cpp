/*
 * Tests Mesh defaults, how its lists behave under Clone, Clear and index-checked setters, and the
 * conversion to byte colours. Clone must copy every list and clone each effect, so changing the
 * copy leaves the source as it was. Clear empties the lists but keeps the primitive kind and the
 * colour.
 */
#include "engine/Engine_Mesh.h"

#include <gtest/gtest.h>

namespace {

using Engine::Mesh;

TEST(Mesh, StartsAsAnEmptyBlackTriangleList)
{
    const Mesh mesh;
    EXPECT_EQ(mesh.GetPrimitiveType(), 4);
    EXPECT_EQ(mesh.GetColor(), Math::Color(0, 0, 0, 1));
    EXPECT_TRUE(mesh.GetVertices().empty());
    EXPECT_EQ(mesh.GetSubMeshCount(), 0);
    EXPECT_FALSE(mesh.GetVertexBuffer());
}

TEST(Mesh, CloneSharesNoListAndClonesItsEffects)
{
    Mesh source;
    source.AddVertex({1, 2, 3});
    source.AddColor({1, 0, 0, 1});
    source.AddIndex(0);
    source.AddSubMesh({0, 0, -1, true});
    source.AddEffect(Renderer::CreateBlendedEffect());
    source.SetPrimitiveType(1);

    Core::SmartPointer<Mesh> copy(static_cast<Mesh*>(source.Clone()));
    copy->AddVertex({4, 5, 6});
    copy->AddIndex(1);
    // All of the copy's changes come after Clone, and the source checks below show that none
    // reached it.
    copy->SetVertex(0, {9, 9, 9});

    EXPECT_EQ(source.GetVertices().size(), 1u);
    EXPECT_EQ(source.GetVertices()[0], Math::Vector3D(1, 2, 3));
    EXPECT_EQ(source.GetIndices().size(), 1u);
    EXPECT_EQ(copy->GetPrimitiveType(), 1);
    EXPECT_EQ(copy->GetColors(), source.GetColors());
    ASSERT_EQ(copy->GetEffects().size(), 1u);
    // A distinct effect object with the same transparency shows the effect was cloned, not shared.
    EXPECT_NE(copy->GetEffects()[0].Get(), source.GetEffects()[0].Get());
    EXPECT_EQ(copy->GetEffects()[0]->IsTransparent(), source.GetEffects()[0]->IsTransparent());
}

TEST(Mesh, ClearEmptiesTheListsButKeepsKindAndColour)
{
    Mesh mesh;
    mesh.SetPrimitiveType(5);
    mesh.SetColor(Math::Color(0.5f, 0.25f, 1, 1));
    mesh.AddVertex({});
    mesh.AddReplacementVertex({});
    mesh.AddTexCoord({});
    mesh.AddSubMesh({});
    mesh.AddEffect(Renderer::CreateBlendedEffect());

    mesh.Clear();

    EXPECT_EQ(mesh.GetPrimitiveType(), 5);
    EXPECT_EQ(mesh.GetColor(), Math::Color(0.5f, 0.25f, 1, 1));
    EXPECT_TRUE(mesh.GetVertices().empty());
    EXPECT_TRUE(mesh.GetReplacementVertices().empty());
    EXPECT_TRUE(mesh.GetTexCoords().empty());
    EXPECT_EQ(mesh.GetSubMeshCount(), 0);
    EXPECT_TRUE(mesh.GetEffects().empty());
}

TEST(Mesh, SettersChangeOnlyEntriesInsideTheList)
{
    Mesh mesh;
    mesh.ResizeVertices(8);
    mesh.ResizeColors(8);
    mesh.SetVertex(7, {1, 1, 1});
    mesh.SetColor(7, {1, 0, 0, 1});
    mesh.SetVertex(8, {2, 2, 2});
    // Index 8 is one past the end and -1 is before the start. Both are ignored and the size stays
    // 8.
    mesh.SetVertex(-1, {2, 2, 2});
    mesh.SetColor(8, {0, 1, 0, 1});

    ASSERT_EQ(mesh.GetVertices().size(), 8u);
    EXPECT_EQ(mesh.GetVertices()[7], Math::Vector3D(1, 1, 1));
    EXPECT_EQ(mesh.GetVertices()[0], Math::Vector3D());
    ASSERT_EQ(mesh.GetColors().size(), 8u);
    EXPECT_EQ(mesh.GetColors()[7], Math::Color(1, 0, 0, 1));
}

TEST(Mesh, ByteColoursRoundEachChannelClampedToOne)
{
    // Each channel is scaled by 255, clamped and rounded: 0.5 gives 127.5, which rounds to 128;
    // 1.5 clamps to 255; -1 clamps to 0; 0.2 gives 51.
    EXPECT_EQ(Engine::ByteColor::From({0.5f, 1.5f, -1.0f, 0.2f}), (Engine::ByteColor{128, 255, 0, 51}));
    // A default byte colour is opaque black.
    EXPECT_EQ(Engine::ByteColor(), (Engine::ByteColor{0, 0, 0, 255}));
}

TEST(Mesh, ByteColoursAndShortIndicesAreCopiedSetAndCleared)
{
    Mesh mesh;
    mesh.ResizeByteColors(2);
    mesh.SetByteColor(1, {1, 2, 3, 4});
    // Index 2 is past the two entries and is ignored.
    mesh.SetByteColor(2, {9, 9, 9, 9});
    mesh.AddShortIndex(7);
    const Core::SmartPointer<Mesh> copy(static_cast<Mesh*>(mesh.Clone()));
    // Entry 0 keeps the opaque black default that ResizeByteColors filled in.
    EXPECT_EQ(copy->GetByteColors(), (std::vector<Engine::ByteColor>{{0, 0, 0, 255}, {1, 2, 3, 4}}));
    EXPECT_EQ(copy->GetShortIndices(), std::vector<std::uint16_t>{7});
    mesh.Clear();
    EXPECT_TRUE(mesh.GetByteColors().empty());
    EXPECT_TRUE(mesh.GetShortIndices().empty());
    // Clearing the source leaves the clone's own lists untouched.
    EXPECT_EQ(copy->GetByteColors().size(), 2u);
}

} // namespace
