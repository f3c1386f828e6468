#pragma once

#include "core/Math_Color.h"
#include "core/Math_Matrix4x4.h"
#include "core/Math_Vector2D.h"
#include "core/Math_Vector3D.h"

#include <cstdint>
#include <vector>

namespace Renderer {
class IRenderer;
} // namespace Renderer

namespace Engine {

// The triangles of a run of items that share their states, gathered into one vertex
// array so that the run is one draw: each item's positions are placed by its world
// transform and its texture coordinates by its texture matrix on the CPU, and its
// colour goes to each of its vertices. The arrays keep their storage from run to run.
class QuadBatch {
public:
    // Appends `count` vertices of a triangle list.
    void Add(const Math::Vector3D* positions, const Math::Vector2D* texCoords, std::int32_t count,
             const Math::Matrix4x4& world, const Math::Matrix4x4& textureMatrix, const Math::Color& color);
    // Appends the triangles of an indexed list, one vertex per index.
    void AddIndexed(const Math::Vector3D* positions, const Math::Vector2D* texCoords, const std::uint16_t* indices,
                    std::int32_t indexCount, const Math::Matrix4x4& world, const Math::Matrix4x4& textureMatrix,
                    const Math::Color& color);
    // Draws the gathered triangles with identity world and texture matrices, sets the
    // arrays back to none and empties the batch.
    void Draw(Renderer::IRenderer& renderer);

private:
    void AddVertex(const Math::Vector3D& position, const Math::Vector2D& texCoord, const Math::Matrix4x4& world,
                   const Math::Matrix4x4& textureMatrix, const Math::Color& color);

    std::vector<Math::Vector3D> positions_;
    std::vector<Math::Vector2D> texCoords_;
    std::vector<Math::Color> colors_;
};

} // namespace Engine
