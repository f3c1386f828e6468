/*
 * Creates an OpenGL context on the hidden window, makes it current and loads the extension entry
 * points from it; the destructor releases and deletes that context. The results of creating the
 * context and of each MakeGLContextCurrent call go to PAL::CheckWin32Call as failure flags.
 */
#include "renderer/Renderer_DummyRenderContext.h"

#include "pal/PAL_CallFailureReporter.h"
#include "renderer/Renderer_ExtensionEntryPoints.h"

namespace Renderer {

namespace {

constexpr int kDummySize = 100;

} // namespace

DummyRenderContext::DummyRenderContext() : PAL::Window(kDummySize, kDummySize)
{
    PAL_TRACE_CALL("PAL::CreateGLContext", "Renderer::DummyRenderContext::DummyRenderContext");
    context_ = PAL::CreateGLContext(GetHandle());
    PAL::CheckWin32Call(context_ == nullptr);
    PAL_TRACE_CALL("PAL::MakeGLContextCurrent", "Renderer::DummyRenderContext::DummyRenderContext");
    const bool madeCurrent = PAL::MakeGLContextCurrent(GetHandle(), context_);
    PAL::CheckWin32Call(!madeCurrent);
    // Runs only after the context is current, because the lookups are made on the current context.
    LoadExtensionEntryPoints();
}

DummyRenderContext::~DummyRenderContext()
{
    PAL_TRACE_CALL("PAL::MakeGLContextCurrent", "Renderer::DummyRenderContext::~DummyRenderContext");
    const bool released = PAL::MakeGLContextCurrent(GetHandle(), nullptr);
    PAL::CheckWin32Call(!released);
    PAL::DeleteGLContext(context_);
}

} // namespace Renderer
