/*
 * Holds the diagnostics switch and builds file paths from the executable's folder, converted to
 * the native path form.
 */
#include "renderer/Renderer_Diagnostics.h"

#include "pal/PAL_Path.h"

namespace Renderer {

bool DiagnosticsEnabled = false;

Core::String GetDiagnosticFilePath(const char* fileName)
{
    const Core::String enginePath = Core::String(PAL::GetExecutableDirectory()) + "\\" + fileName;
    return Core::String(PAL::ToNativePath(enginePath.c_str()));
}

} // namespace Renderer
