/*
 * Checks how a failed platform call is reported: the text FormatCallFailure builds, the exit code
 * GetFailureExitCode derives, and the whole path of trace, check, message box and exit. Death
 * tests route the box to stderr through PrintMessageBox so EXPECT_EXIT can match its text in the
 * child's output.
 */
#include "pal/PAL_CallFailureReporter.h"
#include "pal/PAL_MessageBox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>

namespace {

// Shows the box on stderr, where the death tests read it.
std::int32_t PrintMessageBox(const char* caption, const char* text, std::int32_t icon, std::int32_t buttons)
{
    std::fprintf(stderr, "[box %s|%d|%d]\n%s\n", caption, icon, buttons, text);
    // Returning Ok lets the reporter go on to end the process.
    return Core::MessageBoxButton::Ok;
}

void FailWithErrno(int error)
{
    PAL::SetMessageBoxHandler(&PrintMessageBox);
    // Traced at 669, this call is reported as Line: 670 in the death test below.
    PAL::TraceWin32Call("SDL_GL_MakeCurrent", "PAL::Window::Destory", 669, "PAL_Window.cpp");
    errno = error;
    // true marks the traced call as failed; with errno set, the reporter shows the box and exits.
    PAL::CheckWin32Call(true);
}

void FailWithSdlError()
{
    PAL::SetMessageBoxHandler(&PrintMessageBox);
    PAL_TRACE_CALL("SDL_CreateWindow", "PAL::Window::Window");
    SDL_SetError("No available video device");
    PAL::CheckWin32Call(true);
}

} // namespace

TEST(CallFailureReporter, ComposesTheReport)
{
    EXPECT_EQ(PAL::FormatCallFailure("SDL_CreateWindow", 2, "No such file or directory", "PAL::Window::Window",
                                     "PAL_Window", 670),
              "The \"SDL_CreateWindow\" function failed with error 2: No such file or directory\n"
              "Enclosing Function: PAL::Window::Window\nFile: PAL_Window\nLine: 670");
}

TEST(CallFailureReporter, ExitCodesKeepEightBitsAndNeverZero)
{
    // The low eight bits are kept and a zero result becomes 1: 256 gives 1, and 0x1FF gives 0xFF.
    const std::array<std::pair<int, int>, 5> cases = {{{2, 2}, {1, 1}, {255, 255}, {256, 1}, {0x1FF, 0xFF}}};
    for (const auto& [error, exitCode] : cases) {
        EXPECT_EQ(PAL::GetFailureExitCode(error), exitCode) << error;
    }
}

TEST(CallFailureReporterDeathTest, ReportsAnErrnoFailureAndExitsWithItsCode)
{
    EXPECT_EXIT(FailWithErrno(ENOENT), ::testing::ExitedWithCode(ENOENT),
                "\\[box Error\\|3\\|32\\]\nThe \"SDL_GL_MakeCurrent\" function failed with error 2: No such file or "
                "directory\nEnclosing Function: PAL::Window::Destory\nFile: PAL_Window.cpp\nLine: 670");
}

TEST(CallFailureReporterDeathTest, ReportsAnSdlFailureWithCodeOne)
{
    EXPECT_EXIT(FailWithSdlError(), ::testing::ExitedWithCode(1),
                "failed with error 1: No available video device\nEnclosing Function: PAL::Window::Window");
}

TEST(CallFailureReporterDeathTest, ExitCodeOfAMultipleOf256IsOne)
{
    EXPECT_EXIT(FailWithErrno(512), ::testing::ExitedWithCode(1), "failed with error 512");
}

TEST(CallFailureReporter, GoesOnWhenNothingFailedOrNoErrorIsSet)
{
    PAL::TraceWin32Call("SDL_SetWindowTitle", "Tests", 1, "Tests");
    // Tracing is expected to clear errno, so true with no error set returns.
    EXPECT_EQ(errno, 0);
    PAL::CheckWin32Call(true);

    PAL::TraceWin32Call("SDL_SetWindowTitle", "Tests", 1, "Tests");
    errno = EINVAL;
    // false means the call succeeded, so the set errno is ignored.
    PAL::CheckWin32Call(false);
    SUCCEED();
}
