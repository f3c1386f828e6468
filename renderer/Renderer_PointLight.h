#pragma once

#include "renderer/Renderer_Light.h"

namespace Renderer {

// A light at a position (its vector) shining in every direction.
class PointLight : public Light {
public:
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

} // namespace Renderer
