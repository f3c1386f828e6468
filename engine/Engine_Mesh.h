#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Math_BoundingBox.h"
#include "core/Math_Color.h"
#include "core/Math_Vector2D.h"
#include "core/Math_Vector3D.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_IBuffer.h"

#include <cstdint>
#include <vector>

namespace Renderer {
class IRenderer;
}

namespace Engine {

// A range of the index list that the render queue draws: first and last index, both
// included. The third field is -1 in every record the engine builds; a set indexed
// flag keeps a mesh item out of the opaque bucket.
struct SubMesh {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t reserved = -1;
    bool indexed = true;
};

// A vertex colour of four bytes, 255 standing for 1: a quarter of a Math::Color's size.
struct ByteColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // Each channel clamped to 0 to 1 and rounded to the nearest byte.
    static ByteColor From(const Math::Color& color);
    bool operator==(const ByteColor&) const = default;
};

// The vertex data of one drawable: positions, normals, per-vertex colours, texture
// coordinates of unit 0 and indices, split into sub-meshes and drawn as one primitive
// kind (the renderer's numbering, triangles by default). The mesh computes nothing from
// its data and is never written to streams (it keeps Object's Save, Load and name).
class Mesh : public Core::Object {
public:
    Mesh() = default;
    // Copies every list, the box, the colour and the kind; every effect is replaced by
    // its Clone, the two buffer objects are shared.
    Mesh(const Mesh& source);
    Mesh& operator=(const Mesh&) = delete;

    Core::Object* Clone() const override;

    void AddSubMesh(const SubMesh& subMesh) { subMeshes_.push_back(subMesh); }
    void AddVertex(const Math::Vector3D& vertex) { vertices_.push_back(vertex); }
    // Replacement vertices and normals, when there are any, are bound instead of the
    // plain ones.
    void AddReplacementVertex(const Math::Vector3D& vertex) { replacementVertices_.push_back(vertex); }
    void AddNormal(const Math::Vector3D& normal) { normals_.push_back(normal); }
    void AddReplacementNormal(const Math::Vector3D& normal) { replacementNormals_.push_back(normal); }
    void AddColor(const Math::Color& color) { colors_.push_back(color); }
    void AddSecondaryColor(const Math::Color& color) { secondaryColors_.push_back(color); }
    void AddTexCoord(const Math::Vector2D& coordinate) { texCoords_.push_back(coordinate); }
    void AddIndex(std::int32_t index) { indices_.push_back(index); }
    // 16-bit indices, bound when there are no 32-bit ones.
    void AddShortIndex(std::uint16_t index) { shortIndices_.push_back(index); }
    void AddEffect(const Core::SmartPointer<Renderer::Effect>& effect) { effects_.push_back(effect); }

    // New entries take the type's default value.
    void ResizeVertices(std::int32_t count) { vertices_.resize(static_cast<std::size_t>(count)); }
    void ResizeColors(std::int32_t count) { colors_.resize(static_cast<std::size_t>(count)); }
    // Byte colours, bound when there are no float ones; new entries are opaque black.
    void ResizeByteColors(std::int32_t count) { byteColors_.resize(static_cast<std::size_t>(count)); }
    void ResizeTexCoords(std::int32_t count) { texCoords_.resize(static_cast<std::size_t>(count)); }

    // Overwrite entry i; an index outside the list changes nothing.
    void SetVertex(std::int32_t index, const Math::Vector3D& vertex);
    void SetColor(std::int32_t index, const Math::Color& color);
    void SetByteColor(std::int32_t index, ByteColor color);

    // Empties every list; box, colour, buffer objects and primitive kind stay.
    void Clear();

    const std::vector<SubMesh>& GetSubMeshes() const { return subMeshes_; }
    std::int32_t GetSubMeshCount() const { return static_cast<std::int32_t>(subMeshes_.size()); }
    const std::vector<Math::Vector3D>& GetVertices() const { return vertices_; }
    const std::vector<Math::Vector3D>& GetReplacementVertices() const { return replacementVertices_; }
    const std::vector<Math::Color>& GetColors() const { return colors_; }
    const std::vector<Math::Vector2D>& GetTexCoords() const { return texCoords_; }
    const std::vector<std::int32_t>& GetIndices() const { return indices_; }
    const std::vector<std::uint16_t>& GetShortIndices() const { return shortIndices_; }
    const std::vector<ByteColor>& GetByteColors() const { return byteColors_; }
    const std::vector<Core::SmartPointer<Renderer::Effect>>& GetEffects() const { return effects_; }

    const Math::BoundingBox& GetBox() const { return box_; }
    void SetBox(const Math::BoundingBox& box) { box_ = box; }
    const Math::Color& GetColor() const { return color_; }
    void SetColor(const Math::Color& color) { color_ = color; }
    std::int32_t GetPrimitiveType() const { return primitiveType_; }
    void SetPrimitiveType(std::int32_t kind) { primitiveType_ = kind; }

    // With a vertex buffer set, the render queue draws through the two buffers instead
    // of binding the lists.
    void SetBuffers(const Core::SmartPointer<Renderer::IBuffer>& vertexBuffer,
                    const Core::SmartPointer<Renderer::IBuffer>& indexBuffer);
    const Core::SmartPointer<Renderer::IBuffer>& GetVertexBuffer() const { return vertexBuffer_; }
    const Core::SmartPointer<Renderer::IBuffer>& GetIndexBuffer() const { return indexBuffer_; }

    // Hands the lists to the renderer's arrays (replacements before the plain lists,
    // 32-bit indices before 16-bit ones, float colours before byte ones, an empty list
    // as none) and sets the mesh's primitive kind.
    void BindArrays(Renderer::IRenderer& renderer) const;
    // Sets all six arrays to none.
    static void UnbindArrays(Renderer::IRenderer& renderer);
    // Draws the index range of the sub-mesh; an index outside the list draws nothing.
    void DrawSubMesh(Renderer::IRenderer& renderer, std::int32_t subMesh) const;
    // The vertices of a sub-mesh when the mesh is a plain list of textured triangles
    // drawn from its arrays (positions and texture coordinates, one each per vertex; no
    // indices, colours, normals, replacements or buffers) and the range fits its
    // vertices; otherwise a count of 0. A caller may then draw them in a batch of its own.
    struct Triangles {
        const Math::Vector3D* positions = nullptr;
        const Math::Vector2D* texCoords = nullptr;
        std::int32_t count = 0;
    };
    Triangles GetPlainTriangles(std::int32_t subMesh) const;

    void BindBuffers(Renderer::IRenderer& renderer) const;
    static void UnbindBuffers(Renderer::IRenderer& renderer);
    void DrawSubMeshIndexed(Renderer::IRenderer& renderer, std::int32_t subMesh) const;

private:
    bool IsPlainTriangleList() const;

    Math::BoundingBox box_;
    Math::Color color_;
    std::vector<SubMesh> subMeshes_;
    std::vector<Math::Vector3D> vertices_;
    std::vector<Math::Vector3D> replacementVertices_;
    std::vector<Math::Vector3D> normals_;
    std::vector<Math::Vector3D> replacementNormals_;
    std::vector<Math::Color> colors_;
    std::vector<ByteColor> byteColors_;
    std::vector<Math::Color> secondaryColors_;
    std::vector<Math::Vector2D> texCoords_;
    std::vector<std::int32_t> indices_;
    std::vector<std::uint16_t> shortIndices_;
    std::vector<Core::SmartPointer<Renderer::Effect>> effects_;
    Core::SmartPointer<Renderer::IBuffer> vertexBuffer_;
    Core::SmartPointer<Renderer::IBuffer> indexBuffer_;
    std::int32_t primitiveType_ = 4;
};

} // namespace Engine
