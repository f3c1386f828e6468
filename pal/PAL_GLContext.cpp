#include "pal/PAL_GLContext.h"

#include <GL/glx.h>
#include <SDL.h>
#include <malloc.h>

namespace PAL {

namespace {

std::int32_t ReadAttribute(SDL_GLattr attribute)
{
    int value = 0;
    return SDL_GL_GetAttribute(attribute, &value) == 0 ? value : 0;
}

// The freed top of the heap kept for later frames, and the margin the heap grows by.
constexpr int kHeapTrimThreshold = 64 << 20;
constexpr int kHeapTopPad = 16 << 20;

// Mesa's software renderer allocates and frees its per-frame buffers (binned scene
// data, uploaded vertices), megabytes for a busy frame, on the heap. With glibc's
// default thresholds the freed top of the heap went back to the kernel at the end of
// every frame and the next frame faulted it in again page by page: at 1000 GUI buttons
// about 20 brk calls a frame and a third of the frame's time, at 4000 glyphs a fifth.
// Set once for the process, before the first context draws anything.
void KeepFreedHeapForLaterFrames()
{
    static const bool kept = [] {
        mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold);
        mallopt(M_TOP_PAD, kHeapTopPad);
        return true;
    }();
    static_cast<void>(kept);
}

} // namespace

GLContext CreateGLContext(SDL_Window* window)
{
    KeepFreedHeapForLaterFrames();
    return window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
}

bool MakeGLContextCurrent(SDL_Window* window, GLContext context)
{
    return SDL_GL_MakeCurrent(window, context) == 0;
}

void DeleteGLContext(GLContext context)
{
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
    }
}

bool HasCurrentGLContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

bool DescribeCurrentGLFormat(GLFormat& format)
{
    if (!HasCurrentGLContext()) {
        return false;
    }
    format.colorBits = ReadAttribute(SDL_GL_BUFFER_SIZE);
    format.redBits = ReadAttribute(SDL_GL_RED_SIZE);
    format.greenBits = ReadAttribute(SDL_GL_GREEN_SIZE);
    format.blueBits = ReadAttribute(SDL_GL_BLUE_SIZE);
    format.alphaBits = ReadAttribute(SDL_GL_ALPHA_SIZE);
    format.depthBits = ReadAttribute(SDL_GL_DEPTH_SIZE);
    format.stencilBits = ReadAttribute(SDL_GL_STENCIL_SIZE);
    format.samples = ReadAttribute(SDL_GL_MULTISAMPLESAMPLES);
    format.sampleBuffers = ReadAttribute(SDL_GL_MULTISAMPLEBUFFERS);
    format.doubleBuffered = ReadAttribute(SDL_GL_DOUBLEBUFFER) != 0;
    return true;
}

void* GetGLProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

const char* GetPlatformGLExtensions()
{
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) {
        return nullptr;
    }
    return glXQueryExtensionsString(display, DefaultScreen(display));
}

bool SetGLSwapInterval(std::int32_t interval)
{
    return SDL_GL_SetSwapInterval(interval) == 0;
}

std::int32_t GetGLSwapInterval()
{
    return SDL_GL_GetSwapInterval();
}

bool IsGLSwapControlAvailable()
{
    return HasCurrentGLContext() && SetGLSwapInterval(GetGLSwapInterval());
}

void SwapGLBuffers(SDL_Window* window)
{
    SDL_GL_SwapWindow(window);
}

} // namespace PAL
