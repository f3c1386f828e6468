#pragma once

#include "core/Math_Vector3D.h"
#include "renderer/Renderer_Light.h"

namespace Renderer {

// A light at a position (its vector) shining in a cone around its direction.
class SpotLight : public Light {
public:
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float exponent = 0.0f;
    // Half the cone's opening, in degrees.
    float cutoff = 45.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

} // namespace Renderer
