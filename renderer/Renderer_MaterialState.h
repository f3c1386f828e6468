#pragma once

#include "core/Math_Color.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// The material colours and shininess of lit geometry.
class Material final : public StateOf<Material> {
public:
    Material(const Math::Color& ambientColor, const Math::Color& diffuseColor, const Math::Color& specularColor,
             const Math::Color& emissionColor, float shininessValue);

    // Ambient (0.2, 0.2, 0.2, 1), black diffuse, specular and emission, shininess 0.
    void ResetValues();

    Math::Color ambient;
    Math::Color diffuse;
    Math::Color specular;
    Math::Color emission;
    float shininess;

    static constexpr auto kSet = &IRenderer::SetMaterial;
    static constexpr auto kGet = &IRenderer::GetMaterial;
};

} // namespace Renderer
