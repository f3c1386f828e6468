/*
 * Tests the render queue and its neighbours on the SceneFixture renderer. It checks which bucket
 * each kind of RenderItem is filed into, when screen-space items are kept across passes, and which
 * nodes and cameras queue debug shapes. Screen quads and screen objects are drawn in depth order
 * and leave the renderer's viewport, scissor and matrices as they found them. A camera's view,
 * projection and kept frustum are checked, along with which scene graph and queue count as
 * current, and how cameras and roots read back after saving.
 */
#include "core/Core_MemoryFile.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_TextRenderContext.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_ViewportRect.h"
#include "tests/engine/SceneFixture.h"

#include <functional>
#include <utility>

namespace SceneTests {
namespace {

using Core::SmartPointer;
using Math::Matrix4x4;

// Element-wise with a 1e-4 tolerance, and the failing index is reported.
void ExpectMatrix(const Matrix4x4& actual, const Matrix4x4& expected)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-4f) << "element " << i;
    }
}

// Three vertices with one sub-mesh over them. Per the filing cases, setting the flag moves an
// otherwise opaque item to the transparent bucket.
SmartPointer<Engine::Mesh> OneTriangle(bool indexed)
{
    SmartPointer<Engine::Mesh> mesh(new Engine::Mesh());
    mesh->AddVertex({0, 0, 0});
    mesh->AddVertex({1, 0, 0});
    mesh->AddVertex({0, 1, 0});
    mesh->AddSubMesh({0, 2, -1, indexed});
    return mesh;
}

class RenderQueueFiling : public SceneFixture {
protected:
    // Returns the process-wide queue, which the first test ties to the fixture's scene graph.
    Engine::RenderQueue& Queue() { return *Engine::RenderQueue::Get(); }
};

TEST_F(RenderQueueFiling, TheQueueOfTheNewestSceneGraphIsTheProcessWideOne)
{
    EXPECT_EQ(Engine::RenderQueue::Get(), &scene_->GetRenderQueue());
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), scene_.Get());
}

// Dropped means the item raises no count at all.
enum class Bucket { Opaque, Transparent, Dropped };

TEST_F(RenderQueueFiling, EachItemLandsInTheBucketItsFlagsMeshAndEffectChoose)
{
    const Math::Vector3D line[2] = {{0, 0, 0}, {1, 1, 0}};
    const auto opaqueEffect = Renderer::CreateColoredEffect();
    const auto transparentEffect = Renderer::CreateBlendedEffect();
    const struct {
        const char* name;
        std::function<void(Engine::RenderItem&)> build;
        Bucket bucket;
    } cases[] = {
        {"queue defaults", [](Engine::RenderItem& item) { item.useQueueDefaults = true; }, Bucket::Transparent},
        {"mesh, clear flag, opaque effect",
         [&](Engine::RenderItem& item) {
             item.mesh = OneTriangle(false);
             item.subMesh = 0;
             item.effect = opaqueEffect;
         },
         Bucket::Opaque},
        {"mesh, clear flag, transparent effect",
         [&](Engine::RenderItem& item) {
             item.mesh = OneTriangle(false);
             item.subMesh = 0;
             item.effect = transparentEffect;
         },
         Bucket::Transparent},
        {"mesh, set flag, opaque effect",
         [&](Engine::RenderItem& item) {
             item.mesh = OneTriangle(true);
             item.subMesh = 0;
             item.effect = opaqueEffect;
         },
         Bucket::Transparent},
        {"mesh, take queue effect",
         [&](Engine::RenderItem& item) {
             item.mesh = OneTriangle(false);
             item.subMesh = 0;
             item.takeQueueEffect = true;
         },
         Bucket::Opaque},
        {"line without mesh",
         [&](Engine::RenderItem& item) {
             item.primitiveType = 1;
             item.vertexArray = line;
             item.vertexCount = 2;
         },
         Bucket::Transparent},
        {"triangles without mesh",
         [&](Engine::RenderItem& item) {
             // The same vertices as the line case, but with the default primitive type and an
             // opaque effect; this raw-vertex item is dropped.
             item.vertexArray = line;
             item.vertexCount = 2;
             item.effect = opaqueEffect;
         },
         Bucket::Dropped},
        {"sub-mesh not in the mesh",
         [&](Engine::RenderItem& item) {
             item.mesh = OneTriangle(false);
             // Index 1 is out of range: the mesh has only sub-mesh 0.
             item.subMesh = 1;
             item.effect = opaqueEffect;
         },
         Bucket::Dropped},
        {"no sub-mesh chosen",
         [&](Engine::RenderItem& item) {
             // subMesh keeps its default value.
             item.mesh = OneTriangle(false);
             item.effect = opaqueEffect;
         },
         Bucket::Dropped},
        {"mesh without effect",
         [&](Engine::RenderItem& item) {
             // No effect is given, and takeQueueEffect is not set either.
             item.mesh = OneTriangle(false);
             item.subMesh = 0;
         },
         Bucket::Dropped},
        {"line without vertices",
         [&](Engine::RenderItem& item) {
             // A vertex count with no vertex array.
             item.primitiveType = 1;
             item.vertexCount = 2;
         },
         Bucket::Dropped},
    };
    // No case is screen-space, so the overlay count must stay zero throughout.
    scene_->SetPassCount(1);
    for (const auto& testCase : cases) {
        Engine::RenderItem item;
        testCase.build(item);
        Queue().Add(item);
        const Engine::RenderQueue::Counts counts = Queue().GetCounts();
        EXPECT_EQ(counts.opaque, testCase.bucket == Bucket::Opaque ? 1u : 0u) << testCase.name;
        EXPECT_EQ(counts.transparent, testCase.bucket == Bucket::Transparent ? 1u : 0u) << testCase.name;
        EXPECT_EQ(counts.overlay, 0u) << testCase.name;
        // Clearing between cases makes each count reflect a single item.
        Queue().Clear();
    }
}

TEST_F(RenderQueueFiling, ScreenSpaceItemsAreKeptOnlyDuringTheLastPass)
{
    Engine::RenderItem item;
    item.useQueueDefaults = true;
    item.screenSpace = true;
    const struct {
        std::int32_t count;
        std::int32_t index;
        std::size_t kept;
    } passes[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {1, 0, 1}};
    for (const auto& pass : passes) {
        scene_->SetPassCount(pass.count);
        scene_->SetPassIndex(pass.index);
        Queue().Add(item);
        EXPECT_EQ(Queue().GetCounts().overlay, pass.kept) << pass.count << " passes, index " << pass.index;
        EXPECT_EQ(Queue().GetCounts().transparent, 0u);
        // Render empties the overlay bucket before the next row.
        scene_->Render();
        EXPECT_EQ(Queue().GetCounts().overlay, 0u);
    }
}

TEST_F(RenderQueueFiling, ABoundingVolumeIsQueuedByTransformationGroupsButNotByPlainNodes)
{
    SmartPointer<Engine::TransformationGroup> group(new Engine::TransformationGroup());
    SmartPointer<Engine::Node> plain(new Engine::Node());
    group->AddChild(plain);
    scene_->AddChild(group);
    // Recursively on for the whole tree, then off for the root alone; the group and the plain node
    // keep the flag.
    scene_->ShowBoundingVolume(true, true);
    scene_->ShowBoundingVolume(false, false);
    scene_->UpdateScene(0.0f);

    // The single transparent item comes from the group.
    scene_->Submit(scene_->GetFrustum());
    EXPECT_EQ(Queue().GetCounts().transparent, 1u);
    Queue().Clear();
    // A plain node queues nothing, even with its flag on.
    plain->Draw();
    EXPECT_EQ(Queue().GetCounts().transparent, 0u);
}

TEST_F(RenderQueueFiling, ACameraQueuesItsBoxAndItsFrustumWhenAskedTo)
{
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    camera->ShowBoundingVolume(true, false);
    // With only the box shown, Draw queues one item; turning on the frustum display adds a second
    // through DrawTree.
    camera->Draw();
    EXPECT_EQ(Queue().GetCounts().transparent, 1u);
    Queue().Clear();
    camera->SetFrustumDisplay(true);
    camera->DrawTree();
    EXPECT_EQ(Queue().GetCounts().transparent, 2u);
}

TEST_F(RenderQueueFiling, AnUntexturedScreenQuadIsIgnored)
{
    Engine::TextRenderContext quad;
    // A quad without a texture is not queued.
    Queue().AddScreenQuad(quad);
    EXPECT_EQ(Queue().GetCounts().backgroundQuads, 0u);
    quad.texture = SolidTexture("white.png", {255, 255, 255, 255});
    Queue().AddScreenQuad(quad);
    EXPECT_EQ(Queue().GetCounts().backgroundQuads, 1u);
    EXPECT_FALSE(quad.effect) << "the queue's copy takes the screen-quad effect";
}

TEST_F(RenderQueueFiling, AQuadResetsToItsFirstAnswersAndItsCopiesShareTheTexture)
{
    const auto texture = SolidTexture("white.png", {255, 255, 255, 255});
    const std::int32_t held = texture->GetReferenceCount();
    Engine::TextRenderContext quad;
    quad.texture = texture;
    quad.effect = Renderer::CreateTextureReplaceEffect();
    quad.depth = 3;
    quad.visible = false;
    quad.primitiveType = 5;
    {
        const Engine::TextRenderContext copy(quad);
        // The quad holds one reference and the copy a second; destroying the copy drops it.
        EXPECT_EQ(texture->GetReferenceCount(), held + 2);
        EXPECT_TRUE(copy.HasEffect());
    }
    EXPECT_EQ(texture->GetReferenceCount(), held + 1);

    // Reset releases the texture and effect and restores the defaults: 6 indices, depth 0,
    // visible.
    quad.Reset();
    EXPECT_EQ(texture->GetReferenceCount(), held);
    EXPECT_FALSE(quad.HasEffect());
    EXPECT_EQ(quad.GetIndexCount(), 6);
    EXPECT_EQ(quad.GetDepth(), 0.0f);
    EXPECT_TRUE(quad.IsVisible());
    EXPECT_EQ(quad.GetPrimitiveType(), 4);
}

// A screen quad that notes its number when it is about to be drawn.
class NotingQuad : public Engine::TextRenderContext {
public:
    // Keeps a reference to the caller's vector, which must outlive the quad.
    NotingQuad(std::vector<int>& drawn, int number) : drawn_(drawn), number_(number) {}
    void PrepareDraw() override { drawn_.push_back(number_); }

private:
    std::vector<int>& drawn_;
    int number_;
};

// A screen quad that changes itself when it is about to be drawn.
class ChangingQuad : public Engine::TextRenderContext {
public:
    explicit ChangingQuad(std::function<void(Engine::TextRenderContext&)> change) : change_(std::move(change)) {}
    void PrepareDraw() override { change_(*this); }

private:
    std::function<void(Engine::TextRenderContext&)> change_;
};

// Makes the quad a white-tinted square of the given side with its bottom-left corner
// at (left, bottom), showing its whole texture.
void PlaceSquare(Engine::TextRenderContext& quad, float left, float bottom, float side)
{
    const float right = left + side;
    const float top = bottom + side;
    // Corners go counter-clockwise from bottom-left, and texture coordinates are paired to show
    // the whole texture upright.
    quad.corners = {{{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}}};
    quad.texCoords = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    quad.color = Math::Color(1, 1, 1, 1);
}

Renderer::ScissorState Scissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool on)
{
    Renderer::ScissorState scissor;
    scissor.x = x;
    scissor.y = y;
    scissor.width = width;
    scissor.height = height;
    scissor.scissorOn = on;
    return scissor;
}

struct Framing {
    Renderer::ViewportRect viewport;
    Renderer::ScissorState scissor;
    Matrix4x4 view;
    Matrix4x4 projection;
};

// The scissor is read through an out-parameter, so it is filled in after the aggregate is built.
Framing ReadFraming(Renderer::IRenderer& renderer)
{
    Framing framing{renderer.GetViewport(), {}, renderer.GetViewMatrix(), renderer.GetProjectionMatrix()};
    renderer.GetScissor(framing.scissor);
    return framing;
}

void ExpectSameFraming(const Framing& actual, const Framing& expected)
{
    EXPECT_EQ(actual.viewport, expected.viewport);
    EXPECT_EQ(actual.scissor.x, expected.scissor.x);
    EXPECT_EQ(actual.scissor.y, expected.scissor.y);
    EXPECT_EQ(actual.scissor.width, expected.scissor.width);
    EXPECT_EQ(actual.scissor.height, expected.scissor.height);
    EXPECT_EQ(actual.scissor.scissorOn, expected.scissor.scissorOn);
    ExpectMatrix(actual.view, expected.view);
    ExpectMatrix(actual.projection, expected.projection);
}

// Leaves the renderer with a viewport, scissor, view and projection of its own.
void SetOddFraming(Renderer::IRenderer& renderer)
{
    // The values differ from the fixture's defaults, so comparing with ReadFraming detects any
    // part a draw leaves changed.
    renderer.SetViewport({10, 20, 300, 200, 0.25f, 0.75f});
    renderer.SetScissor(Scissor(5, 6, 70, 80, true));
    renderer.SetViewMatrix(Matrix4x4::Translation(1, 2, 3));
    renderer.SetProjectionMatrix(Matrix4x4::Orthographic(-4, 4, -3, 3));
}

TEST_F(RenderQueueFiling, ScreenObjectsAreDrawnByDepthKeepingTheOrderOfEqualOnesThenForgotten)
{
    const auto texture = SolidTexture("white.png", {255, 255, 255, 255});
    std::vector<int> drawn;
    // Sorting by ascending depth and keeping queue order at equal depths gives 2,5 (0.5), then
    // 3,4,6 (1.0), then 1 (2.0).
    const std::pair<int, float> objects[] = {{1, 2.0f}, {2, 0.5f}, {3, 1.0f}, {4, 1.0f}, {5, 0.5f}, {6, 1.0f}};
    for (const auto& [number, depth] : objects) {
        SmartPointer<NotingQuad> quad(new NotingQuad(drawn, number));
        quad->depth = depth;
        quad->texture = texture;
        quad->effect = Renderer::CreateTextureReplaceEffect();
        Queue().AddScreenObject(quad);
    }
    // Object 7 has no texture or effect and is never prepared.
    Queue().AddScreenObject(SmartPointer<Engine::ScreenObject>(new NotingQuad(drawn, 7)));
    SetOddFraming(GetRenderer());
    // After drawing, texture matrix 0 is expected to be the identity rather than this scale.
    GetRenderer().SetTextureMatrix(0, Matrix4x4::Scale(2, 2, 2));
    const Framing before = ReadFraming(GetRenderer());

    Queue().DrawScreenObjects();

    EXPECT_EQ(drawn, (std::vector<int>{2, 5, 3, 4, 6, 1}));
    EXPECT_EQ(Queue().GetCounts().screenObjects, 0u);
    ExpectSameFraming(ReadFraming(GetRenderer()), before);
    ExpectMatrix(GetRenderer().GetTextureMatrix(0), Matrix4x4());
    // The first draw emptied the queue, so a second draw prepares nothing more.
    Queue().DrawScreenObjects();
    EXPECT_EQ(drawn.size(), 6u);
}

// Objects of one set-up are drawn together only where that changes no pixel: the third
// square, like the first but over the second, still covers the second.
TEST_F(RenderQueueFiling, ScreenObjectsDrawnTogetherKeepTheOrderWhereTheyOverlap)
{
    const auto red = SolidTexture("red.png", {255, 0, 0, 255});
    const auto green = SolidTexture("green.png", {0, 255, 0, 255});
    const auto effect = Renderer::CreateTextureReplaceEffect();
    // Side-20 squares: red at x 10..30, green at 20..40, red at 30..50, and a separate red at
    // 100..120.
    const std::pair<float, SmartPointer<Renderer::ITexture>> squares[] = {
        {10.0f, red}, {20.0f, green}, {30.0f, red}, {100.0f, red}};
    for (const auto& [left, texture] : squares) {
        SmartPointer<Engine::TextRenderContext> quad(new Engine::TextRenderContext());
        PlaceSquare(*quad, left, 10, 20);
        quad->texture = texture;
        quad->effect = effect;
        Queue().AddScreenObject(quad);
    }
    ClearToBlack();
    GetRenderer().ClearDepth(1.0f);

    Queue().DrawScreenObjects();

    // At x 25 green lies over the first red; at x 35 and 45 the third red lies over green, even
    // though it shares the first one's set-up.
    ExpectColor(ReadPixel(15, 20), kRed);
    ExpectColor(ReadPixel(25, 20), kGreen);
    ExpectColor(ReadPixel(35, 20), kRed);
    ExpectColor(ReadPixel(45, 20), kRed);
    ExpectColor(ReadPixel(110, 20), kRed);
}

// However the queue gathers objects of one set-up to draw them together, it prepares
// each of them once, by depth and, at equal depths, in the order they were queued. The
// squares stand apart, so a gathering may take objects of any depth.
TEST_F(RenderQueueFiling, EveryScreenObjectIsPreparedOnceByDepthHoweverObjectsAreGathered)
{
    const SmartPointer<Renderer::ITexture> textures[] = {SolidTexture("red.png", {255, 0, 0, 255}),
                                                         SolidTexture("green.png", {0, 255, 0, 255})};
    const auto sharedEffect = Renderer::CreateTextureReplaceEffect();
    const std::pair<int, float> objects[] = {{1, 2.0f}, {2, 0.5f}, {3, 1.0f}, {4, 1.0f}, {5, 0.5f}, {6, 1.0f}};
    const struct {
        const char* name;
        bool ownEffects;
        bool alternateTextures;
    } setUps[] = {{"each object its own effect", true, false},
                  {"one effect and one texture", false, false},
                  {"one effect and two textures in turn", false, true}};
    for (const auto& setUp : setUps) {
        SCOPED_TRACE(setUp.name);
        std::vector<int> prepared;
        for (const auto& [number, depth] : objects) {
            SmartPointer<NotingQuad> quad(new NotingQuad(prepared, number));
            // Squares are 40 apart with side 20, so none overlap.
            PlaceSquare(*quad, 40.0f * static_cast<float>(number), 10, 20);
            quad->depth = depth;
            // Odd and even numbers alternate between the two textures.
            quad->texture = textures[setUp.alternateTextures ? number % 2 : 0];
            quad->effect = setUp.ownEffects ? Renderer::CreateTextureReplaceEffect() : sharedEffect;
            Queue().AddScreenObject(quad);
        }

        Queue().DrawScreenObjects();

        // Prepare order is the same depth order as in the earlier test for each set-up.
        EXPECT_EQ(prepared, (std::vector<int>{2, 5, 3, 4, 6, 1}));
    }
}

// An object that moves and re-colours itself when prepared is drawn where and as it
// then is: the last white square, queued away from the green one, moves onto it and
// turns blue, and is drawn over it although it shares its set-up with the first.
TEST_F(RenderQueueFiling, AScreenObjectIsDrawnAsItsPreparationLeftIt)
{
    const auto white = SolidTexture("white.png", {255, 255, 255, 255});
    const auto green = SolidTexture("green.png", {0, 255, 0, 255});
    const auto effect = Renderer::CreateTexturedNearestEffect();
    const auto queue = [&](const SmartPointer<Engine::TextRenderContext>& quad, float left, float depth,
                           const SmartPointer<Renderer::ITexture>& texture) {
        PlaceSquare(*quad, left, 10, 20);
        quad->depth = depth;
        quad->texture = texture;
        quad->effect = effect;
        Queue().AddScreenObject(quad);
    };
    // Square 3 is queued at x 200 with depth 2. When prepared, it moves to x 100 and turns blue,
    // so it covers the green square (depth 1) and leaves x 210 black.
    queue(new Engine::TextRenderContext(), 10, 0.0f, white);
    queue(new Engine::TextRenderContext(), 100, 1.0f, green);
    queue(new ChangingQuad([](Engine::TextRenderContext& quad) {
              PlaceSquare(quad, 100, 10, 20);
              quad.color = Math::Color(0, 0, 1, 1);
          }),
          200, 2.0f, white);
    ClearToBlack();
    GetRenderer().ClearDepth(1.0f);

    Queue().DrawScreenObjects();

    ExpectColor(ReadPixel(15, 20), {255, 255, 255});
    ExpectColor(ReadPixel(110, 20), kBlue);
    ExpectColor(ReadPixel(210, 20), kBlack);
}

TEST_F(RenderQueueFiling, ViewportBeginAndEndPutTheRenderersViewportAndScissorBack)
{
    SetOddFraming(GetRenderer());
    const Framing before = ReadFraming(GetRenderer());
    const SmartPointer<Engine::Viewport> viewport = MakeViewport(100, 50, 200, 100);
    viewport->Begin(GetRenderer());
    // Begin sets the viewport's rectangle with a depth range of 0..1.
    EXPECT_EQ(GetRenderer().GetViewport(), (Renderer::ViewportRect{100, 50, 200, 100, 0.0f, 1.0f}));
    viewport->End(GetRenderer());
    ExpectSameFraming(ReadFraming(GetRenderer()), before);
}

class CameraView : public SceneFixture {};

TEST_F(CameraView, AtTheOriginTheViewIsTheIdentityAndEndViewRestoresBothMatrices)
{
    SetOddFraming(GetRenderer());
    const Framing before = ReadFraming(GetRenderer());
    Engine::Camera camera(45, 1, 10000);
    camera.BeginView(GetRenderer(), 800, 600);
    ExpectMatrix(GetRenderer().GetViewMatrix(), Matrix4x4());
    // Constructor arguments map to Perspective's field of view, near and far, with the aspect from
    // 800 by 600.
    ExpectMatrix(GetRenderer().GetProjectionMatrix(), Matrix4x4::Perspective(45, 800.0f / 600.0f, 1, 10000));

    // Changing the field of view leaves the renderer untouched until the next BeginView.
    camera.SetFOV(90);
    ExpectMatrix(GetRenderer().GetProjectionMatrix(), Matrix4x4::Perspective(45, 800.0f / 600.0f, 1, 10000));
    camera.EndView(GetRenderer());
    ExpectSameFraming(ReadFraming(GetRenderer()), before);
    camera.BeginView(GetRenderer(), 800, 600);
    ExpectMatrix(GetRenderer().GetProjectionMatrix(), Matrix4x4::Perspective(90, 800.0f / 600.0f, 1, 10000));
    camera.EndView(GetRenderer());
}

TEST_F(CameraView, ACameraMovedBackLooksDownTheZAxisAtTheOrigin)
{
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    scene_->UpdateScene(0.0f);
    camera->BeginView(GetRenderer(), 800, 600);
    // The camera at z 500 gives a view that shifts the world by -500 in z, and every frustum
    // corner lies at z below 500.
    ExpectMatrix(GetRenderer().GetViewMatrix(), Matrix4x4::Translation(0, 0, -500));
    for (const Math::Vector3D& corner : camera->GetFrustum().corners) {
        EXPECT_LT(corner.z, 500.0f);
    }
    // A box at the origin and a box at z 600..700, behind the camera, get different
    // classifications.
    EXPECT_EQ(camera->GetFrustum().Classify(Math::BoundingBox::FromMinMax({-1, -1, -1}, {1, 1, 1})), 3);
    EXPECT_EQ(camera->GetFrustum().Classify(Math::BoundingBox::FromMinMax({-1, -1, 600}, {1, 1, 700})), 2);
    camera->EndView(GetRenderer());
    EXPECT_FLOAT_EQ(camera->GetPosition().z, 500.0f);
}

// The frustum kept for visibility tests is the one SetupProjection builds for what
// the camera is now, whatever was asked before.
TEST_F(CameraView, TheKeptViewFrustumFollowsTheSizeTheFieldOfViewAndThePlace)
{
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    scene_->UpdateScene(0.0f);
    // Compares exactly, without tolerance, a frustum freshly built by SetupProjection with the one
    // GetViewFrustum keeps.
    const auto expectFreshFrustum = [&camera](std::int32_t width, std::int32_t height) {
        Math::Frustum built;
        camera->SetupProjection(built, width, height);
        const Math::Frustum& kept = camera->GetViewFrustum(width, height);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(kept.planes[i].a, built.planes[i].a) << "plane " << i;
            EXPECT_EQ(kept.planes[i].b, built.planes[i].b) << "plane " << i;
            EXPECT_EQ(kept.planes[i].c, built.planes[i].c) << "plane " << i;
            EXPECT_EQ(kept.planes[i].d, built.planes[i].d) << "plane " << i;
        }
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(kept.corners[i].x, built.corners[i].x) << "corner " << i;
            EXPECT_EQ(kept.corners[i].z, built.corners[i].z) << "corner " << i;
        }
    };
    expectFreshFrustum(800, 600);
    // The same size is asked for twice, then the width changes.
    expectFreshFrustum(800, 600);
    expectFreshFrustum(400, 600);
    // The kept frustum must follow the new field of view.
    camera->SetFOV(90);
    expectFreshFrustum(400, 600);
    // Relies on AddCamera placing the camera under a TransformationGroup, and moves that group.
    static_cast<Engine::TransformationGroup*>(camera->GetParent())->SetTransform(Matrix4x4::Translation(30, 0, 200));
    scene_->UpdateScene(0.0f);
    expectFreshFrustum(400, 600);
    // After the move, the box at z 300..400 gets the same classification as the box behind the
    // camera did earlier.
    EXPECT_EQ(camera->GetViewFrustum(400, 600).Classify(Math::BoundingBox::FromMinMax({-1, -1, 300}, {1, 1, 400})), 2);
}

TEST_F(CameraView, ASavedCameraReadsBackAsAPlainNode)
{
    SmartPointer<Engine::Camera> camera(new Engine::Camera(45, 1, 10000));
    Core::MemoryFile written;
    written.WriteObject(camera);
    Core::MemoryFile reader(written.GetData(), written.GetSize());
    SmartPointer<Engine::Node> read;
    ASSERT_TRUE(reader.ReadObject(read));
    ASSERT_TRUE(read);
    // The camera comes back as a plain Node, not a Camera.
    EXPECT_EQ(read->GetNodeType(), 0);
    EXPECT_EQ(dynamic_cast<Engine::Camera*>(read.Get()), nullptr);
}

class SceneRoot : public SceneFixture {};

TEST_F(SceneRoot, RenderOutsideAViewDrawsWithTheCurrentMatricesAndEmptiesTheQueue)
{
    Engine::RenderItem item = QuadItem(SolidTexture("red.png", {255, 0, 0, 255}),
                                       Matrix4x4::Translation(50, 40, 0) * Matrix4x4::Scale(10, 10, 1), {1, 1, 1, 1});
    GetRenderer().ClearAll({0, 0, 0, 1}, 1.0f, 0);
    UsePixelCoordinates();
    scene_->GetRenderQueue().Add(item);
    // Render without a view uses the pixel-coordinate matrices already set, then empties the
    // queue.
    scene_->Render();
    ExpectColor(ReadPixel(50, 40), kRed);
    ExpectColor(ReadPixel(60, 40), kBlack);
    EXPECT_EQ(scene_->GetRenderQueue().GetCounts().transparent, 0u);
}

TEST_F(SceneRoot, TheLastUpdatedGraphIsCurrentAndADestroyedOneLeavesNoneBehind)
{
    // Just constructing a second graph makes its queue the process-wide one.
    SmartPointer<Engine::SceneGraph> second(new Engine::SceneGraph(GetRenderer()));
    EXPECT_EQ(Engine::RenderQueue::Get(), &second->GetRenderQueue());
    // UpdateScene makes a graph current.
    scene_->UpdateScene(0.0f);
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), scene_.Get());
    second->UpdateScene(0.0f);
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), second.Get());

    Engine::RenderItem item;
    item.useQueueDefaults = true;
    item.screenSpace = true;
    scene_->SetPassCount(1);
    second->SetPassCount(2);
    // Filing follows the second graph's pass settings: index 0 of 2 drops the overlay item, and
    // index 1 keeps it.
    Engine::RenderQueue::Get()->Add(item);
    EXPECT_EQ(second->GetRenderQueue().GetCounts().overlay, 0u) << "the second graph's pass 0 of 2 is not the last";
    second->SetPassIndex(1);
    Engine::RenderQueue::Get()->Add(item);
    EXPECT_EQ(second->GetRenderQueue().GetCounts().overlay, 1u);

    // Destroying the current graph leaves no current graph and no queue, even though scene_ still
    // lives.
    second = nullptr;
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), nullptr);
    EXPECT_EQ(Engine::RenderQueue::Get(), nullptr);
    SmartPointer<Engine::TransformationGroup> group(new Engine::TransformationGroup());
    group->ShowBoundingVolume(true, false);
    // With no process queue, these draws reach no queue, so scene_'s queue stays empty.
    group->Draw();
    ItemLeaf(item).Draw();
    EXPECT_EQ(scene_->GetRenderQueue().GetCounts().transparent, 0u);
}

TEST_F(SceneRoot, RenderViewWithoutCameraOrViewportDrawsNothing)
{
    AddItem(QuadItem(SolidTexture("red.png", {255, 0, 0, 255}), Matrix4x4::Scale(100, 100, 1), {1, 1, 1, 1}));
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    ClearToBlack();
    scene_->UpdateScene(0.0f);
    scene_->SetPassCount(1);
    // A missing camera or a missing viewport makes RenderView draw nothing and queue nothing.
    scene_->RenderView(nullptr, MakeViewport(0, 0, kWidth, kHeight));
    scene_->RenderView(camera, nullptr);
    EXPECT_EQ(CountPixels(kBlack), kWidth * kHeight);
    EXPECT_EQ(scene_->GetRenderQueue().GetCounts().transparent, 0u);
}

TEST_F(SceneRoot, ASavedRootReadsBackAsAnEmptyDetachedGroup)
{
    scene_->AddChild(SmartPointer<Engine::Node>(new Engine::Node()));
    Core::MemoryFile written;
    written.WriteObject(scene_);
    // A trailing value written after the root.
    written << std::int32_t{99};
    Core::MemoryFile reader(written.GetData(), written.GetSize());
    SmartPointer<Engine::Group> read;
    ASSERT_TRUE(reader.ReadObject(read));
    ASSERT_TRUE(read);
    // The root is stored as a plain Group without its child.
    EXPECT_STREQ(read->GetClassName(), "Engine::Group");
    EXPECT_EQ(read->GetNodeType(), 3);
    EXPECT_EQ(read->GetChildCount(), 0);
    EXPECT_EQ(read->GetParent(), nullptr);
    std::int32_t tail = 0;
    reader >> tail;
    // Reading 99 shows that the root's record ended where ReadObject stopped.
    EXPECT_EQ(tail, 99);
}

} // namespace
} // namespace SceneTests
