#pragma once

#include "core/Math_Color.h"
#include "core/Math_Vector3D.h"

#include <cstdint>

namespace Renderer {

// The renderer's common form of a light, from which it issues the OpenGL light calls.
// The default is a disabled directional light with OpenGL's own default values.
struct LightParameters {
    enum Kind : std::int32_t { Point = 0, Spot = 1, Directional = 2 };

    std::int32_t kind = Directional;
    Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color diffuse = Math::kWhite;
    Math::Color specular = Math::kWhite;
    Math::Vector3D position;
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float exponent = 0.0f;
    float cutoff = 180.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    bool enabled = false;
};

} // namespace Renderer
