/*
 * Draws a fixed number of particles as camera-facing quads in a single mesh built once at
 * construction. BuildMesh lays out four corners, six indices and fixed texture coordinates per
 * particle. On each visible, unculled Draw, FillQuads rewrites every corner position and byte
 * colour from the particle records, turning each quad by the inverse view rotation and the
 * particle's angle. The particle records are kept in particles_, and the mesh is queued with the
 * system's texture and blend factors.
 */
#include "engine/Engine_ParticleSystem.h"

#include "core/Math_BoundingBox.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_ViewCulling.h"
#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_StateCodes.h"

namespace Engine {

namespace {

constexpr std::int32_t kVerticesPerQuad = 4;
constexpr std::int32_t kIndicesPerQuad = 6;
// The corners lower-left, lower-right, upper-right, upper-left, and the two triangles
// over them.
constexpr float kCornerX[kVerticesPerQuad] = {-1, 1, 1, -1};
constexpr float kCornerY[kVerticesPerQuad] = {-1, -1, 1, 1};
// For example, particle 2 starts at vertex 8 and gets the indices 8, 9, 10, 10, 11, 8.
constexpr std::int32_t kQuadIndices[kIndicesPerQuad] = {0, 1, 2, 2, 3, 0};
// 16-bit indices reach this many vertices.
constexpr std::int64_t kShortIndexVertices = std::int64_t{1} << 16;

// Without a texture, the side is 0, which makes every quad zero-sized in FillQuads.
float TextureSide(const Core::SmartPointer<Renderer::ITexture>& texture, bool width)
{
    if (!texture) {
        return 0.0f;
    }
    return static_cast<float>(width ? texture->GetWidth() : texture->GetHeight());
}

} // namespace

ParticleSystem::ParticleSystem(const Core::SmartPointer<Renderer::ITexture>& texture, std::uint32_t count)
    : texture_(texture),
      particles_(count, Particle{}),
      sourceBlend_(Renderer::BlendFactor::SourceAlpha),
      destinationBlend_(Renderer::BlendFactor::OneMinusSourceAlpha),
      textureWidth_(TextureSide(texture, true)),
      textureHeight_(TextureSide(texture, false))
{
    BuildMesh();
}

ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : Node(source),
      texture_(source.texture_),
      particles_(source.particles_),
      mesh_(static_cast<Mesh*>(source.mesh_->Clone())),
      sourceBlend_(source.sourceBlend_),
      destinationBlend_(source.destinationBlend_),
      textureWidth_(source.textureWidth_),
      textureHeight_(source.textureHeight_),
      useLocalCoordinates_(source.useLocalCoordinates_)
{
}

Core::Object* ParticleSystem::Clone() const
{
    return new (__FILE__, __LINE__) ParticleSystem(*this);
}

// Four corners per particle, shared by its two triangles, with byte colours, and 16-bit
// indices while the vertices fit them: a third of the bytes of six float-coloured
// vertices per particle with 32-bit indices. Indices and texture coordinates never
// change; Draw rewrites vertices and colours in place.
void ParticleSystem::BuildMesh()
{
    mesh_ = new (__FILE__, __LINE__) Mesh();
    const auto count = static_cast<std::int32_t>(particles_.size());
    const std::int32_t vertexCount = count * kVerticesPerQuad;
    // The last index is included in the range: for example, 100 particles give a range of 0 to
    // 599.
    mesh_->AddSubMesh(SubMesh{0, count * kIndicesPerQuad - 1, -1, true});
    mesh_->ResizeVertices(vertexCount);
    mesh_->ResizeByteColors(vertexCount);
    // 16384 particles give exactly 65536 vertices, whose highest index, 65535, still fits in 16
    // bits; one more particle switches to 32-bit indices.
    const bool shortIndices = vertexCount <= kShortIndexVertices;
    for (std::int32_t particle = 0; particle < count; ++particle) {
        const std::int32_t first = particle * kVerticesPerQuad;
        for (std::int32_t corner = 0; corner < kVerticesPerQuad; ++corner) {
            // Maps corner -1 to 0 and corner 1 to 1, so lower-left gets (0, 0) and upper-right
            // gets (1, 1).
            mesh_->AddTexCoord(Math::Vector2D((kCornerX[corner] + 1.0f) / 2.0f, (kCornerY[corner] + 1.0f) / 2.0f));
        }
        for (const std::int32_t corner : kQuadIndices) {
            if (shortIndices) {
                mesh_->AddShortIndex(static_cast<std::uint16_t>(first + corner));
            } else {
                mesh_->AddIndex(first + corner);
            }
        }
    }
}

void ParticleSystem::SetBoundingSize(float size)
{
    const float half = size / 2.0f;
    // Size 10 gives x and y from -5 to 5, with z from -1 to 0.
    GetBoundingVolume().SetLocalBox(Math::BoundingBox::FromMinMax({-half, -half, -1.0f}, {half, half, 0.0f}));
}

Math::Matrix4x4 ParticleSystem::CameraFacing()
{
    const Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    // With no renderer, quads stay unturned, lying in their local x-y plane.
    if (!renderer) {
        return Math::Matrix4x4();
    }
    Math::Matrix4x4 facing = renderer->GetViewMatrix();
    facing.Invert();
    // Clearing elements 12 to 14 keeps only the rotation, so quads turn to face the camera without
    // moving with it.
    facing.m[12] = facing.m[13] = facing.m[14] = 0.0f;
    return facing;
}

void ParticleSystem::FillQuads()
{
    const Math::Matrix4x4 facing = CameraFacing();
    for (std::size_t index = 0; index < particles_.size(); ++index) {
        const Particle& particle = particles_[index];
        // The particle's angle spins the quad within its own plane before it is turned toward the
        // camera.
        const Math::Matrix4x4 turn = facing * Math::Matrix4x4::RotationZ(particle.angle);
        const Math::Vector3D position(particle.x, particle.y, particle.z);
        // For example, a 64-pixel-wide texture with sizeX 0.5 gives a half width of 16, so the
        // corners sit at -16 and 16.
        const float halfWidth = textureWidth_ * 0.5f * particle.sizeX;
        const float halfHeight = textureHeight_ * 0.5f * particle.sizeY;
        const ByteColor color = ByteColor::From(Math::Color(particle.r, particle.g, particle.b, particle.a));
        const auto first = static_cast<std::int32_t>(index) * kVerticesPerQuad;
        for (std::int32_t corner = 0; corner < kVerticesPerQuad; ++corner) {
            const Math::Vector3D offset(kCornerX[corner] * halfWidth, kCornerY[corner] * halfHeight, 0.0f);
            mesh_->SetVertex(first + corner, Math::TransformPoint(turn, offset) + position);
            mesh_->SetByteColor(first + corner, color);
        }
    }
}

void ParticleSystem::Draw()
{
    RenderQueue* queue = RenderQueue::Get();
    if (!GetVisible() || queue == nullptr) {
        return;
    }
    const Math::Matrix4x4 world = GetParentWorldTransform();
    // The cull test uses the parent's transform whether or not the particles are in local
    // coordinates.
    if (IsCulled(*this, world)) {
        return;
    }
    FillQuads();
    RenderItem item;
    item.mesh = mesh_;
    item.texture = texture_;
    item.subMesh = 0;
    item.screenSpace = IsHUD();
    // Without local coordinates, particle positions are already in world space, so the identity is
    // used.
    item.worldTransform = useLocalCoordinates_ ? world : Math::Matrix4x4();
    item.primitiveType = 4;
    item.takeQueueEffect = true;
    item.sourceBlend = sourceBlend_;
    item.destinationBlend = destinationBlend_;
    queue->Add(item);
}

} // namespace Engine
