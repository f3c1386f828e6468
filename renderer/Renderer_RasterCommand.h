#pragma once

#include "core/Core_Object.h"

namespace Renderer {

class OGLRenderer;

// A drawing command in window pixels, queued during the frame and run by Present.
class RasterCommand : public Core::Object {
public:
    virtual void Execute(OGLRenderer& renderer) = 0;
};

} // namespace Renderer
