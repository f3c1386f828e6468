#pragma once

#include "engine/Engine_ScreenObject.h"

#include <array>
#include <cstdint>

namespace Engine {

// The plain screen quad: four corners with texture coordinates, two triangles over
// them, a colour, a depth and the effect and texture it is drawn with. Users fill the
// public fields directly. Copies share the effect and the texture.
class TextRenderContext : public ScreenObject {
public:
    std::int32_t GetKind() const override { return 0; }
    Core::SmartPointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::SmartPointer<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4x4& GetTransform() const override { return worldTransform; }
    const Math::Matrix4x4& GetTextureMatrix() const override { return textureMatrix; }
    const Math::Vector3D* GetVertices() const override { return corners.data(); }
    const Math::Vector2D* GetTexCoords() const override { return texCoords.data(); }
    Math::Color GetColor() const override { return color; }
    const std::uint16_t* GetIndices() const override { return indices.data(); }
    std::int32_t GetIndexCount() const override { return static_cast<std::int32_t>(indices.size()); }
    float GetDepth() const override { return depth; }
    void Reset() override { *this = TextRenderContext(); }
    bool IsVisible() const override { return visible; }
    bool HasEffect() const override { return static_cast<bool>(effect); }
    void PrepareDraw() override {}
    std::int32_t GetPrimitiveType() const override { return primitiveType; }

    Core::SmartPointer<Renderer::Effect> effect;
    Core::SmartPointer<Renderer::ITexture> texture;
    Math::Matrix4x4 worldTransform;
    Math::Matrix4x4 textureMatrix;
    std::array<Math::Vector3D, 4> corners{};
    std::array<Math::Vector2D, 4> texCoords{};
    Math::Color color;
    std::array<std::uint16_t, 6> indices{0, 1, 2, 0, 2, 3};
    float depth = 0.0f;
    bool visible = true;
    std::int32_t primitiveType = 4;
};

} // namespace Engine
