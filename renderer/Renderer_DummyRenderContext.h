#pragma once

#include "pal/PAL_GLContext.h"
#include "pal/PAL_Window.h"

namespace Renderer {

// A throw-away OpenGL context on a hidden 100 x 100 window, for the queries that
// need some context current before the real one exists. While it lives its
// context is current and the extension entry points are its own; destroying it
// leaves no context current.
class DummyRenderContext : public PAL::Window {
public:
    DummyRenderContext();
    ~DummyRenderContext() override;

private:
    PAL::GLContext context_ = nullptr;
};

} // namespace Renderer
