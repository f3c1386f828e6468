#pragma once

#include "core/Core_String.h"

namespace Renderer {

// When true the renderer writes "OpenGL Information.txt" and opens "OpenGLErrors.txt",
// and the display-mode table writes "DisplayModes.txt", all in the program's folder.
// Off; nothing in the engine turns it on.
extern bool DiagnosticsEnabled;

// The path of a diagnostic file of that name in the program's folder.
Core::String GetDiagnosticFilePath(const char* fileName);

} // namespace Renderer
