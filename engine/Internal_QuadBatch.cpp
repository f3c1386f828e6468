/*
 * Gathers the vertices of many screen quads into one triangle list. Each vertex is moved into
 * world space, and its texture coordinate through the quad's texture matrix, as it is added. Draw
 * can therefore send the whole batch with identity matrices in one call and then empty it for the
 * next batch.
 */
#include "engine/Internal_QuadBatch.h"

#include "engine/Engine_Mesh.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_StateCodes.h"

namespace Engine {

namespace {

// GL's texture matrix takes (s, t, 0, 1) and samples at (s / q, t / q).
Math::Vector2D TransformTexCoord(const Math::Matrix4x4& matrix, const Math::Vector2D& texCoord)
{
    const Math::Vector4D transformed = Math::MultiplyVector4D(matrix, {texCoord.x, texCoord.y, 0.0f, 1.0f});
    // With w equal to 1 the division is skipped; a projective texture matrix divides by w.
    return transformed.w == 1.0f ? Math::Vector2D{transformed.x, transformed.y}
                                 : Math::Vector2D{transformed.x / transformed.w, transformed.y / transformed.w};
}

} // namespace

void QuadBatch::AddVertex(const Math::Vector3D& position, const Math::Vector2D& texCoord,
                          const Math::Matrix4x4& world, const Math::Matrix4x4& textureMatrix, const Math::Color& color)
{
    positions_.push_back(Math::TransformPoint(world, position));
    texCoords_.push_back(TransformTexCoord(textureMatrix, texCoord));
    // The colour is stored once per vertex, so quads of different colours can share a batch.
    colors_.push_back(color);
}

void QuadBatch::Add(const Math::Vector3D* positions, const Math::Vector2D* texCoords, std::int32_t count,
                    const Math::Matrix4x4& world, const Math::Matrix4x4& textureMatrix, const Math::Color& color)
{
    for (std::int32_t vertex = 0; vertex < count; ++vertex) {
        AddVertex(positions[vertex], texCoords[vertex], world, textureMatrix, color);
    }
}

void QuadBatch::AddIndexed(const Math::Vector3D* positions, const Math::Vector2D* texCoords,
                           const std::uint16_t* indices, std::int32_t indexCount, const Math::Matrix4x4& world,
                           const Math::Matrix4x4& textureMatrix, const Math::Color& color)
{
    for (std::int32_t index = 0; index < indexCount; ++index) {
        // Indices are expanded into plain vertices: the six indices 0, 1, 2, 0, 2, 3 over four
        // corners add six vertices, so the batch needs no index array.
        AddVertex(positions[indices[index]], texCoords[indices[index]], world, textureMatrix, color);
    }
}

void QuadBatch::Draw(Renderer::IRenderer& renderer)
{
    renderer.SetWorldMatrix(Math::Matrix4x4());
    renderer.SetTextureMatrix(0, Math::Matrix4x4());
    renderer.SetVertexArray(reinterpret_cast<const float*>(positions_.data()));
    renderer.SetIndexArray(nullptr);
    renderer.SetNormalArray(nullptr);
    renderer.SetColorArray(reinterpret_cast<const float*>(colors_.data()));
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetTexCoordArray(0, reinterpret_cast<const float*>(texCoords_.data()));
    renderer.SetPrimitiveType(Renderer::PrimitiveKind::Triangles);
    // Draws every gathered vertex as triangles; the arrays are cleared only after this call.
    renderer.Draw(static_cast<std::int32_t>(positions_.size()));
    Mesh::UnbindArrays(renderer);
    positions_.clear();
    texCoords_.clear();
    colors_.clear();
}

} // namespace Engine
