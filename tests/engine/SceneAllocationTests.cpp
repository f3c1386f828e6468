// A steady scene allocates nothing per frame once it has run a few frames: the queue
// keeps its list storage, and the temporaries of a frame live on the stack.

#include "engine/Engine_TextRenderContext.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_StateCodes.h"
#include "tests/engine/SceneFixture.h"
#include "tests/support/AllocationCounter.h"

namespace SceneTests {
namespace {

using Core::SmartPointer;
using Math::Matrix4x4;

// Fixture whose scene holds every kind of item the render queue handles: a textured queue-default
// quad, a mesh with its own effect, a mesh that takes the queue's effect with additive factors, a
// line and a screen-space item. RunFrame draws one whole frame with them. The camera, viewports
// and screen objects are kept as fields so that RunFrame only reuses objects and creates none
// itself.
class SceneAllocation : public SceneFixture {
protected:
    // Groups under transformation groups, each holding a quad, a mesh item, a particle
    // item, a line and a HUD item; one group shows its bounding volume.
    void BuildScene()
    {
        const auto texture = SolidTexture("white.png", {255, 255, 255, 255});
        mesh_ = new Engine::Mesh();
        // Three vertices, giving the mesh that every group's mesh and particle items share.
        for (const Math::Vector3D& corner : {Math::Vector3D(0, 0, 0), {1, 0, 0}, {0, 1, 0}}) {
            mesh_->AddVertex(corner);
        }
        mesh_->AddSubMesh({0, 2, -1, false});
        // Four columns placed at x = -300, -100, 100 and 300 (-300 + 200 * column), with each
        // column's quad at z = column.
        for (int column = 0; column < 4; ++column) {
            SmartPointer<Engine::TransformationGroup> place(new Engine::TransformationGroup());
            place->SetTransform(Matrix4x4::Translation(-300.0f + 200.0f * column, 0, 0));
            SmartPointer<Engine::Group> group(new Engine::Group());
            place->AddChild(group);
            scene_->AddChild(place);
            AddLeaves(*group, texture, static_cast<float>(column));
        }
        // BuildScene runs before any camera is added, so child 0 is column 0's transformation
        // group; its bounding volume adds one more draw path to each frame.
        scene_->GetChild(0)->ShowBoundingVolume(true, false);
    }

    void AddLeaves(Engine::Group& group, const SmartPointer<Renderer::ITexture>& texture, float z)
    {
        // A 50-unit red quad at half alpha, at depth z.
        group.AddChild(SmartPointer<ItemLeaf>(
            new ItemLeaf(QuadItem(texture, Matrix4x4::Translation(0, 0, z) * Matrix4x4::Scale(50, 50, 1), {1, 0, 0, 0.5f}))));
        Engine::RenderItem meshItem;
        meshItem.mesh = mesh_;
        meshItem.subMesh = 0;
        meshItem.effect = Renderer::CreateColoredEffect();
        meshItem.worldTransform = Matrix4x4::Translation(0, 60, 0) * Matrix4x4::Scale(40, 40, 1);
        group.AddChild(SmartPointer<ItemLeaf>(new ItemLeaf(meshItem)));
        // Copies the mesh item, then drops its effect and sets takeQueueEffect, so the queue
        // supplies the effect and blends with One/One, 60 units below the group's origin.
        Engine::RenderItem particle = meshItem;
        particle.effect = nullptr;
        particle.takeQueueEffect = true;
        particle.texture = texture;
        particle.sourceBlend = Renderer::BlendFactor::One;
        particle.destinationBlend = Renderer::BlendFactor::One;
        particle.worldTransform = Matrix4x4::Translation(0, -60, 0) * Matrix4x4::Scale(40, 40, 1);
        group.AddChild(SmartPointer<ItemLeaf>(new ItemLeaf(particle)));
        Engine::RenderItem line;
        line.primitiveType = 1;
        // Points at the member array line_, which lives as long as the fixture, so every copy that
        // ItemLeaf queues still has valid vertices.
        line.vertexArray = line_;
        line.vertexCount = 2;
        group.AddChild(SmartPointer<ItemLeaf>(new ItemLeaf(line)));
        // Placed 250 units above the centre; at one overlay unit per pixel this lands at window
        // row 300 + 250 = 550, which the test reads back.
        Engine::RenderItem hud = QuadItem(texture, Matrix4x4::Translation(0, 250, 0) * Matrix4x4::Scale(30, 30, 1), {0, 1, 0, 1});
        hud.screenSpace = true;
        group.AddChild(SmartPointer<ItemLeaf>(new ItemLeaf(hud)));
    }

    // One frame as the game draws it: update, window clear, two viewports, the GUI's objects.
    void RunFrame()
    {
        scene_->UpdateScene(0.016f);
        // The window is cleared before the passes, because SceneFixture::DrawFrame does not clear.
        scene_->ClearWindow({0, 0, 0, 1});
        scene_->SetPassCount(static_cast<std::int32_t>(viewports_.size()));
        for (std::size_t pass = 0; pass < viewports_.size(); ++pass) {
            scene_->SetPassIndex(static_cast<std::int32_t>(pass));
            scene_->RenderView(camera_, viewports_[pass]);
        }
        for (const SmartPointer<Engine::ScreenObject>& object : screenObjects_) {
            // Screen objects are queued again on every frame and drawn after the last viewport's
            // pass.
            scene_->GetRenderQueue().AddScreenObject(object);
        }
        scene_->GetRenderQueue().DrawScreenObjects();
    }

    SmartPointer<Engine::Mesh> mesh_;
    // Vertex storage for the line items; the items keep only a pointer to it.
    Math::Vector3D line_[2] = {{-20, -20, 0}, {20, 20, 0}};
    SmartPointer<Engine::Camera> camera_;
    std::vector<SmartPointer<Engine::Viewport>> viewports_;
    std::vector<SmartPointer<Engine::ScreenObject>> screenObjects_;
};

TEST_F(SceneAllocation, ASteadySceneAllocatesNothingPerFrame)
{
    BuildScene();
    camera_ = AddCamera(800);
    // The second camera is only displayed through its frustum and is never rendered from.
    AddCamera(-800)->SetFrustumDisplay(true);
    viewports_ = {MakeViewport(0, 0, kWidth / 2, kHeight), MakeViewport(kWidth / 2, 0, kWidth / 2, kHeight)};
    const Renderer::Image image = TestSupport::MakeImage(16, 16, [](int, int) { return Renderer::PixelRGBA{0, 0, 255, 255}; });
    viewports_[1]->SetBackground(folder_.Write("back.png", TestSupport::EncodePng(image)).c_str());
    // Three text quads that use the background texture, with depths 3, 2 and 1 and 8-unit squares
    // at x = 0, 10 and 20.
    for (int i = 0; i < 3; ++i) {
        SmartPointer<Engine::TextRenderContext> quad(new Engine::TextRenderContext());
        quad->texture = viewports_[1]->GetBackground();
        quad->effect = Renderer::CreateTextureReplaceEffect();
        quad->depth = static_cast<float>(3 - i);
        quad->corners = {{{10.0f * i, 10, 0}, {10.0f * i + 8, 10, 0}, {10.0f * i + 8, 18, 0}, {10.0f * i, 18, 0}}};
        screenObjects_.push_back(quad);
    }
    // Ten warm-up frames let the queue's storage grow to its steady size before anything is
    // counted.
    for (int frame = 0; frame < 10; ++frame) {
        RunFrame();
    }

    // Two counts must both stay at zero over 200 frames: the change in the global count, and the
    // count of the tracked counter created here.
    const std::size_t before = TestSupport::AllocationCount();
    const TestSupport::TrackedAllocationCounter tracked;
    for (int frame = 0; frame < 200; ++frame) {
        RunFrame();
    }
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);
    EXPECT_EQ(tracked.GetCount(), 0u);
    // The frame did draw: the HUD items of the overlay and the background.
    ExpectColor(ReadPixel(400, 550), kGreen);
    // x = 790 lies in the right viewport, whose background is the blue image.
    ExpectColor(ReadPixel(790, 10), kBlue);
}

} // namespace
} // namespace SceneTests
