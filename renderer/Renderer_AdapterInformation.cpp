/*
 * Gathers the adapter's facts once, in the constructor, while a throwaway dummy context is
 * current, and switches between full screen and the desktop. Both full-screen paths go through
 * FindFullScreenMode, so a switch only aims at a mode the table holds and the display accepts. A
 * file-level pointer names the process-wide adapter, and a file-level count of live AdapterGuard
 * objects decides when a new one is created.
 */
#include "renderer/Renderer_AdapterInformation.h"

#include "pal/PAL_CallFailureReporter.h"
#include "pal/PAL_DisplayModes.h"
#include "pal/PAL_GLContext.h"
#include "pal/PAL_Window.h"
#include "renderer/Renderer_DummyRenderContext.h"
#include "renderer/Renderer_OpenGLExtensions.h"

#include <algorithm>

namespace Renderer {

namespace {

constexpr DisplayMode kInitialMode{100, 100, 16, 60};
constexpr const char* kMultisampleExtension = "GLX_ARB_multisample";
// The one pixel format SDL made the windows with.
constexpr std::int32_t kWindowPixelFormat = 1;

// Set only by CreateAdapter; the adapter's destructor clears it only when it still points at that
// adapter.
Adapter* processAdapter = nullptr;
std::int32_t guardCount = 0;

} // namespace

Adapter::Adapter() : fullScreenMode_(kInitialMode), currentMode_(DisplayModes::GetCurrentDisplayMode())
{
    // Lives to the end of the constructor, so every query below runs with a context current.
    DummyRenderContext dummy;
    FillWGLExtensions();
    swapControlAvailable_ = PAL::IsGLSwapControlAvailable();
    // Needs the extension list filled just above, and must come before FillPixelFormats, which
    // records sample counts only when this is true.
    multisampleAvailable_ = HasWGLExtension(kMultisampleExtension);
    FillPixelFormats();
}

Adapter::~Adapter()
{
    if (processAdapter == this) {
        processAdapter = nullptr;
    }
}

void Adapter::FillWGLExtensions()
{
    PAL_TRACE_CALL("PAL::GetPlatformGLExtensions", "Renderer::Adapter::FillWGLExtensions");
    const char* text = PAL::GetPlatformGLExtensions();
    PAL::CheckWin32Call(text == nullptr);
    SplitExtensionNames(text, wglExtensions_);
}

void Adapter::FillPixelFormats()
{
    PAL::GLFormat format;
    // On failure no format is listed, so GetPixelFormat answers 0 and no sample count is recorded.
    if (!PAL::DescribeCurrentGLFormat(format)) {
        return;
    }
    PixelFormat described;
    described.index = kWindowPixelFormat;
    described.colorBits = format.colorBits;
    described.redBits = format.redBits;
    described.greenBits = format.greenBits;
    described.blueBits = format.blueBits;
    described.alphaBits = format.alphaBits;
    described.depthBits = format.depthBits;
    described.stencilBits = format.stencilBits;
    described.samples = format.samples;
    described.sampleBuffers = format.sampleBuffers != 0;
    described.swapMethod = PixelFormat::SWAP_EXCHANGE;
    pixelFormats_.push_back(described);
    if (multisampleAvailable_) {
        AddSampleCount(described.samples);
        std::sort(sampleCounts_.begin(), sampleCounts_.end());
    }
}

void Adapter::AddSampleCount(std::int32_t count)
{
    if (std::find(sampleCounts_.begin(), sampleCounts_.end(), count) == sampleCounts_.end()) {
        sampleCounts_.push_back(count);
    }
}

// The request is not consulted: the answer is the index of the single described format, 1, or 0
// when none was described.
std::int32_t Adapter::GetPixelFormat(const PixelFormat&) const
{
    return pixelFormats_.empty() ? 0 : pixelFormats_.front().index;
}

bool Adapter::HasWGLExtension(const char* name) const
{
    return std::find(wglExtensions_.begin(), wglExtensions_.end(), name) != wglExtensions_.end();
}

std::optional<DisplayMode> Adapter::FindFullScreenMode(const DisplayMode& request) const
{
    // Not FindBestMode's pick: a mode narrower or shorter than the picture would show it
    // shrunk out of a back buffer too small for it, its edges lost; the window keeps it whole.
    const std::optional<DisplayMode> holding = displayModes_.FindFirstModeHolding(request);
    if (!holding.has_value() || !PAL::IsDisplayModeAvailable(*holding)) {
        return std::nullopt;
    }
    return holding;
}

bool Adapter::TestFullScreenMode() const
{
    return FindFullScreenMode(fullScreenMode_).has_value();
}

bool Adapter::ChangeDisplayMode(const DisplayMode& mode, PAL::Window& window)
{
    const std::optional<DisplayMode> best = FindFullScreenMode(mode);
    if (!best.has_value() || !PAL::EnterFullScreen(window.GetHandle(), *best)) {
        return false;
    }
    // The picture keeps the requested size, not the chosen mode's: asking for 800 x 600 on a
    // display whose first holding mode is 1024 x 768 enters 1024 x 768 with an 800 x 600 picture.
    window.SetPictureSize(static_cast<std::int32_t>(mode.width), static_cast<std::int32_t>(mode.height));
    return true;
}

void Adapter::SetFullScreen(bool on, PAL::Window& window)
{
    if (on && !fullScreenActive_) {
        fullScreenActive_ = ChangeDisplayMode(fullScreenMode_, window);
    } else if (!on && fullScreenActive_ && PAL::LeaveFullScreen(window.GetHandle())) {
        // Reached only when leaving succeeded; a failed leave keeps the flag true. A 0 x 0 size
        // hands the window back its own picture size.
        fullScreenActive_ = false;
        window.SetPictureSize(0, 0);
    }
}

Core::SmartPointer<Adapter> GetAdapter()
{
    return Core::SmartPointer<Adapter>(processAdapter);
}

Core::SmartPointer<Adapter> CreateAdapter()
{
    processAdapter = new (__FILE__, __LINE__) Adapter();
    return Core::SmartPointer<Adapter>(processAdapter);
}

// Post-increment: the first guard sees 0 and creates the adapter, and every later guard reuses it.
AdapterGuard::AdapterGuard() : adapter_(guardCount++ == 0 ? CreateAdapter() : GetAdapter()) {}

AdapterGuard::~AdapterGuard()
{
    --guardCount;
    adapter_ = nullptr;
}

} // namespace Renderer
