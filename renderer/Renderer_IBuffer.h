#pragma once

#include "core/Core_Object.h"

namespace Renderer {

// A buffer object the renderer binds as a vertex stream or as the index buffer.
class IBuffer : public Core::Object {
public:
    // True for 32-bit indices, false for 16-bit ones.
    virtual bool IsIndex32() const = 0;
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    // Address of the first index.
    virtual const void* GetData() const = 0;
};

} // namespace Renderer
