/*
 * Checks the mesh a ParticleSystem builds and what it draws. Each particle becomes a four-vertex
 * textured quad, the index width follows the vertex count, HUD and world-coordinate particles are
 * placed differently, and culling and visibility decide whether anything is queued. The fixture
 * adds to DrawableFixture a 32 by 16 white texture, written as a PNG into a temporary folder and
 * loaded through the texture manager. AddSystem hangs each new system under its own group, so
 * tests can move it with MoveGroup.
 */
#include "engine/Engine_ParticleSystem.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/engine/DrawableFixture.h"
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

namespace {

using Engine::ParticleSystem;
using Particle = ParticleSystem::Particle;

class ParticleFrame : public EngineTests::DrawableFixture {
protected:
    void SetUp() override
    {
        DrawableFixture::SetUp();
        // When the base fixture skips, there is no renderer to load the texture into.
        if (IsSkipped()) {
            return;
        }
        const Renderer::Image white =
            TestSupport::MakeImage(32, 16, [](std::int32_t, std::int32_t) { return Renderer::PixelRGBA{255, 255, 255, 255}; });
        texture_ = Renderer::GetTextureManager()->GetTexture(folder_.Write("white.png", TestSupport::EncodePng(white)), true);
    }
    void TearDown() override
    {
        // Releases the fixture's texture reference before the base teardown runs.
        texture_ = nullptr;
        DrawableFixture::TearDown();
    }

    Core::SmartPointer<ParticleSystem> AddSystem(std::uint32_t count, bool hud,
                                                 Core::SmartPointer<Engine::TransformationGroup>* group = nullptr)
    {
        // Every system shares the fixture texture and gets a bounding size of 100.
        Core::SmartPointer<ParticleSystem> system(new (__FILE__, __LINE__) ParticleSystem(texture_, count));
        system->SetHUDObject(hud);
        system->SetBoundingSize(100.0f);
        const auto parent = AddGroup(0, 0);
        parent->AddChild(system);
        // Optionally hands back the parent group, so the test can move the system later.
        if (group != nullptr) {
            *group = parent;
        }
        return system;
    }

    TestSupport::TemporaryFolder folder_;
    Core::SmartPointer<Renderer::ITexture> texture_;
};

} // namespace

TEST_F(ParticleFrame, EveryParticleIsAQuadOfFourVerticesAndSixShortIndices)
{
    const auto system = AddSystem(5, false);
    const Engine::Mesh& mesh = *system->GetMesh();
    // Five particles times four vertices give 20 vertices; times six they give 30 indices, all
    // 16-bit. Particle 4 uses vertices 16..19 as the triangles {16,17,18} and {18,19,16}.
    ASSERT_EQ(mesh.GetVertices().size(), 20u);
    EXPECT_TRUE(mesh.GetIndices().empty());
    ASSERT_EQ(mesh.GetShortIndices().size(), 30u);
    const std::vector<std::uint16_t> last(mesh.GetShortIndices().end() - 6, mesh.GetShortIndices().end());
    EXPECT_EQ(last, (std::vector<std::uint16_t>{16, 17, 18, 18, 19, 16}));
    EXPECT_EQ(mesh.GetTexCoords()[2], Math::Vector2D(1, 1));
    EXPECT_EQ(mesh.GetTexCoords()[3], Math::Vector2D(0, 1));
    // The sub-mesh ends at index 29, the last of the 30 indices.
    EXPECT_EQ(mesh.GetSubMeshes()[0].last, 29);
    EXPECT_TRUE(mesh.GetColors().empty());
    Particle& visible = system->GetParticles()[1];
    // Only particle 1 gets non-zero values; the others stay all zero.
    visible = Particle{10, 20, 0, 1, 1, 0, 1, 0.5f, 1, 1};
    RenderFrame();
    EXPECT_EQ(GetQueuedItems(), 1u);
    ASSERT_EQ(mesh.GetVertices().size(), 20u);
    // Size-0 particles collapse onto their position; the sized one spans 32 x 16.
    EXPECT_EQ(mesh.GetVertices()[0], Math::Vector3D());
    // Particle 1 sits at (10,20) and spans the texture's 32 by 16, giving x from 10-16=-6 to
    // 10+16=26 and y from 20-8=12 to 20+8=28. Its 0.5 colour component becomes the byte 128.
    EXPECT_EQ(mesh.GetVertices()[4], Math::Vector3D(-6, 12, 0));
    EXPECT_EQ(mesh.GetVertices()[6], Math::Vector3D(26, 28, 0));
    EXPECT_EQ(mesh.GetByteColors()[5], (Engine::ByteColor{255, 128, 255, 255}));
}

// Beyond 65536 vertices the indices are 32-bit; the last particle still draws.
TEST_F(ParticleFrame, LargeSystemsUseLongIndices)
{
    // 16385 particles make 65540 vertices, past 65536. The last particle's first vertex is
    // 4×16384=65536, one more than a 16-bit index can hold, so the indices must be 32-bit.
    const std::uint32_t count = 16385;
    const auto system = AddSystem(count, true);
    const Engine::Mesh& mesh = *system->GetMesh();
    EXPECT_TRUE(mesh.GetShortIndices().empty());
    ASSERT_EQ(mesh.GetIndices().size(), std::size_t{count} * 6);
    EXPECT_EQ(mesh.GetIndices().back(), static_cast<std::int32_t>(count) * 4 - 4);
    system->GetParticles()[count - 1] = Particle{100, 0, 0, 1, 1, 0, 0, 1, 0, 1};
    RenderFrame();
    // The last particle, at x 100, shows green at pixel x 500; the screen centre stays black.
    EXPECT_EQ(ReadPixel(500, 300), (EngineTests::Rgb{0, 255, 0}));
    EXPECT_EQ(ReadPixel(400, 300), (EngineTests::Rgb{0, 0, 0}));
}

TEST_F(ParticleFrame, HudParticleSpansTheTextureSize)
{
    const auto system = AddSystem(1, true);
    system->GetParticles()[0] = Particle{0, 0, 0, 1, 1, 0, 0, 0, 1, 1};
    RenderFrame();
    const EngineTests::Rgb blue{0, 0, 255};
    const EngineTests::Rgb black{0, 0, 0};
    // The HUD quad covers pixels 384..415 by 292..307 around (400,300), which is 32 by 16 like the
    // texture; one pixel past each edge is still black.
    EXPECT_EQ(ReadPixel(384, 292), blue);
    EXPECT_EQ(ReadPixel(415, 307), blue);
    EXPECT_EQ(ReadPixel(383, 300), black);
    EXPECT_EQ(ReadPixel(416, 300), black);
    EXPECT_EQ(ReadPixel(400, 291), black);
    EXPECT_EQ(ReadPixel(400, 308), black);
}

TEST_F(ParticleFrame, BlendFactorsOfOneAddParticlesUp)
{
    const auto system = AddSystem(2, true);
    // With both blend factors at 1, each particle adds its colour. Two reds of 0.25 sum to about
    // 0.5, which is about 128 of 255.
    system->SetSrcBlendFactor(1);
    system->SetDstBlendFactor(1);
    system->GetParticles()[0] = Particle{0, 0, 0, 1, 1, 0, 0.25f, 0, 0, 1};
    system->GetParticles()[1] = system->GetParticles()[0];
    RenderFrame();
    const EngineTests::Rgb sum = ReadPixel(400, 300);
    EXPECT_NEAR(sum[0], 128, 1);
    EXPECT_EQ(sum[1], 0);
    EXPECT_EQ(sum[2], 0);
}

TEST_F(ParticleFrame, WorldParticlesStayWhenTheNodeMoves)
{
    Core::SmartPointer<Engine::TransformationGroup> localGroup;
    Core::SmartPointer<Engine::TransformationGroup> worldGroup;
    const auto local = AddSystem(1, false, &localGroup);
    const auto world = AddSystem(1, false, &worldGroup);
    world->SetUseLocalCoordinates(false);
    local->GetParticles()[0] = Particle{0, 100, 0, 1, 1, 0, 1, 0, 0, 1};
    world->GetParticles()[0] = Particle{0, -100, 0, 1, 1, 0, 0, 1, 0, 1};
    // Both groups move 200 to the right. The local particle at (0,100) moves with its group to
    // pixel (600,400). The world particle at (0,-100) stays at (400,200), and nothing appears
    // where it would have moved to.
    MoveGroup(*localGroup, 200, 0);
    MoveGroup(*worldGroup, 200, 0);
    RenderFrame(0.016f);
    EXPECT_EQ(ReadPixel(600, 400), (EngineTests::Rgb{255, 0, 0}));
    EXPECT_EQ(ReadPixel(400, 200), (EngineTests::Rgb{0, 255, 0}));
    EXPECT_EQ(ReadPixel(600, 200), (EngineTests::Rgb{0, 0, 0}));
}

TEST_F(ParticleFrame, SystemsOutsideTheViewQueueNothing)
{
    Core::SmartPointer<Engine::TransformationGroup> group;
    const auto system = AddSystem(3, false, &group);
    // Moving the system 5000 to the right takes it out of view, so culling queues nothing.
    MoveGroup(*group, 5000, 0);
    RenderFrame(0.016f);
    EXPECT_EQ(GetQueuedItems(), 0u);
    // As a HUD object, it is queued in spite of its position.
    system->SetHUDObject(true);
    RenderFrame(0.016f);
    EXPECT_EQ(GetQueuedItems(), 1u);
    // Invisibility wins even for a HUD object.
    system->SetVisible(false, false);
    RenderFrame(0.016f);
    EXPECT_EQ(GetQueuedItems(), 0u);
}
