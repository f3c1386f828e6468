#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Math_Frustum.h"
#include "core/Math_Matrix4x4.h"
#include "core/Math_Vector3D.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_Node.h"
#include "renderer/Renderer_Effect.h"

#include <cstdint>

namespace Renderer {
class IRenderer;
}

namespace Engine {

// The node a viewport looks through: it looks along its own -z axis with +y up, as
// its world transform places it. Around one viewport pass it sets the renderer's
// projection and view and rebuilds its frustum (BeginView), then puts the renderer's
// matrices back (EndView). It keeps Node's class name, size and record: a saved
// camera reads back as an Engine::Node.
class Camera : public Node {
public:
    // Vertical field of view in degrees; near and far plane distances.
    Camera(float fieldOfView, float nearPlane, float farPlane);
    // The Node part, the same effect, the view settings and a copy of the frustum mesh.
    Camera(const Camera& source);

    Core::Object* Clone() const override;

    std::int32_t GetNodeType() const override { return 1; }
    // Callback, controllers, world transform from the parent, then the world box
    // follows it and is handed to the parent.
    void Update(float dt) override;
    // The bounding-volume item while its flag is set, and the frustum item while
    // frustum display is on.
    void Draw() override;
    void DrawTree() override { Draw(); }

    // Takes effect at the next BeginView or SetupProjection.
    void SetFOV(float degrees) { fieldOfView_ = degrees; }
    float GetFOV() const { return fieldOfView_; }
    // The parent's world transform applied to the origin.
    Math::Vector3D GetPosition() const;
    // The frustum of the last BeginView, in world space.
    const Math::Frustum& GetFrustum() const { return frustum_; }
    void SetFrustumDisplay(bool show) { showFrustum_ = show; }
    bool GetFrustumDisplay() const { return showFrustum_; }

    // Fills the frustum as BeginView fills the camera's own, for a viewport of
    // width x height pixels, without touching the renderer.
    void SetupProjection(Math::Frustum& frustum, std::int32_t width, std::int32_t height) const;
    // The frustum SetupProjection fills for the size, kept from the last call: it is
    // built again only when the size, the view settings or the world transform differ
    // (bit for bit) from that call's. Valid until the next call.
    const Math::Frustum& GetViewFrustum(std::int32_t width, std::int32_t height) const;
    // Saves the renderer's projection and view, then sets the perspective for the size
    // and the inverse of the world transform (a transform too close to singular to
    // invert is used as it is).
    void BeginView(Renderer::IRenderer& renderer, std::int32_t width, std::int32_t height);
    void EndView(Renderer::IRenderer& renderer);
    // Frustum-mesh vertex i becomes frustum corner i, with colour (1, 1, 1, 0.5).
    void UpdateFrustumMesh();

private:
    // What SetupProjection reads; compared as bytes (no padding between the fields).
    struct ViewFrustumKey {
        float fieldOfView = 0.0f;
        float nearPlane = 0.0f;
        float farPlane = 0.0f;
        std::int32_t width = 0;
        std::int32_t height = 0;
        Math::Matrix4x4 world;
    };

    Math::Matrix4x4 MakeProjection(std::int32_t width, std::int32_t height) const;

    Core::SmartPointer<Renderer::Effect> effect_;
    float fieldOfView_;
    Math::Matrix4x4 savedProjection_;
    Math::Matrix4x4 savedView_;
    Math::Frustum frustum_;
    Core::SmartPointer<Mesh> frustumMesh_;
    bool showFrustum_ = false;
    float near_;
    float far_;
    // GetViewFrustum's last result and what it was built from.
    mutable Math::Frustum viewFrustum_;
    mutable ViewFrustumKey viewFrustumKey_;
    mutable bool viewFrustumBuilt_ = false;
};

} // namespace Engine
