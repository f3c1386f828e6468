#pragma once

#include <cstdint>

struct SDL_Window;

namespace PAL {

// An OpenGL context (SDL's).
using GLContext = void*;

// The pixel format of the current context's window as the driver reports it.
struct GLFormat {
    std::int32_t colorBits = 0; // the whole colour buffer, alpha included
    std::int32_t redBits = 0;
    std::int32_t greenBits = 0;
    std::int32_t blueBits = 0;
    std::int32_t alphaBits = 0;
    std::int32_t depthBits = 0;
    std::int32_t stencilBits = 0;
    std::int32_t samples = 0;
    std::int32_t sampleBuffers = 0;
    bool doubleBuffered = false;
};

// Creates a context for the window and makes it current; null on failure.
GLContext CreateGLContext(SDL_Window* window);

// Makes the context current on the window; a null context leaves none current.
bool MakeGLContextCurrent(SDL_Window* window, GLContext context);

void DeleteGLContext(GLContext context);

// Whether some context is current on this thread.
bool HasCurrentGLContext();

// Reads the current context's pixel format; false without a current context.
bool DescribeCurrentGLFormat(GLFormat& format);

// An OpenGL function of the current driver by name (null when the driver has no
// such name; GLX may hand out a function for any name, so callers check the
// extension lists before they call one).
void* GetGLProcAddress(const char* name);

// The window-system (GLX) extension names of the current context's display,
// separated by spaces; null without a current context.
const char* GetPlatformGLExtensions();

// Sets how many vertical retraces a buffer swap waits for; false when the driver
// cannot control it.
bool SetGLSwapInterval(std::int32_t interval);
std::int32_t GetGLSwapInterval();

// Whether the current context lets the swap interval be set.
bool IsGLSwapControlAvailable();

// Shows the back buffer of the window's current context.
void SwapGLBuffers(SDL_Window* window);

} // namespace PAL
