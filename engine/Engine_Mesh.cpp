/*
 * Holds a mesh's vertex lists and hands them to a renderer. There are two ways to draw: bind the
 * lists as arrays and draw sub-mesh index ranges, or bind shared vertex and index buffers and draw
 * indexed. A caller binds first, draws one or more sub-meshes, then unbinds with the matching
 * static method, because the renderer keeps raw pointers into the lists. Out-of-range indices and
 * sub-mesh ranges are dropped quietly instead of being passed on. For plain textured triangle
 * lists, GetPlainTriangles hands out raw pointers so a caller can batch them itself.
 */
#include "engine/Engine_Mesh.h"

#include "renderer/Renderer_CloneList.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_StateCodes.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The renderer's arrays take plain floats.
static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float));
static_assert(sizeof(Math::Vector2D) == 2 * sizeof(float));
static_assert(sizeof(Math::Color) == 4 * sizeof(float));
// Byte colours are handed to the renderer as packed r, g, b, a bytes, four per vertex.
static_assert(sizeof(ByteColor) == 4);

namespace {

// An empty list becomes a null pointer, which BindArrays passes on to turn that array off.
template <class T>
const float* FloatsOf(const std::vector<T>& list)
{
    return list.empty() ? nullptr : reinterpret_cast<const float*>(list.data());
}

// The replacement list when it has entries, else the plain list (none when both are empty).
const float* PreferredFloats(const std::vector<Math::Vector3D>& replacement, const std::vector<Math::Vector3D>& plain)
{
    return !replacement.empty() ? FloatsOf(replacement) : FloatsOf(plain);
}

// A negative index is rejected before the cast, so it can never wrap to a huge unsigned value.
bool InRange(std::int32_t index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

std::uint8_t ToByte(float channel)
{
    // For example, 0.5 gives 127.5, which rounds to 128; 1.2 clamps to 255 and -0.1 clamps to 0.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

ByteColor ByteColor::From(const Math::Color& color)
{
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

Mesh::Mesh(const Mesh& source)
    : Core::Object(source),
      box_(source.box_),
      color_(source.color_),
      subMeshes_(source.subMeshes_),
      vertices_(source.vertices_),
      replacementVertices_(source.replacementVertices_),
      normals_(source.normals_),
      replacementNormals_(source.replacementNormals_),
      colors_(source.colors_),
      byteColors_(source.byteColors_),
      secondaryColors_(source.secondaryColors_),
      texCoords_(source.texCoords_),
      indices_(source.indices_),
      shortIndices_(source.shortIndices_),
      vertexBuffer_(source.vertexBuffer_),
      indexBuffer_(source.indexBuffer_),
      primitiveType_(source.primitiveType_)
{
    // The buffer pointers above are copied as they are, but each effect is replaced by its own
    // clone.
    Renderer::CloneList(effects_, source.effects_);
}

Core::Object* Mesh::Clone() const
{
    return QEL_NEW Mesh(*this);
}

void Mesh::SetVertex(std::int32_t index, const Math::Vector3D& vertex)
{
    if (InRange(index, vertices_.size())) {
        vertices_[static_cast<std::size_t>(index)] = vertex;
    }
}

void Mesh::SetColor(std::int32_t index, const Math::Color& color)
{
    if (InRange(index, colors_.size())) {
        colors_[static_cast<std::size_t>(index)] = color;
    }
}

void Mesh::SetByteColor(std::int32_t index, ByteColor color)
{
    if (InRange(index, byteColors_.size())) {
        byteColors_[static_cast<std::size_t>(index)] = color;
    }
}

void Mesh::Clear()
{
    subMeshes_.clear();
    vertices_.clear();
    replacementVertices_.clear();
    normals_.clear();
    replacementNormals_.clear();
    colors_.clear();
    byteColors_.clear();
    secondaryColors_.clear();
    texCoords_.clear();
    indices_.clear();
    shortIndices_.clear();
    effects_.clear();
}

void Mesh::SetBuffers(const Core::SmartPointer<Renderer::IBuffer>& vertexBuffer,
                      const Core::SmartPointer<Renderer::IBuffer>& indexBuffer)
{
    vertexBuffer_ = vertexBuffer;
    indexBuffer_ = indexBuffer;
}

void Mesh::BindArrays(Renderer::IRenderer& renderer) const
{
    // With both position lists empty, the vertex array is not touched, so whatever array was set
    // before stays bound.
    if (const float* positions = PreferredFloats(replacementVertices_, vertices_)) {
        renderer.SetVertexArray(positions);
    }
    // This order must match DrawSubMesh's choice of list, or the range check would test the wrong
    // size.
    if (!indices_.empty()) {
        // Indices never go negative, so the signed list reads the same as unsigned.
        renderer.SetIndexArray(reinterpret_cast<const std::uint32_t*>(indices_.data()));
    } else if (!shortIndices_.empty()) {
        renderer.SetIndexArray16(shortIndices_.data());
    }
    renderer.SetNormalArray(PreferredFloats(replacementNormals_, normals_));
    // Byte colours are used only when there are no float colours; with both empty, the colour
    // array is set to none.
    if (colors_.empty() && !byteColors_.empty()) {
        renderer.SetByteColorArray(&byteColors_.front().r);
    } else {
        renderer.SetColorArray(FloatsOf(colors_));
    }
    renderer.SetSecondaryColorArray(FloatsOf(secondaryColors_));
    renderer.SetTexCoordArray(0, FloatsOf(texCoords_));
    renderer.SetPrimitiveType(primitiveType_);
}

void Mesh::UnbindArrays(Renderer::IRenderer& renderer)
{
    // Only the arrays BindArrays can set are reset; the primitive kind is left as it is.
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray(nullptr);
    renderer.SetNormalArray(nullptr);
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetTexCoordArray(0, nullptr);
}

// A range reaching past the list it reads (indices, or vertices without indices)
// would make the driver read past the list's end; it draws nothing.
void Mesh::DrawSubMesh(Renderer::IRenderer& renderer, std::int32_t subMesh) const
{
    if (!InRange(subMesh, subMeshes_.size())) {
        return;
    }
    const SubMesh& range = subMeshes_[static_cast<std::size_t>(subMesh)];
    // The limit comes from the same list BindArrays bound. For example, with six indices, a range
    // of 0 to 5 draws and a range of 0 to 6 draws nothing.
    const std::size_t drawable = !indices_.empty()                ? indices_.size()
                                 : !shortIndices_.empty()         ? shortIndices_.size()
                                 : !replacementVertices_.empty() ? replacementVertices_.size()
                                                                 : vertices_.size();
    if (range.first >= 0 && InRange(range.last, drawable)) {
        renderer.DrawRange(range.first, range.last);
    }
}

bool Mesh::IsPlainTriangleList() const
{
    // Every other list must be empty so that positions and texture coordinates alone describe each
    // vertex, and equal sizes keep both pointers valid across the range.
    return primitiveType_ == Renderer::PrimitiveKind::Triangles && !vertexBuffer_ && indices_.empty() &&
           shortIndices_.empty() && replacementVertices_.empty() && normals_.empty() && replacementNormals_.empty() &&
           colors_.empty() && byteColors_.empty() && secondaryColors_.empty() && texCoords_.size() == vertices_.size();
}

Mesh::Triangles Mesh::GetPlainTriangles(std::int32_t subMesh) const
{
    if (!InRange(subMesh, subMeshes_.size()) || !IsPlainTriangleList()) {
        return {};
    }
    const SubMesh& range = subMeshes_[static_cast<std::size_t>(subMesh)];
    // The range is checked against the vertices, because a plain list has no indices.
    if (range.first < 0 || !InRange(range.last, vertices_.size()) || range.last < range.first) {
        return {};
    }
    const auto first = static_cast<std::size_t>(range.first);
    // The count includes both ends. For example, first 3 and last 8 give 6 vertices, starting at
    // vertex 3 of both lists.
    return {&vertices_[first], &texCoords_[first], range.last - range.first + 1};
}

void Mesh::BindBuffers(Renderer::IRenderer& renderer) const
{
    // Both buffers bind to stream 0; an empty pointer is passed on as it is.
    renderer.SetVertexBuffer(0, vertexBuffer_);
    renderer.SetIndexBuffer(indexBuffer_);
}

void Mesh::UnbindBuffers(Renderer::IRenderer& renderer)
{
    renderer.SetVertexBuffer(0, nullptr);
    renderer.SetIndexBuffer(nullptr);
}

// The record's second field is the primitive count here, as the buffer draw counts
// primitives rather than naming a last index.
void Mesh::DrawSubMeshIndexed(Renderer::IRenderer& renderer, std::int32_t subMesh) const
{
    if (InRange(subMesh, subMeshes_.size())) {
        const SubMesh& range = subMeshes_[static_cast<std::size_t>(subMesh)];
        // The kind passed is the constant 4, the mesh's default number, not primitiveType_.
        renderer.DrawIndexed(4, range.first, range.last);
    }
}

} // namespace Engine
