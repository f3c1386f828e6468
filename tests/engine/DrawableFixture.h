#pragma once

#include "engine/Engine_Camera.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Engine_Viewport.h"
#include "engine/Internal_RenderQueue.h"
#include "tests/engine/ApplicationFixture.h"

#include <cstddef>

namespace EngineTests {

// A leaf that notes how many items the render queue holds when the traversal reaches
// it; placed last in the tree, it sees what the nodes before it queued in the pass.
class QueueProbe : public Engine::Node {
public:
    void Draw() override;
    void DrawTree() override { Draw(); }
    // Opaque, transparent and overlay items queued so far in the last pass.
    std::size_t GetQueuedItems() const { return queued_; }

private:
    std::size_t queued_ = 0;
};

// A scene graph on the suite's 800 x 600 application, one viewport over the whole
// window cleared to black and one camera on the z axis placed so that, at z = 0, one
// world unit is one pixel with the origin at the window's centre (as in the HUD
// overlay). One pass per frame, so HUD items are drawn at its end.
class DrawableFixture : public ApplicationFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Updates the scene by dt and draws one frame; the probe is moved to the end of
    // the tree first.
    void RenderFrame(float dt = 0.0f);
    Engine::SceneGraph& GetScene() { return *scene_; }
    // A transformation group translated by (x, y, 0), added to the scene.
    Core::SmartPointer<Engine::TransformationGroup> AddGroup(float x, float y);
    static void MoveGroup(Engine::TransformationGroup& group, float x, float y);
    std::size_t GetQueuedItems() const { return probe_->GetQueuedItems(); }

private:
    Core::SmartPointer<Engine::SceneGraph> scene_;
    Core::SmartPointer<Engine::Camera> camera_;
    Core::SmartPointer<Engine::Viewport> viewport_;
    Core::SmartPointer<QueueProbe> probe_;
};

} // namespace EngineTests
