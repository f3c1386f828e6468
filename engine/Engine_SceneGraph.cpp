/*
 * Implements the scene root. Construction and copying register the graph as current through a
 * file-local pointer, and the destructor clears that pointer only while it still names this graph.
 * RenderView runs one viewport pass in a fixed order: the camera's frustum is stored, the
 * traversal culls against it and fills the queue, the viewport is cleared and its background
 * queued, and Render draws and then empties the queue.
 */
#include "engine/Engine_SceneGraph.h"

#include "core/Core_File.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_Viewport.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "renderer/Renderer_IRenderer.h"

namespace Engine {

namespace {

// The graph that drawables and the queue consult. The constructors and UpdateScene set it;
// RenderView does not.
SceneGraph* currentGraph = nullptr;

} // namespace

SceneGraph::SceneGraph(Renderer::IRenderer& renderer)
    : renderer_(renderer), effect_(Renderer::CreateBlendedEffect())
{
    queue_.SetRenderer(&renderer_);
    currentGraph = this;
}

SceneGraph::SceneGraph(const SceneGraph& source)
    : Group(source),
      renderer_(source.renderer_),
      passCount_(source.passCount_),
      passIndex_(source.passIndex_),
      effect_(Renderer::CreateBlendedEffect())
{
    queue_.SetRenderer(&renderer_);
    Traverse(nullptr);
    currentGraph = this;
}

SceneGraph::~SceneGraph()
{
    // Another graph may have become current since this one was; only this graph's own registration
    // is dropped.
    if (currentGraph == this) {
        currentGraph = nullptr;
    }
}

SceneGraph* SceneGraph::GetCurrent()
{
    return currentGraph;
}

Core::Object* SceneGraph::Clone() const
{
    return QEL_NEW SceneGraph(*this);
}

void SceneGraph::Save(Core::File& file)
{
    Node::Save(file);
    // A child count of 0 follows the node record, so no children are written even when the graph
    // has some.
    file << static_cast<std::int32_t>(0);
}

void SceneGraph::Load(Core::File& file)
{
    Group::Load(file);
    // The record read may name a parent; the root is kept detached.
    SetParent(nullptr);
}

void SceneGraph::Update(float dt)
{
    UpdateGroup(dt, false);
}

void SceneGraph::Draw()
{
    SubmitBoundingVolume(effect_);
}

void SceneGraph::UpdateScene(float dt)
{
    currentGraph = this;
    Update(dt);
}

void SceneGraph::RenderView(const Core::SmartPointer<Camera>& camera, const Core::SmartPointer<Viewport>& viewport)
{
    if (!camera || !viewport) {
        return;
    }
    // The camera goes to the queue returned by RenderQueue::Get only when that queue exists.
    if (RenderQueue* queue = RenderQueue::Get()) {
        queue->SetCamera(camera);
    }
    viewport->Begin(renderer_);
    camera->BeginView(renderer_, viewport->width, viewport->height);
    // Stored before the traversal, because drawables cull against the current graph's frustum
    // while they submit.
    frustum_ = camera->GetFrustum();
    Submit(frustum_);
    // Nothing has reached the screen yet: the traversal only queued items.
    viewport->ClearAll(renderer_);
    viewport->DrawBackground();
    // Draws the traversal's items and the background, then empties the queue so the next pass
    // starts empty.
    Render();
    camera->EndView(renderer_);
    viewport->End(renderer_);
}

void SceneGraph::ClearWindow(const Math::Color& color)
{
    // A temporary viewport the size of the whole display, so the clear covers the window whatever
    // viewport was set before.
    const Renderer::DisplaySettings display = renderer_.GetDisplaySettings();
    Viewport window(0, 0, display.width, display.height);
    window.SetClearColor(color);
    window.Begin(renderer_);
    window.Clear(renderer_);
    window.End(renderer_);
}

void SceneGraph::Render()
{
    queue_.Render();
    queue_.Clear();
}

} // namespace Engine
