#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>

namespace Renderer {

// A texture made from an image file; users get one from the texture cache.
class ITexture : public Core::Object {
public:
    // Width and height of the source image in pixels (not of the uploaded image).
    virtual std::int32_t GetWidth() const = 0;
    virtual std::int32_t GetHeight() const = 0;
    virtual std::int32_t GetDepth() const = 0;
    // 1 for a two-dimensional texture; any other value binds as one-dimensional.
    virtual std::int32_t GetType() const = 0;
    // The OpenGL texture name.
    virtual std::uint32_t GetID() const = 0;
    virtual void Reload() = 0;
    virtual void Unload() = 0;
    virtual bool IsMipmapped() const = 0;
    virtual const Core::String& GetFileName() const = 0;
};

} // namespace Renderer
