/*
 * Owns an OpenGL context made through the platform layer on one window. It unbinds the context
 * before deleting it, and can move it to another window. Each successful MakeCurrent reloads the
 * extension entry points and the extension name list from the context now current.
 */
#include "renderer/Renderer_RenderingContext.h"

#include "pal/PAL_CallFailureReporter.h"
#include "pal/PAL_Window.h"
#include "renderer/Renderer_ExtensionEntryPoints.h"

namespace Renderer {

// The pixel format is copied at construction, so GetPixelFormat reports the value from when the
// context was made.
RenderingContext::RenderingContext(PAL::Window& window) : window_(&window), pixelFormat_(window.GetPixelFormat())
{
    PAL_TRACE_CALL("PAL::CreateGLContext", "Renderer::RenderingContext::RenderingContext");
    context_ = PAL::CreateGLContext(window.GetHandle());
    // A failed create is reported, but the constructor still finishes and context_ stays null.
    PAL::CheckWin32Call(context_ == nullptr);
}

RenderingContext::~RenderingContext()
{
    PAL_TRACE_CALL("PAL::MakeGLContextCurrent", "Renderer::RenderingContext::~RenderingContext");
    // Unbinds whatever context the window has before the delete, so the context is not current
    // when it is deleted.
    const bool released = PAL::MakeGLContextCurrent(window_->GetHandle(), nullptr);
    PAL::CheckWin32Call(!released);
    PAL::DeleteGLContext(context_); // SDL reports no failure of a delete
}

bool RenderingContext::MakeCurrent(PAL::Window* window)
{
    if (window != nullptr) {
        PAL_TRACE_CALL("PAL::MakeGLContextCurrent", "Renderer::RenderingContext::MakeCurrent");
        // Detaches the context from the old window before window_ moves to the new one.
        const bool released = PAL::MakeGLContextCurrent(window_->GetHandle(), nullptr);
        PAL::CheckWin32Call(!released);
        window_ = window;
    }
    PAL_TRACE_CALL("PAL::MakeGLContextCurrent", "Renderer::RenderingContext::MakeCurrent");
    const bool madeCurrent = PAL::MakeGLContextCurrent(window_->GetHandle(), context_);
    PAL::CheckWin32Call(!madeCurrent);
    // On failure the entry points and the extension list from the last successful bind stay as
    // they were.
    if (!madeCurrent) {
        return false;
    }
    LoadExtensionEntryPoints();
    // Clear first, because Fill only appends.
    extensions_.Clear();
    extensions_.Fill();
    return true;
}

} // namespace Renderer
