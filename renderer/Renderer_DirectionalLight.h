#pragma once

#include "renderer/Renderer_Light.h"

namespace Renderer {

// A light from a direction (its vector), shining down the negative z axis by default.
class DirectionalLight : public Light {
public:
    DirectionalLight() { vector = {0.0f, 0.0f, -1.0f}; }
};

} // namespace Renderer
