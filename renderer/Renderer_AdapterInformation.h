#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "pal/PAL_Video.h"
#include "renderer/Renderer_DisplayMode.h"
#include "renderer/Renderer_DisplayModes.h"
#include "renderer/Renderer_PixelFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PAL {
class Window;
}

namespace Renderer {

// What the process knows about the graphics adapter, gathered once before any real
// rendering context exists: the display modes, the window-system (GLX) extensions
// of the OpenGL driver, the pixel format windows are made with and its multisample
// counts. It also switches the display to full screen and back.
class Adapter : public Core::Object {
public:
    Adapter();
    ~Adapter() override;
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;

    // The pixel-format index that best serves the request; 0 when there is none.
    std::int32_t GetPixelFormat(const PixelFormat& request) const;

    // Whether the window-system extension list holds exactly this name.
    bool HasWGLExtension(const char* name) const;

    // The full-screen mode the next switch aims at (100 x 100, 16 bits, 60 Hz at first).
    void SetFullScreenMode(const DisplayMode& mode) { fullScreenMode_ = mode; }
    const DisplayMode& GetFullScreenMode() const { return fullScreenMode_; }
    // Whether the display has a mode that holds the full-screen mode (at least as wide
    // and at least as high) and would accept it.
    bool TestFullScreenMode() const;
    // Shows the window full screen in the first mode that holds the given one, its
    // picture at the given one's size: a larger mode (a display without one of that
    // size) shows the picture whole, scaled (PAL::Window::SetPictureSize). False when
    // the display has no such mode or refuses it.
    bool ChangeDisplayMode(const DisplayMode& mode, PAL::Window& window);
    // Enters full screen in the full-screen mode, or leaves it back to the desktop mode
    // and the window's own picture size; does nothing when already in the asked state
    // or when the switch fails.
    void SetFullScreen(bool on, PAL::Window& window);
    bool IsFullScreen() const { return fullScreenActive_; }

    bool IsSwapControlAvailable() const { return swapControlAvailable_; }
    bool IsMultisampleAvailable() const { return multisampleAvailable_; }
    const DisplayModes& GetDisplayModes() const { return displayModes_; }
    // The desktop mode when the adapter was made.
    const DisplayMode& GetCurrentMode() const { return currentMode_; }
    const std::vector<PixelFormat>& GetPixelFormats() const { return pixelFormats_; }
    // Distinct and ascending.
    const std::vector<std::int32_t>& GetSampleCounts() const { return sampleCounts_; }
    const std::vector<std::string>& GetWGLExtensions() const { return wglExtensions_; }

private:
    // The first mode that holds the requested one (DisplayModes::FindFirstModeHolding);
    // nothing when there is none or the display does not offer it.
    std::optional<DisplayMode> FindFullScreenMode(const DisplayMode& request) const;
    // Each runs with the dummy context current.
    void FillWGLExtensions();
    void FillPixelFormats();
    void AddSampleCount(std::int32_t count);

    // Keeps video started while the adapter lives, so its display queries share one start.
    PAL::VideoSession video_;
    bool swapControlAvailable_ = false;
    bool fullScreenActive_ = false;
    bool multisampleAvailable_ = false;
    DisplayModes displayModes_;
    DisplayMode fullScreenMode_;
    DisplayMode currentMode_;
    std::vector<PixelFormat> pixelFormats_;
    std::vector<std::int32_t> sampleCounts_;
    std::vector<std::string> wglExtensions_;
};

// The process-wide adapter; null before the first guard and after the last.
Core::SmartPointer<Adapter> GetAdapter();
// Makes a new adapter and makes it the process-wide one.
Core::SmartPointer<Adapter> CreateAdapter();

// Keeps the process-wide adapter alive: the first guard creates it, later guards
// share it, and it goes when the last guard does.
class AdapterGuard {
public:
    AdapterGuard();
    ~AdapterGuard();
    AdapterGuard(const AdapterGuard&) = delete;
    AdapterGuard& operator=(const AdapterGuard&) = delete;

    Adapter* Get() const { return adapter_.Get(); }
    Adapter* operator->() const { return adapter_.Get(); }

private:
    Core::SmartPointer<Adapter> adapter_;
};

} // namespace Renderer
