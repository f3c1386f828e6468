/*
 * Builds the scene, camera, viewport and probe that each test draws with, and drops them again
 * after the test. RenderFrame puts the probe back at the end of the tree before it updates and
 * draws, so the probe's count covers every node ahead of it.
 */
#include "tests/engine/DrawableFixture.h"

#include "core/Math_Matrix4x4.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace EngineTests {

void QueueProbe::Draw()
{
    const Engine::RenderQueue::Counts counts = Engine::RenderQueue::Get()->GetCounts();
    queued_ = counts.opaque + counts.transparent + counts.overlay;
}

void DrawableFixture::SetUp()
{
    ApplicationFixture::SetUp();
    // A skipped fixture leaves all four pointers null, so a test must not reach the scene in that
    // case.
    if (IsSkipped()) {
        return;
    }
    scene_ = new (__FILE__, __LINE__) Engine::SceneGraph(GetRenderer());
    scene_->SetPassCount(1);
    scene_->SetPassIndex(0);
    // The distance at which a 45-degree view spans the window's height in pixels.
    const float distance = static_cast<float>(kHeight) / (2.0f * std::tan(std::numbers::pi_v<float> / 8.0f));
    const Core::SmartPointer<Engine::TransformationGroup> eye = AddGroup(0.0f, 0.0f);
    // For the 600-pixel height, tan(pi/8) is about 0.4142, which puts the eye about 724.3 units
    // from the z = 0 plane.
    eye->SetTransform(Math::Matrix4x4::Translation(0.0f, 0.0f, distance));
    camera_ = new (__FILE__, __LINE__) Engine::Camera(45.0f, 1.0f, 10000.0f);
    eye->AddChild(camera_);
    viewport_ = new (__FILE__, __LINE__) Engine::Viewport(0, 0, kWidth, kHeight);
    viewport_->SetClearColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    probe_ = new (__FILE__, __LINE__) QueueProbe();
}

void DrawableFixture::TearDown()
{
    probe_ = nullptr;
    viewport_ = nullptr;
    camera_ = nullptr;
    scene_ = nullptr;
}

Core::SmartPointer<Engine::TransformationGroup> DrawableFixture::AddGroup(float x, float y)
{
    Core::SmartPointer<Engine::TransformationGroup> group(new (__FILE__, __LINE__) Engine::TransformationGroup());
    MoveGroup(*group, x, y);
    scene_->AddChild(group);
    return group;
}

void DrawableFixture::MoveGroup(Engine::TransformationGroup& group, float x, float y)
{
    group.SetTransform(Math::Matrix4x4::Translation(x, y, 0.0f));
}

void DrawableFixture::RenderFrame(float dt)
{
    scene_->RemoveChild(probe_);
    // Removing and then adding the probe makes it the last child again, after any groups the test
    // added since the last frame.
    scene_->AddChild(probe_);
    scene_->UpdateScene(dt);
    scene_->RenderView(camera_, viewport_);
    // glFinish waits for the frame to complete, so the pixel reads that follow see it.
    glFinish();
}

} // namespace EngineTests
