/*
 * A camera node: MakeProjection builds a perspective matrix from the field of view, the near and
 * far planes and the viewport's aspect, and SetupProjection turns it into a world-space frustum.
 * BeginView stores the renderer's matrices, then installs the projection and the inverse world
 * transform; EndView puts the stored pair back, so the two calls go in pairs. GetViewFrustum keeps
 * its own frustum, rebuilt only when its inputs change. The frustum mesh copies the corners of the
 * frustum from the last BeginView and is refreshed on each Draw while frustum display is on.
 */
#include "engine/Engine_Camera.h"

#include "renderer/Renderer_IRenderer.h"

#include <cstring>

namespace Engine {

namespace {

constexpr int kFrustumCornerCount = 8;

Math::BoundingBox UnitCube()
{
    return Math::BoundingBox::FromMinMax({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f});
}

} // namespace

Camera::Camera(float fieldOfView, float nearPlane, float farPlane)
    : effect_(Renderer::CreateBlendedEffect()),
      fieldOfView_(fieldOfView),
      frustumMesh_(BoundingVolume::MakeCubeMesh({0.0f, 0.0f, 0.0f, 1.0f})),
      near_(nearPlane),
      far_(farPlane)
{
    // No BeginView has run yet, so the mesh takes the corners of the default-constructed frustum_.
    UpdateFrustumMesh();
    GetBoundingVolume().SetLocalBox(UnitCube());
    // Until the first Update the camera stands for a cube ten times its size.
    GetBoundingVolume().Transform(Math::Matrix4x4::Scale(10.0f, 10.0f, 10.0f));
}

Camera::Camera(const Camera& source)
    : Node(source),
      effect_(source.effect_),
      fieldOfView_(source.fieldOfView_),
      savedProjection_(source.savedProjection_),
      savedView_(source.savedView_),
      frustum_(source.frustum_),
      frustumMesh_(static_cast<Mesh*>(source.frustumMesh_->Clone())),
      showFrustum_(source.showFrustum_),
      near_(source.near_),
      far_(source.far_)
{
}

Core::Object* Camera::Clone() const
{
    return QEL_NEW Camera(*this);
}

void Camera::Update(float dt)
{
    RunUpdateHooks(dt);
    SetWorldTransform(ComputeWorldTransform());
    // The box follows the world transform set just before it, so the order of these two steps
    // matters.
    GetBoundingVolume().Transform(GetWorldTransform());
    ContributeToParent();
}

void Camera::Draw()
{
    SubmitBoundingVolume(effect_);
    if (showFrustum_) {
        UpdateFrustumMesh();
        QueueMeshItem(effect_, frustumMesh_);
    }
}

Math::Vector3D Camera::GetPosition() const
{
    return Math::TransformPoint(GetParentWorldTransform(), {});
}

Math::Matrix4x4 Camera::MakeProjection(std::int32_t width, std::int32_t height) const
{
    // For an 800 x 600 viewport the aspect is 1.333; a height of 0 divides by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return Math::Matrix4x4::Perspective(fieldOfView_, aspect, near_, far_);
}

void Camera::SetupProjection(Math::Frustum& frustum, std::int32_t width, std::int32_t height) const
{
    frustum.SetProjection(MakeProjection(width, height));
    // The frustum is built in camera space from the projection, then carried into world space.
    frustum.Transform(GetWorldTransform());
}

const Math::Frustum& Camera::GetViewFrustum(std::int32_t width, std::int32_t height) const
{
    // Five 4-byte fields and the matrix, so a size mismatch would mean padding that memcmp could
    // see.
    static_assert(sizeof(ViewFrustumKey) == 5 * 4 + sizeof(Math::Matrix4x4), "the key is compared as bytes");
    const ViewFrustumKey key{fieldOfView_, near_, far_, width, height, GetWorldTransform()};
    // Sprites ask this of the same camera many times a frame, and building a frustum
    // inverts a matrix.
    if (!viewFrustumBuilt_ || std::memcmp(&key, &viewFrustumKey_, sizeof(key)) != 0) {
        SetupProjection(viewFrustum_, width, height);
        viewFrustumKey_ = key;
        viewFrustumBuilt_ = true;
    }
    return viewFrustum_;
}

void Camera::BeginView(Renderer::IRenderer& renderer, std::int32_t width, std::int32_t height)
{
    SetupProjection(frustum_, width, height);
    // The renderer's matrices are stored before they are overwritten. A second BeginView before
    // EndView replaces the stored pair, so EndView then restores this camera's own matrices.
    savedProjection_ = renderer.GetProjectionMatrix();
    savedView_ = renderer.GetViewMatrix();
    renderer.SetProjectionMatrix(frustum_.projection);
    renderer.SetViewMatrix(Math::Matrix4x4::GetInverse(GetWorldTransform()));
}

void Camera::EndView(Renderer::IRenderer& renderer)
{
    renderer.SetProjectionMatrix(savedProjection_);
    renderer.SetViewMatrix(savedView_);
}

void Camera::UpdateFrustumMesh()
{
    // Corner i of frustum_ becomes mesh vertex i for all eight corners.
    for (int i = 0; i < kFrustumCornerCount; ++i) {
        frustumMesh_->SetVertex(i, frustum_.corners[i]);
        frustumMesh_->SetColor(i, {1.0f, 1.0f, 1.0f, 0.5f});
    }
}

} // namespace Engine
