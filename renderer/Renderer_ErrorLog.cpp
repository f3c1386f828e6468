/*
 * Opens OpenGLErrors.txt for writing, emptying it, only when diagnostics are on; the destructor
 * closes the file if it opened.
 */
#include "renderer/Renderer_ErrorLog.h"

#include "renderer/Renderer_Diagnostics.h"

namespace Renderer {

ErrorLog::ErrorLog()
{
    if (DiagnosticsEnabled) {
        file_ = std::fopen(GetDiagnosticFilePath("OpenGLErrors.txt").c_str(), "w");
    }
}

ErrorLog::~ErrorLog()
{
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

} // namespace Renderer
