#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace Renderer {

// OpenGL functions beyond OpenGL 1.1, looked up by name each time a context
// becomes current, so they always belong to the context made current last.
// Null until first loaded. The window system may hand out a function for any name,
// so a caller checks the extension list before calling one.
// (Swap interval and the window-system extension list are PAL's: PAL_GLContext.h.)
struct ExtensionEntryPoints {
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
    PFNGLSECONDARYCOLORPOINTERPROC glSecondaryColorPointer = nullptr;
    PFNGLFOGCOORDPOINTERPROC glFogCoordPointer = nullptr;
    PFNGLSECONDARYCOLORPOINTEREXTPROC glSecondaryColorPointerEXT = nullptr;
    PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
    PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
    PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB = nullptr;
    PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
    PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
    PFNGLMAPBUFFERARBPROC glMapBufferARB = nullptr;
    PFNGLUNMAPBUFFERARBPROC glUnmapBufferARB = nullptr;
};

// The process-wide entry points.
const ExtensionEntryPoints& GetExtensionEntryPoints();

// Looks every entry point up again on the current context.
void LoadExtensionEntryPoints();

} // namespace Renderer
