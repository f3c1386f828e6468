/*
 * Records the last traced platform call and, when a checked call failed with an error set, reports
 * it in a message box and ends the process. TraceWin32Call must run just before the guarded call:
 * it stores the names in one process-wide record and clears errno and SDL's error, so
 * CheckWin32Call sees only errors raised after the trace.
 */
#include "pal/PAL_CallFailureReporter.h"

#include "pal/PAL_MessageBox.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace PAL {

namespace {

struct TracedCall {
    const char* function = "";
    const char* enclosingFunction = "";
    const char* sourceFile = "";
    int line = 0;
};

TracedCall lastCall;

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

void TraceWin32Call(const char* function, const char* enclosingFunction, int line, const char* sourceFile)
{
    lastCall = {OrEmpty(function), OrEmpty(enclosingFunction), OrEmpty(sourceFile), line + 1};
    errno = 0;
    SDL_ClearError();
}

std::string FormatCallFailure(const char* function, int errorCode, const char* errorText,
                              const char* enclosingFunction, const char* sourceFile, int line)
{
    static constexpr const char* kFormat =
        "The \"%s\" function failed with error %d: %s\nEnclosing Function: %s\nFile: %s\nLine: %d";
    // The first pass only measures. The second writes into a string of that length; size + 1
    // covers the terminator that std::string keeps.
    const int length = std::snprintf(nullptr, 0, kFormat, function, errorCode, errorText, enclosingFunction,
                                     sourceFile, line);
    std::string report(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(report.data(), report.size() + 1, kFormat, function, errorCode, errorText, enclosingFunction,
                  sourceFile, line);
    return report;
}

int GetFailureExitCode(int errorCode)
{
    const int lowBits = errorCode & 0xFF;
    // Error 256 has low bits 0 and exits with 1; error 300 exits with 44.
    return lowBits != 0 ? lowBits : 1;
}

void CheckWin32Call(bool failed)
{
    const int savedErrno = errno;
    const char* sdlError = SDL_GetError();
    const bool sdlReported = sdlError != nullptr && sdlError[0] != '\0';
    // A failure with neither errno nor SDL's text set goes unreported.
    if (!failed || (savedErrno == 0 && !sdlReported)) {
        return;
    }
    const int errorCode = savedErrno != 0 ? savedErrno : 1;
    const std::string report = FormatCallFailure(lastCall.function, errorCode,
                                                 sdlReported ? sdlError : std::strerror(savedErrno),
                                                 lastCall.enclosingFunction, lastCall.sourceFile, lastCall.line);
    Core::ShowMessageBox("Error", report.c_str(), Core::MessageBoxIcon::Error, Core::MessageBoxButton::Ok);
    // _Exit runs no destructors or atexit handlers.
    std::_Exit(GetFailureExitCode(errorCode));
}

} // namespace PAL
