#pragma once

#include "core/Core_SmartPointer.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_Node.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <vector>

namespace Engine {

// The leaf that draws a fixed number of particles as camera-facing textured quads,
// all in one mesh and one render item per frame. It moves nothing: its owner writes
// the particle records in place before the scene is drawn, and Draw turns them into
// vertices. Saved and named as a plain node (the owner saves the particles).
class ParticleSystem : public Node {
public:
    // One particle: ten floats, in this order. Size scales the texture's size; a
    // size of 0 hides the particle.
    struct Particle {
        float x, y, z;
        float sizeX, sizeY;
        float angle; // degrees about the quad's normal
        float r, g, b, a;
    };

    // count zeroed particles (fixed for the node's life); quads of the texture's size
    // in texels at scale 1, blended source alpha over one minus source alpha, in the
    // node's own coordinates.
    ParticleSystem(const Core::SmartPointer<Renderer::ITexture>& texture, std::uint32_t count);
    // Shares the texture; copies particles, blend factors, size and flag; clones the mesh.
    ParticleSystem(const ParticleSystem& source);
    Core::Object* Clone() const override;

    // Fills the mesh from the particles and queues it; nothing while invisible or,
    // unless HUD, when the bounding box lies outside the current view frustum.
    void Draw() override;
    void DrawTree() override { Draw(); }
    void Submit(const Math::Frustum&) override { Draw(); }

    // The records, written in place by the owner; the list never moves or grows.
    Particle* GetParticles() { return particles_.data(); }
    std::uint32_t GetParticleCount() const { return static_cast<std::uint32_t>(particles_.size()); }
    const Core::SmartPointer<Mesh>& GetMesh() const { return mesh_; }
    const Core::SmartPointer<Renderer::ITexture>& GetTexture() const { return texture_; }

    // Blend-factor codes of the render states (6 source alpha, 7 one minus source alpha, ...).
    void SetSrcBlendFactor(std::int32_t factor) { sourceBlend_ = factor; }
    std::int32_t GetSrcBlendFactor() const { return sourceBlend_; }
    void SetDstBlendFactor(std::int32_t factor) { destinationBlend_ = factor; }
    std::int32_t GetDstBlendFactor() const { return destinationBlend_; }
    // Off: particle positions are world positions, and moving the node leaves placed
    // particles where they are.
    void SetUseLocalCoordinates(bool local) { useLocalCoordinates_ = local; }
    bool GetUseLocalCoordinates() const { return useLocalCoordinates_; }
    void SetHUDObject(bool hud) { SetHUD(hud); }
    // The culling box: a square of the size around the origin, z from -1 to 0 (not
    // derived from the particles).
    void SetBoundingSize(float size);

private:
    void BuildMesh();
    // Turns every quad to face the camera: the rotation of the inverse view matrix.
    static Math::Matrix4x4 CameraFacing();
    void FillQuads();

    Core::SmartPointer<Renderer::ITexture> texture_;
    std::vector<Particle> particles_;
    Core::SmartPointer<Mesh> mesh_;
    std::int32_t sourceBlend_;
    std::int32_t destinationBlend_;
    float textureWidth_;
    float textureHeight_;
    bool useLocalCoordinates_ = true;
};

} // namespace Engine
