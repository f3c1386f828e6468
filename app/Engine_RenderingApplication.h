#pragma once

#include "app/Engine_Application.h"
#include "app/Engine_ApplicationSettings.h"
#include "app/Engine_RenderingWindow.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_Stopwatch.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "renderer/Renderer_AdapterInformation.h"
#include "renderer/Renderer_IRenderer.h"

#include <string>

namespace Engine {

// The application with a window, frame timing and the frame-rate lock; games
// derive from it. The frame stopwatch runs from BeginFrame to the end of EndFrame.
// With the lock on, EndFrame waits until the frame time has passed (one sleep until
// a quarter of a millisecond remains, then yielding through Idle), so a frame never
// ends early; a long frame is never made up for later.
//
// Construction, in order:
//   1. Engine::Application base (global application pointer).
//   2. The display adapter guard, acquired before anything else (declared as the
//      first member, ahead of the stopwatches).
//   3. Stopwatches zeroed; the window built with the settings' client size
//      (created hidden).
//   4. Global rendering application pointer; frame rate 1000, frame time 1 ms,
//      lock off, measured FPS 0. Run stopwatch started.
//   5. Full screen asked for: border off, moved to (0, 0), client size set,
//      topmost. Then: not resizable, no maximize box, shown, close callback set.
//   6. After step 5: the main mouse (Input::CreateMainMouse, bound to
//      GetWindow().GetHandle()), then the main keyboard (Input::CreateMainKeyboard),
//      then the renderer (Renderer::CreateRenderer) with DisplaySettings for the
//      client size taking refresh rate, multisample count, full screen and
//      vertical sync from the settings and this window. EndFrame presents through
//      it (raster commands, then the buffer swap).
// Destruction releases in reverse: renderer, keyboard, mouse, then the window and
// last the adapter guard.
class RenderingApplication : public Application {
public:
    explicit RenderingApplication(const ApplicationSettings& settings);

    void BeginFrame() override;
    void EndFrame() override;
    // Gives up the processor once (a zero-length sleep).
    virtual void Idle();

    // Target rate in frames per second; the frame time becomes 1000 / fps ms.
    void SetFrameRate(double framesPerSecond);
    double GetFrameRate() const { return frameRate_; }
    double GetFrameTime() const { return frameTime_; }
    void SetFixedFrameRate(bool on) { frameRateLocked_ = on; }
    bool IsFixedFrameRate() const { return frameRateLocked_; }
    // Frames per second measured by the last EndFrame (1000 / the frame's span).
    double GetFPS() const { return measuredFps_; }

    RenderingWindow& GetWindow() { return window_; }
    Input::Mouse* GetMouse() const { return mouse_.Get(); }
    Input::Keyboard* GetKeyboard() const { return keyboard_.Get(); }
    Renderer::IRenderer* GetRenderer() const { return renderer_.Get(); }

    // Forwarded to the renderer.
    void SetVSync(bool on);
    bool IsVSync() const;
    // Toggles the renderer's full screen when the wish differs from its display settings.
    void SetFullScreen(bool on);
    bool IsFullScreen() const;
    void ToggleFullScreen();

    // The folder from which sprite-animation images are read back when a saved
    // game is loaded.
    void SetCurrentDirectory(const char* path);
    const std::string& GetCurrentDirectory() const { return currentDirectory_; }

    // The close callback: quits the global application without vetoing.
    static void OnWindowClose(PAL::Window* window, bool* veto);

private:
    void ApplyWindowSettings(const ApplicationSettings& settings);
    void CreateRenderer(const ApplicationSettings& settings);
    void WaitForFrameEnd();

    Renderer::AdapterGuard adapterGuard_;
    Core::Stopwatch runStopwatch_;
    Core::Stopwatch frameStopwatch_;
    RenderingWindow window_;
    Core::SmartPointer<Input::Mouse> mouse_;
    Core::SmartPointer<Input::Keyboard> keyboard_;
    Core::SmartPointer<Renderer::IRenderer> renderer_;
    std::string currentDirectory_;
    double frameTime_ = 1.0;
    double frameRate_ = 1000.0;
    double measuredFps_ = 0.0;
    bool frameRateLocked_ = false;
};

// The rendering application constructed last; never cleared.
RenderingApplication* GetRenderingApplication();

} // namespace Engine
