/*
 * Keeps one process-wide table of OpenGL extension function pointers and refills it by name from
 * the current context through PAL::GetGLProcAddress. Callers only read it through
 * GetExtensionEntryPoints; LoadExtensionEntryPoints alone writes it.
 */
#include "renderer/Renderer_ExtensionEntryPoints.h"

#include "pal/PAL_GLContext.h"

namespace Renderer {

namespace {

ExtensionEntryPoints entryPoints;

template <class Function>
void Load(Function& function, const char* name)
{
    // Function is deduced from the field, so the cast gives each generic address its own
    // function-pointer type.
    function = reinterpret_cast<Function>(PAL::GetGLProcAddress(name));
}

} // namespace

const ExtensionEntryPoints& GetExtensionEntryPoints()
{
    return entryPoints;
}

void LoadExtensionEntryPoints()
{
    Load(entryPoints.glActiveTextureARB, "glActiveTextureARB");
    Load(entryPoints.glClientActiveTextureARB, "glClientActiveTextureARB");
    Load(entryPoints.glSecondaryColorPointer, "glSecondaryColorPointer");
    Load(entryPoints.glFogCoordPointer, "glFogCoordPointer");
    Load(entryPoints.glSecondaryColorPointerEXT, "glSecondaryColorPointerEXT");
    Load(entryPoints.glBindBufferARB, "glBindBufferARB");
    Load(entryPoints.glBufferDataARB, "glBufferDataARB");
    Load(entryPoints.glBufferSubDataARB, "glBufferSubDataARB");
    Load(entryPoints.glDeleteBuffersARB, "glDeleteBuffersARB");
    Load(entryPoints.glGenBuffersARB, "glGenBuffersARB");
    Load(entryPoints.glMapBufferARB, "glMapBufferARB");
    Load(entryPoints.glUnmapBufferARB, "glUnmapBufferARB");
}

} // namespace Renderer
