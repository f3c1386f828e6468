#pragma once

#include "engine/Engine_ScreenObject.h"

#include <cstdint>
#include <vector>

namespace Engine {

// A GUI string: four corners, four texture coordinates and six indices per glyph,
// filled by GUI::Graphics::BuildString. It keeps its arrays' storage between builds.
class StringRenderContext : public ScreenObject {
public:
    std::int32_t GetKind() const override { return 1; }
    Core::SmartPointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::SmartPointer<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4x4& GetTransform() const override { return worldTransform; }
    const Math::Matrix4x4& GetTextureMatrix() const override { return textureMatrix; }
    const Math::Vector3D* GetVertices() const override { return vertices.empty() ? nullptr : vertices.data(); }
    const Math::Vector2D* GetTexCoords() const override { return texCoords.empty() ? nullptr : texCoords.data(); }
    Math::Color GetColor() const override { return color; }
    const std::uint16_t* GetIndices() const override { return indices.empty() ? nullptr : indices.data(); }
    std::int32_t GetIndexCount() const override { return static_cast<std::int32_t>(indices.size()); }
    float GetDepth() const override { return depth; }
    void Reset() override;
    bool IsVisible() const override { return visible; }
    // A string needs its font's texture as well as an effect.
    bool HasEffect() const override { return effect && texture; }
    void PrepareDraw() override {}
    std::int32_t GetPrimitiveType() const override { return 4; }

    Core::SmartPointer<Renderer::Effect> effect;
    Core::SmartPointer<Renderer::ITexture> texture;
    Math::Matrix4x4 worldTransform;
    Math::Matrix4x4 textureMatrix;
    std::vector<Math::Vector3D> vertices;
    std::vector<Math::Vector2D> texCoords;
    Math::Color color;
    std::vector<std::uint16_t> indices;
    float depth = 0.0f;
    bool visible = true;
};

} // namespace Engine
