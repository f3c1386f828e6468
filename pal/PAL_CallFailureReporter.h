#pragma once

#include <string>

namespace PAL {

// Guards platform calls (SDL, OpenGL) whose failure leaves the program unable to go
// on. A guarded call is written in three steps:
//
//     PAL_TRACE_CALL("SDL_GL_MakeCurrent", "PAL::Window::Destory");
//     const int result = SDL_GL_MakeCurrent(handle, nullptr);
//     PAL::CheckWin32Call(result != 0);
//
// The trace records the call and clears the calling thread's last error (errno and
// SDL's error text). The check does nothing unless the call failed and a last error
// is set: then it shows "The \"<call>\" function failed with error <code>: <text>"
// with the enclosing function, source file and line (the traced line + 1) in an
// "Error" box and ends the process at once, without unwinding. The code is errno,
// or 1 when only SDL reported the failure; the text is SDL's error when it has
// one, otherwise errno's description. The exit code is the error code's low 8 bits,
// or 1 when those are 0, so a reported failure never exits with 0.
void TraceWin32Call(const char* function, const char* enclosingFunction, int line, const char* sourceFile);
void CheckWin32Call(bool failed);

// The report text for a failed call (exposed for the reporter's tests).
std::string FormatCallFailure(const char* function, int errorCode, const char* errorText,
                              const char* enclosingFunction, const char* sourceFile, int line);

// The process exit code for an error code.
int GetFailureExitCode(int errorCode);

} // namespace PAL

#define PAL_TRACE_CALL(function, enclosingFunction) \
    ::PAL::TraceWin32Call(function, enclosingFunction, __LINE__, __FILE__)
