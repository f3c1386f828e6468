#include "engine/Internal_RenderQueue.h"

#include "engine/Engine_Camera.h"
#include "engine/Engine_SceneGraph.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_ParticleEffect.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_ViewportRect.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace Engine {

namespace {

RenderQueue* processQueue = nullptr;

constexpr std::int32_t kPoints = 0;
constexpr std::int32_t kLines = 1;
constexpr std::int32_t kTriangles = 4;

// Items that put their texture into slot 1 of their effect before drawing.
bool PutsTextureInEffect(const RenderItem& item)
{
    return (item.useQueueDefaults || item.takeQueueEffect) && item.effect;
}

// The queue's quad effect modulates the texture by the item's colour and its alpha
// test passes only a non-zero alpha; GL clamps the colour to [0, 1] first. A quad at
// alpha 0 or below therefore loses every fragment: drawing it changes no pixel and
// no depth or stencil value (a fully faded overlay, a transition layer at rest).
bool LeavesNoMark(const RenderItem& item)
{
    return item.useQueueDefaults && item.color.a <= 0.0f;
}

// The first item from `first` on that can leave a mark, or the bucket's size.
std::size_t NextMarking(const std::vector<RenderItem>& bucket, std::size_t first)
{
    while (first < bucket.size() && LeavesNoMark(bucket[first])) {
        ++first;
    }
    return first;
}

bool IsPointOrLineKind(std::int32_t kind)
{
    return kind == kPoints || kind == kLines;
}

bool SubMeshInMesh(const RenderItem& item)
{
    return item.subMesh >= 0 && item.subMesh < item.mesh->GetSubMeshCount();
}

// The sub-mesh's flag; the caller has checked the index.
bool IsIndexedSubMesh(const RenderItem& item)
{
    return item.mesh->GetSubMeshes()[static_cast<std::size_t>(item.subMesh)].indexed;
}

// Technique 0 of the effect and pass 0 of that technique, or null where missing.
struct FirstPass {
    Core::SmartPointer<Renderer::Technique> technique;
    Core::SmartPointer<Renderer::Pass> pass;
};

FirstPass FirstPassOf(const Renderer::Effect* effect)
{
    FirstPass first;
    if (effect != nullptr && effect->GetTechniqueCount() > 0) {
        first.technique = effect->GetTechnique(0);
        if (first.technique && first.technique->GetPassCount() > 0) {
            first.pass = first.technique->GetPass(0);
        }
    }
    return first;
}

Math::Matrix4x4 PixelOrthographic(const Renderer::ViewportRect& rect)
{
    return Math::Matrix4x4::Orthographic(static_cast<float>(rect.x), static_cast<float>(rect.x + rect.width),
                                         static_cast<float>(rect.y), static_cast<float>(rect.y + rect.height));
}

Renderer::ScissorState WholeWindowScissor(std::int32_t width, std::int32_t height)
{
    Renderer::ScissorState scissor;
    scissor.x = 0;
    scissor.y = 0;
    scissor.width = width;
    scissor.height = height;
    scissor.scissorOn = false;
    return scissor;
}

// Ascending by depth key; equal keys may come out in any order.
void SortByDepth(std::vector<RenderItem>& bucket)
{
    for (RenderItem& item : bucket) {
        item.depthKey = Math::TransformPoint(item.worldTransform, {}).z;
    }
    std::sort(bucket.begin(), bucket.end(),
              [](const RenderItem& a, const RenderItem& b) { return a.depthKey < b.depthKey; });
}

// Groups items sharing an effect, then a mesh, then a sub-mesh (compared unsigned, so
// -1 comes last); items without effect or mesh first.
void SortByState(std::vector<RenderItem>& bucket)
{
    std::sort(bucket.begin(), bucket.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.effect.Get() != b.effect.Get()) {
            return std::less<const void*>()(a.effect.Get(), b.effect.Get());
        }
        if (a.mesh.Get() != b.mesh.Get()) {
            return std::less<const void*>()(a.mesh.Get(), b.mesh.Get());
        }
        return static_cast<std::uint32_t>(a.subMesh) < static_cast<std::uint32_t>(b.subMesh);
    });
}

// Stable without the scratch buffer std::stable_sort allocates: each object moves
// back past the ones of greater depth only. The GUI relies on objects of equal depth
// keeping the order it queued them in.
void SortStableByDepth(std::vector<Core::SmartPointer<ScreenObject>>& objects)
{
    const auto byDepth = [](const Core::SmartPointer<ScreenObject>& a, const Core::SmartPointer<ScreenObject>& b) {
        return a->GetDepth() < b->GetDepth();
    };
    for (auto next = objects.begin(); next != objects.end(); ++next) {
        std::rotate(std::upper_bound(objects.begin(), next, *next, byDepth), next, next + 1);
    }
}

void ClearQuadArrays(Renderer::IRenderer& renderer)
{
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetNormalArray(nullptr);
}

// The geometry part of a screen quad's draw: world and texture matrix, its arrays,
// the index range and the arrays set back to none.
void DrawQuadGeometry(Renderer::IRenderer& renderer, const ScreenObject& quad, std::int32_t kind)
{
    renderer.SetWorldMatrix(quad.GetTransform());
    renderer.SetTextureMatrix(0, quad.GetTextureMatrix());
    ClearQuadArrays(renderer);
    renderer.SetVertexArray(reinterpret_cast<const float*>(quad.GetVertices()));
    renderer.SetIndexArray16(quad.GetIndices());
    renderer.SetTexCoordArray(0, reinterpret_cast<const float*>(quad.GetTexCoords()));
    renderer.SetCurrentColor(quad.GetColor());
    renderer.SetPrimitiveType(kind);
    const std::int32_t indexCount = quad.GetIndexCount();
    if (indexCount > 0 && quad.GetVertices() != nullptr && quad.GetIndices() != nullptr) {
        renderer.DrawRange(0, indexCount - 1);
    }
    ClearQuadArrays(renderer);
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray16(nullptr);
    renderer.SetTexCoordArray(0, nullptr);
}

} // namespace

RenderQueue::RenderQueue()
    : lineEffect_(Renderer::CreateColoredEffect()),
      pointEffect_(Renderer::CreateSecondColoredEffect()),
      quadEffect_(Renderer::CreateColoredTexturedEffect()),
      screenQuadEffect_(Renderer::CreateTextureReplaceEffect()),
      particleEffect_(Renderer::CreateColoredTexturedParticleEffect())
{
    BuildQuadMesh();
    processQueue = this;
}

RenderQueue::~RenderQueue()
{
    if (processQueue == this) {
        processQueue = nullptr;
    }
}

RenderQueue* RenderQueue::Get()
{
    return processQueue;
}

// The unit square around the origin in the plane z = 0, two triangles.
void RenderQueue::BuildQuadMesh()
{
    quadMesh_ = QEL_NEW Mesh();
    const Math::Vector3D corners[6] = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f},
                                       {0.5f, 0.5f, 0.0f},   {-0.5f, 0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}};
    const Math::Vector2D texCoords[6] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    for (std::int32_t i = 0; i < 6; ++i) {
        quadMesh_->AddVertex(corners[i]);
        quadMesh_->AddTexCoord(texCoords[i]);
        quadMesh_->AddIndex(i);
    }
    quadMesh_->AddSubMesh({0, 5, -1, true});
}

void RenderQueue::SetCamera(const Core::SmartPointer<Camera>& camera)
{
    camera_ = camera;
}

bool RenderQueue::IsLastPass()
{
    const SceneGraph* graph = SceneGraph::GetCurrent();
    return graph != nullptr && graph->GetPassIndex() == graph->GetPassCount() - 1;
}

bool RenderQueue::CanDraw(const RenderItem& item) const
{
    if (item.mesh ? !SubMeshInMesh(item) : item.vertexArray == nullptr && item.vertexCount > 0) {
        return false;
    }
    return IsPointOrLineKind(item.primitiveType) || static_cast<bool>(item.effect);
}

void RenderQueue::Add(RenderItem& item)
{
    if (SceneGraph::GetCurrent() == nullptr) {
        return;
    }
    if (item.useQueueDefaults) {
        item.effect = quadEffect_;
        item.mesh = quadMesh_;
        // The quad mesh has one sub-mesh; the item draws it whatever index it came with.
        item.subMesh = 0;
        if (!item.screenSpace) {
            transparent_.push_back(item);
        } else if (IsLastPass()) {
            overlay_.push_back(item);
        }
        return;
    }
    if (item.screenSpace) {
        if (!IsLastPass()) {
            return;
        }
        if (item.takeQueueEffect) {
            item.effect = particleEffect_;
        }
        if (CanDraw(item)) {
            overlay_.push_back(item);
        }
        return;
    }
    if (item.mesh) {
        FileMeshItem(item);
    } else if (IsPointOrLineKind(item.primitiveType) && CanDraw(item)) {
        transparent_.push_back(item);
    }
}

void RenderQueue::FileMeshItem(RenderItem& item)
{
    const bool transparentEffect = item.effect && item.effect->IsTransparent();
    if (item.takeQueueEffect) {
        item.effect = particleEffect_;
    }
    if (!CanDraw(item)) {
        return;
    }
    if (!IsIndexedSubMesh(item) && !transparentEffect) {
        opaque_.push_back(item);
    } else {
        transparent_.push_back(item);
    }
}

void RenderQueue::Render()
{
    if (renderer_ == nullptr) {
        return;
    }
    DrawBackgroundQuads();
    SortByState(opaque_);
    DrawBucket(opaque_);
    SortByDepth(transparent_);
    DrawBucket(transparent_);
    if (IsLastPass()) {
        DrawOverlay();
    }
}

void RenderQueue::Clear()
{
    opaque_.clear();
    transparent_.clear();
    if (IsLastPass()) {
        overlay_.clear();
    }
    backgroundQuads_.clear();
}

RenderQueue::Counts RenderQueue::GetCounts() const
{
    return {opaque_.size(), transparent_.size(), overlay_.size(), backgroundQuads_.size(), screenObjects_.size()};
}

// Consecutive items that share their set-up are drawn as one run: the view, texture
// and states are set once for the run and put back after it. Items that cannot leave
// a mark are passed over.
void RenderQueue::DrawBucket(std::vector<RenderItem>& bucket)
{
    const Math::Matrix4x4 view = renderer_->GetViewMatrix();
    std::size_t first = NextMarking(bucket, 0);
    while (first < bucket.size()) {
        std::size_t end = first + 1;
        while (end < bucket.size() && (LeavesNoMark(bucket[end]) || SharesRun(bucket[first], bucket[end]))) {
            ++end;
        }
        DrawRun(bucket, first, end, view);
        first = NextMarking(bucket, end);
    }
}

// True when b draws with exactly the set-up of a: the same drawing effect and texture,
// the same blend factors for particle items, the same view and primitive kind.
bool RenderQueue::SharesRun(const RenderItem& a, const RenderItem& b) const
{
    const Renderer::Effect* effect = ChooseDrawingEffect(a);
    if (effect != ChooseDrawingEffect(b) || a.eyeSpace != b.eyeSpace || a.primitiveType != b.primitiveType ||
        PutsTextureInEffect(a) != PutsTextureInEffect(b) || a.takeQueueEffect != b.takeQueueEffect) {
        return false;
    }
    if (PutsTextureInEffect(a) && (effect != a.effect.Get() || !(a.texture == b.texture))) {
        return false;
    }
    return !a.takeQueueEffect || (a.sourceBlend == b.sourceBlend && a.destinationBlend == b.destinationBlend);
}

Renderer::Effect* RenderQueue::ChooseDrawingEffect(const RenderItem& item) const
{
    switch (item.primitiveType) {
    case kLines:
        return lineEffect_.Get();
    case kPoints:
        return pointEffect_.Get();
    default:
        return item.effect.Get();
    }
}

void RenderQueue::DrawRun(std::vector<RenderItem>& bucket, std::size_t first, std::size_t end,
                          const Math::Matrix4x4& view)
{
    RenderItem& head = bucket[first];
    if (head.eyeSpace) {
        renderer_->SetViewMatrix(Math::Matrix4x4());
    }
    if (PutsTextureInEffect(head)) {
        head.effect->SetTexture(1, head.texture);
    }
    Renderer::Effect* effect = ChooseDrawingEffect(head);
    const FirstPass firstPass = FirstPassOf(effect);
    renderer_->SetPrimitiveType(head.primitiveType);
    renderer_->SetTexture(0, effect != nullptr ? effect->GetTexture(1) : nullptr);
    if (head.takeQueueEffect) {
        if (auto* particle = dynamic_cast<Renderer::ParticleEffect*>(effect)) {
            particle->SetSourceFactor(head.sourceBlend);
            particle->SetDestinationFactor(head.destinationBlend);
            particle->UpdateStates();
        }
    }
    if (firstPass.technique) {
        firstPass.technique->RetrieveRestoreStates();
    }
    if (firstPass.pass) {
        firstPass.pass->Apply();
    }
    DrawRunGeometry(bucket, first, end);
    if (firstPass.technique) {
        firstPass.technique->ApplyRestoreStates();
    }
    renderer_->SetTexture(0, nullptr);
    if (head.eyeSpace) {
        renderer_->SetViewMatrix(view);
    }
}

// A run of the queue's quads and plain textured triangle lists (the glyphs of texts) is
// one draw from one vertex array; other items draw one by one.
void RenderQueue::DrawRunGeometry(const std::vector<RenderItem>& bucket, std::size_t first, std::size_t end)
{
    const auto begin = bucket.begin() + static_cast<std::ptrdiff_t>(first);
    const auto stop = bucket.begin() + static_cast<std::ptrdiff_t>(end);
    const bool batched = std::count_if(begin, stop, std::not_fn(LeavesNoMark)) >= 2 &&
                         std::all_of(begin, stop, [this](const RenderItem& item) {
                             return BatchedTriangles(item).count > 0;
                         });
    if (!batched) {
        std::for_each(begin, stop, [this](const RenderItem& item) {
            if (!LeavesNoMark(item)) {
                DrawGeometry(item);
            }
        });
        return;
    }
    for (auto item = begin; item != stop; ++item) {
        if (LeavesNoMark(*item)) {
            continue;
        }
        const Mesh::Triangles triangles = BatchedTriangles(*item);
        quadBatch_.Add(triangles.positions, triangles.texCoords, triangles.count, item->worldTransform,
                       item->textureTransform, item->color);
    }
    quadBatch_.Draw(*renderer_);
}

Mesh::Triangles RenderQueue::BatchedTriangles(const RenderItem& item) const
{
    if (item.mesh == quadMesh_) {
        const auto count = static_cast<std::int32_t>(quadMesh_->GetVertices().size());
        return {quadMesh_->GetVertices().data(), quadMesh_->GetTexCoords().data(), count};
    }
    return item.mesh ? item.mesh->GetPlainTriangles(item.subMesh) : Mesh::Triangles{};
}

void RenderQueue::DrawGeometry(const RenderItem& item)
{
    if (!item.mesh) {
        renderer_->SetWorldMatrix(item.worldTransform);
        renderer_->SetVertexArray(reinterpret_cast<const float*>(item.vertexArray));
        renderer_->SetCurrentColor(item.color);
        renderer_->Draw(item.vertexCount);
        renderer_->SetVertexArray(nullptr);
        renderer_->SetColorArray(nullptr);
        return;
    }
    const Mesh& mesh = *item.mesh;
    const bool buffered = static_cast<bool>(mesh.GetVertexBuffer());
    if (buffered) {
        mesh.BindBuffers(*renderer_);
    } else {
        mesh.BindArrays(*renderer_);
    }
    renderer_->SetCurrentColor(item.color);
    renderer_->SetWorldMatrix(item.worldTransform);
    renderer_->SetTextureMatrix(0, item.textureTransform);
    if (buffered) {
        mesh.DrawSubMeshIndexed(*renderer_, item.subMesh);
        Mesh::UnbindBuffers(*renderer_);
    } else {
        mesh.DrawSubMesh(*renderer_, item.subMesh);
        Mesh::UnbindArrays(*renderer_);
    }
}

// The scissor test off and the viewport over the whole window around the draws, which
// receive the window's width and height.
template <class Draws>
void RenderQueue::InWholeWindow(Draws draws)
{
    const Renderer::DisplaySettings display = renderer_->GetDisplaySettings();
    Renderer::ScissorState scissor;
    renderer_->GetScissor(scissor);
    renderer_->SetScissor(WholeWindowScissor(display.width, display.height));
    const Renderer::ViewportRect viewport = renderer_->GetViewport();
    renderer_->SetViewport({0, 0, display.width, display.height, 0.0f, 1.0f});
    draws(display.width, display.height);
    renderer_->SetViewport(viewport);
    renderer_->SetScissor(scissor);
}

// Screen-space items with one world unit per pixel, the origin at the window's
// centre and y up.
void RenderQueue::DrawOverlay()
{
    InWholeWindow([this](std::int32_t width, std::int32_t height) {
        SortByDepth(overlay_);
        const Math::Matrix4x4 view = renderer_->GetViewMatrix();
        const Math::Matrix4x4 projection = renderer_->GetProjectionMatrix();
        const float windowHeight = static_cast<float>(height);
        renderer_->SetProjectionMatrix(
            Math::Matrix4x4::Perspective(45.0f, static_cast<float>(width) / windowHeight, 1.0f, 10000.0f));
        // At this distance the 45-degree view spans exactly the window's height at z = 0.
        const float distance = windowHeight / (2.0f * std::tan(22.5f * std::numbers::pi_v<float> / 180.0f));
        renderer_->SetViewMatrix(Math::Matrix4x4::Translation(0.0f, 0.0f, -distance));
        DrawBucket(overlay_);
        renderer_->SetViewMatrix(view);
        renderer_->SetProjectionMatrix(projection);
    });
}

void RenderQueue::AddScreenQuad(const TextRenderContext& quad)
{
    if (!quad.texture) {
        return;
    }
    backgroundQuads_.push_back(quad);
    backgroundQuads_.back().effect = screenQuadEffect_;
}

void RenderQueue::AddScreenObject(const Core::SmartPointer<ScreenObject>& object)
{
    if (object && object->HasEffect()) {
        screenObjects_.push_back(object);
    }
}

template <class Draws>
void RenderQueue::InScreenSpace(const Math::Matrix4x4& projection, Draws draws)
{
    const Math::Matrix4x4 view = renderer_->GetViewMatrix();
    const Math::Matrix4x4 savedProjection = renderer_->GetProjectionMatrix();
    renderer_->SetViewMatrix(Math::Matrix4x4());
    renderer_->SetProjectionMatrix(projection);
    draws();
    renderer_->SetTextureMatrix(0, Math::Matrix4x4());
    renderer_->SetProjectionMatrix(savedProjection);
    renderer_->SetViewMatrix(view);
}

// Background quads in their order, over the current viewport. Neighbours that share
// the texture, technique or pass set it up and clean it up once.
void RenderQueue::DrawBackgroundQuads()
{
    InScreenSpace(PixelOrthographic(renderer_->GetViewport()), [this] {
        const std::size_t count = backgroundQuads_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const TextRenderContext& quad = backgroundQuads_[i];
            const TextRenderContext* previous = i > 0 ? &backgroundQuads_[i - 1] : nullptr;
            const TextRenderContext* next = i + 1 < count ? &backgroundQuads_[i + 1] : nullptr;
            const FirstPass first = FirstPassOf(quad.effect.Get());
            const FirstPass before = FirstPassOf(previous != nullptr ? previous->effect.Get() : nullptr);
            const FirstPass after = FirstPassOf(next != nullptr ? next->effect.Get() : nullptr);
            if (quad.texture && (previous == nullptr || !(previous->texture == quad.texture))) {
                renderer_->SetTexture(0, quad.texture);
            }
            if (first.technique && (previous == nullptr || !(before.technique == first.technique))) {
                first.technique->RetrieveRestoreStates();
            }
            if (first.pass && (previous == nullptr || !(before.pass == first.pass))) {
                first.pass->Apply();
            }
            DrawQuadGeometry(*renderer_, quad, kTriangles);
            if (first.technique && (next == nullptr || !(after.technique == first.technique))) {
                first.technique->ApplyRestoreStates();
            }
            if (quad.texture && (next == nullptr || !(next->texture == quad.texture))) {
                renderer_->SetTexture(0, nullptr);
            }
        }
    });
}

// Objects that share their set-up are drawn in runs (ScreenObjectRuns), each run with
// its texture bound and its states set once and its triangles in one draw: putting the
// states back after every object made the driver revalidate its pipeline per object.
// Every object is prepared, in drawing order, before the runs are formed, since
// preparing may move an object or change its look, and so what it overlaps.
void RenderQueue::DrawScreenObjects()
{
    if (renderer_ != nullptr) {
        SortStableByDepth(screenObjects_);
        InWholeWindow([this](std::int32_t width, std::int32_t height) {
            InScreenSpace(PixelOrthographic({0, 0, width, height, 0.0f, 1.0f}), [this, width, height] {
                PrepareScreenObjects();
                screenObjectRuns_.Build(screenObjects_, width, height);
                for (std::size_t run = 0; run < screenObjectRuns_.GetRunCount(); ++run) {
                    DrawScreenObjectRun(run);
                }
            });
        });
    }
    screenObjects_.clear();
}

// By index over the objects there were: an object that queues another while it is
// prepared must not move the list under the loop.
void RenderQueue::PrepareScreenObjects()
{
    const std::size_t count = screenObjects_.size();
    for (std::size_t index = 0; index < count; ++index) {
        screenObjects_[index]->PrepareDraw();
    }
}

// The run's objects share effect, texture and variant: the first one's set-up is
// theirs, with its variant put back into the effect.
void RenderQueue::DrawScreenObjectRun(std::size_t run)
{
    ScreenObject& head = *screenObjects_[screenObjectRuns_.GetFirst(run)];
    head.ApplyDrawVariant();
    const Core::SmartPointer<Renderer::ITexture> texture = head.GetTexture();
    const FirstPass first = FirstPassOf(head.GetEffect().Get());
    if (texture) {
        renderer_->SetTexture(0, texture);
    }
    if (first.technique) {
        first.technique->RetrieveRestoreStates();
    }
    if (first.pass) {
        first.pass->Apply();
    }
    const bool batched = screenObjectRuns_.GetSize(run) > 1 && head.GetPrimitiveType() == kTriangles;
    for (std::size_t index = screenObjectRuns_.GetFirst(run); index != ScreenObjectRuns::kEnd;
         index = screenObjectRuns_.Next(index)) {
        const ScreenObject& object = *screenObjects_[index];
        if (!batched) {
            DrawQuadGeometry(*renderer_, object, object.GetPrimitiveType());
        } else if (object.GetVertices() != nullptr && object.GetIndices() != nullptr) {
            quadBatch_.AddIndexed(object.GetVertices(), object.GetTexCoords(), object.GetIndices(),
                                  object.GetIndexCount(), object.GetTransform(), object.GetTextureMatrix(),
                                  object.GetColor());
        }
    }
    if (batched) {
        ClearQuadArrays(*renderer_);
        quadBatch_.Draw(*renderer_);
    }
    if (first.technique) {
        first.technique->ApplyRestoreStates();
    }
    if (texture) {
        renderer_->SetTexture(0, nullptr);
    }
}

} // namespace Engine
