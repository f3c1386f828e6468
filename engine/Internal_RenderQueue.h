#pragma once

#include "core/Core_SmartPointer.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_ScreenObject.h"
#include "engine/Engine_TextRenderContext.h"
#include "engine/Internal_QuadBatch.h"
#include "engine/Internal_ScreenObjectRuns.h"
#include "renderer/Renderer_Effect.h"

#include <vector>

namespace Renderer {
class IRenderer;
class ParticleEffect;
} // namespace Renderer

namespace Engine {

class Camera;

// The one process-wide queue every drawable fills during the draw traversal of a
// viewport pass. Add files a copy of each item into a bucket; Render sorts and draws
// the buckets through the renderer in a fixed order (background quads, opaque items
// grouped by state, transparent items back to front, and on the last pass of the
// frame the screen-space overlay); Clear empties them for the next pass. The lists keep their storage, so a
// steady scene allocates nothing once it has run a few frames.
//
// The last-pass test reads the current scene graph's pass counters; without a
// current scene graph no pass is the last and Add files nothing. Main thread only.
class RenderQueue {
public:
    // Builds the queue's effects and its unit quad; the new queue becomes the
    // process-wide one.
    RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;
    // The process-wide queue is forgotten when it is this one.
    ~RenderQueue();

    // The process-wide queue, or null when none exists.
    static RenderQueue* Get();

    // The renderer every draw goes to; it must outlive the queue.
    void SetRenderer(Renderer::IRenderer* renderer) { renderer_ = renderer; }
    void SetCamera(const Core::SmartPointer<Camera>& camera);
    const Core::SmartPointer<Camera>& GetCamera() const { return camera_; }

    // Files a copy of the item. Where the filing rules give the item the queue's quad
    // effect and mesh or its particle effect, the caller's item is changed too.
    // Dropped: screen-space items outside the last pass, mesh items whose sub-mesh
    // is not in their mesh, items without mesh that are neither points nor lines or
    // have no vertices to draw, and items drawn with their own effect that have none.
    void Add(RenderItem& item);
    // Sorts and draws the pass's lists. Does nothing without a renderer. The queue's
    // quads at alpha 0 or below, which cannot change a pixel, are passed over.
    void Render();
    // Empties the pass's lists (the overlay only on the last pass); the GUI's screen
    // objects stay.
    void Clear();

    // A quad without a texture is ignored; otherwise a copy, drawn with the queue's
    // screen-quad effect, joins the background quads of the pass.
    void AddScreenQuad(const TextRenderContext& quad);
    // Objects without an effect are ignored.
    void AddScreenObject(const Core::SmartPointer<ScreenObject>& object);
    void ClearScreenObjects() { screenObjects_.clear(); }
    // Draws the GUI's objects over the whole window in ascending depth (objects of
    // equal depth in the order they were added), then empties their list. Each object
    // is prepared (PrepareDraw) once, in that order, before any is drawn. The
    // renderer's viewport, scissor, view and projection are as before; the texture
    // matrix of unit 0 is the identity. Objects that share their set-up and whose
    // order can change without changing a pixel are drawn as one run.
    void DrawScreenObjects();

    // How many items, quads and objects wait in each list (for tests and tools).
    struct Counts {
        std::size_t opaque;
        std::size_t transparent;
        std::size_t overlay;
        std::size_t backgroundQuads;
        std::size_t screenObjects;
    };
    Counts GetCounts() const;

private:
    void BuildQuadMesh();
    static bool IsLastPass();
    void FileMeshItem(RenderItem& item);

    // Whether the item can be drawn as filed: its sub-mesh is in its mesh, an item
    // without mesh has vertices for its count, and an item drawn with its own effect has one.
    bool CanDraw(const RenderItem& item) const;

    void DrawBucket(std::vector<RenderItem>& bucket);
    bool SharesRun(const RenderItem& a, const RenderItem& b) const;
    // Items first to end (exclusive) of the bucket, which share their set-up.
    void DrawRun(std::vector<RenderItem>& bucket, std::size_t first, std::size_t end, const Math::Matrix4x4& view);
    void DrawRunGeometry(const std::vector<RenderItem>& bucket, std::size_t first, std::size_t end);
    // The triangles an item adds to a batch: the queue's quad, or its mesh's sub-mesh
    // when that is a plain textured triangle list; a count of 0 otherwise.
    Mesh::Triangles BatchedTriangles(const RenderItem& item) const;
    void DrawGeometry(const RenderItem& item);
    Renderer::Effect* ChooseDrawingEffect(const RenderItem& item) const;
    void DrawOverlay();

    void DrawBackgroundQuads();
    void PrepareScreenObjects();
    void DrawScreenObjectRun(std::size_t run);
    // The view becomes the identity and the projection the one given around the
    // draws; afterwards the texture matrix of unit 0 is the identity and the view and
    // projection are restored.
    template <class Draws>
    void InScreenSpace(const Math::Matrix4x4& projection, Draws draws);
    template <class Draws>
    void InWholeWindow(Draws draws);

    Renderer::IRenderer* renderer_ = nullptr;
    Core::SmartPointer<Camera> camera_;
    std::vector<RenderItem> opaque_;
    std::vector<RenderItem> overlay_;
    std::vector<RenderItem> transparent_;
    std::vector<Core::SmartPointer<ScreenObject>> screenObjects_;
    std::vector<TextRenderContext> backgroundQuads_;
    Core::SmartPointer<Renderer::Effect> lineEffect_;
    Core::SmartPointer<Renderer::Effect> pointEffect_;
    Core::SmartPointer<Renderer::Effect> quadEffect_;
    Core::SmartPointer<Renderer::Effect> screenQuadEffect_;
    Core::SmartPointer<Renderer::Effect> particleEffect_;
    Core::SmartPointer<Mesh> quadMesh_;
    QuadBatch quadBatch_;
    ScreenObjectRuns screenObjectRuns_;
};

} // namespace Engine
