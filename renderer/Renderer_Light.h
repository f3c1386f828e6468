#pragma once

#include "core/Core_Object.h"
#include "core/Math_Color.h"
#include "core/Math_Vector3D.h"

namespace Renderer {

// A fixed-function light. Its vector is the direction of a directional light and the
// position of the other kinds. A new light is enabled, with black ambient and white
// diffuse and specular colours.
class Light : public Core::Object {
public:
    Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color diffuse = Math::kWhite;
    Math::Color specular = Math::kWhite;
    bool enabled = true;
    Math::Vector3D vector;
};

} // namespace Renderer
