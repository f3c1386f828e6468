#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Math_Color.h"
#include "core/Math_Frustum.h"
#include "engine/Engine_Group.h"
#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_Effect.h"

#include <cstdint>

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Camera;
class Viewport;

// The root of the scene tree and the place a frame is drawn: it owns the render
// queue, holds the frustum of the viewport pass in progress and counts the passes of
// the frame so that screen-space items are drawn once, after the last one.
//
// One scene graph at a time is current (constructing or copying one, and UpdateScene,
// make it so); drawables cull against its frustum and the queue reads its pass
// counters. Destroying the current graph leaves none current. The renderer is not
// owned and must outlive the graph. Main thread only.
class SceneGraph : public Group {
public:
    explicit SceneGraph(Renderer::IRenderer& renderer);
    // The Group copy (children cloned), the same renderer and counters, a new effect
    // and a queue of its own; the copy becomes current.
    SceneGraph(const SceneGraph& source);
    ~SceneGraph() override;

    // The current scene graph, or null.
    static SceneGraph* GetCurrent();

    Core::Object* Clone() const override;
    // The record of an empty group without parent; a reader gets an empty, detached
    // Engine::Group. Load reads that record back (children it lists are appended)
    // and keeps the root without parent.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::Group"; }
    std::uint32_t GetSize() const override { return sizeof(Group); }

    std::int32_t GetNodeType() const override { return 5; }
    // Callback, controllers, the world box at the root's own transform, children;
    // the root has no parent to follow or grow.
    void Update(float dt) override;
    // The bounding-volume item while its flag is set.
    void Draw() override;

    // Makes this graph current, then updates the tree (dt in seconds).
    void UpdateScene(float dt);
    // The number of viewport passes this frame and the index of the one in progress;
    // the pass with index count - 1 is the last.
    void SetPassCount(std::int32_t count) { passCount_ = count; }
    void SetPassIndex(std::int32_t index) { passIndex_ = index; }
    std::int32_t GetPassCount() const { return passCount_; }
    std::int32_t GetPassIndex() const { return passIndex_; }
    // The frustum of the camera of the pass in progress.
    const Math::Frustum& GetFrustum() const { return frustum_; }

    // Draws the tree through the camera into the viewport: the traversal fills the
    // queue, the viewport is cleared, its background queued, and the queue drawn and
    // emptied. Without a camera or a viewport nothing is drawn.
    void RenderView(const Core::SmartPointer<Camera>& camera, const Core::SmartPointer<Viewport>& viewport);
    // Clears the colour buffer of the whole window to the colour.
    void ClearWindow(const Math::Color& color);
    // Draws the queue with the renderer's current matrices and viewport, then empties it.
    void Render();

    RenderQueue& GetRenderQueue() { return queue_; }

protected:
    Math::Matrix4x4 ComputeWorldTransform() const override { return Node::GetWorldTransform(); }

private:
    Math::Frustum frustum_;
    Renderer::IRenderer& renderer_;
    std::int32_t passCount_ = 0;
    std::int32_t passIndex_ = 0;
    Core::SmartPointer<Renderer::Effect> effect_;
    RenderQueue queue_;
};

} // namespace Engine
