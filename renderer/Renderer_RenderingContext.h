#pragma once

#include "core/Core_Object.h"
#include "pal/PAL_GLContext.h"
#include "renderer/Renderer_OpenGLExtensions.h"

#include <cstdint>

namespace PAL {
class Window;
}

namespace Renderer {

// The OpenGL context the renderer draws with, bound to one window at a time.
class RenderingContext : public Core::Object {
public:
    // Creates the context on the window (whose pixel format is already set).
    explicit RenderingContext(PAL::Window& window);
    ~RenderingContext() override;
    RenderingContext(const RenderingContext&) = delete;
    RenderingContext& operator=(const RenderingContext&) = delete;

    // Makes the context current, first moving it to another window when one is
    // given; then reloads the extension entry points and the window-system
    // extension list. False when the context cannot be made current.
    bool MakeCurrent(PAL::Window* window = nullptr);

    const OpenGLExtensions& GetExtensions() const { return extensions_; }
    PAL::Window* GetWindow() const { return window_; }
    PAL::GLContext GetContext() const { return context_; }
    // The window's pixel-format index when the context was made.
    std::int32_t GetPixelFormat() const { return pixelFormat_; }

private:
    OpenGLExtensions extensions_;
    PAL::Window* window_;
    PAL::GLContext context_ = nullptr;
    std::int32_t pixelFormat_;
};

} // namespace Renderer
