#include "app/Engine_RenderingApplication.h"

#include "pal/PAL_Sleep.h"
#include "renderer/Renderer_DisplaySettings.h"

namespace Engine {

namespace {

RenderingApplication* globalRenderingApplication = nullptr;

// The last milliseconds of a locked frame, which the lock spins through instead of
// sleeping: a fraction of a millisecond, so an idle screen does not keep a core busy.
constexpr double kSpinMargin = 0.25;

} // namespace

RenderingApplication::RenderingApplication(const ApplicationSettings& settings)
    : window_(settings.width, settings.height)
{
    globalRenderingApplication = this;
    runStopwatch_.Start();
    ApplyWindowSettings(settings);
    mouse_ = Input::CreateMainMouse();
    mouse_->SetWindow(window_.GetHandle());
    keyboard_ = Input::CreateMainKeyboard();
    CreateRenderer(settings);
}

void RenderingApplication::ApplyWindowSettings(const ApplicationSettings& settings)
{
    if (settings.fullScreen) {
        window_.SetBorder(false);
        window_.SetPosition(0, 0);
        window_.SetClientSize(settings.width, settings.height);
        window_.SetTopMost(true);
    }
    window_.SetResizable(false);
    window_.SetMaximizeBox(false);
    window_.SetVisible(true);
    window_.SetCloseCallback(&RenderingApplication::OnWindowClose);
}

void RenderingApplication::CreateRenderer(const ApplicationSettings& settings)
{
    Renderer::DisplaySettings display(settings.width, settings.height);
    display.refreshRate = settings.refreshRate;
    display.multisampleCount = settings.multisampleCount;
    display.fullScreen = settings.fullScreen;
    display.verticalSync = settings.verticalSync;
    display.window = &window_;
    renderer_ = Renderer::CreateRenderer(display);
}

void RenderingApplication::BeginFrame()
{
    frameStopwatch_.Start();
}

void RenderingApplication::EndFrame()
{
    renderer_->Present();
    if (frameRateLocked_) {
        WaitForFrameEnd();
    }
    measuredFps_ = 1000.0 / frameStopwatch_.GetElapsedMilliseconds();
    frameStopwatch_.Reset();
}

// One sleep to just before the frame is due, then Idle for the rest: a sleep wakes
// late by the scheduler's delay, which the short spin leaves out of the frame's span.
void RenderingApplication::WaitForFrameEnd()
{
    PAL::SleepFor(frameTime_ - frameStopwatch_.GetElapsedMilliseconds() - kSpinMargin);
    while (frameStopwatch_.GetElapsedMilliseconds() < frameTime_) {
        Idle();
    }
}

void RenderingApplication::Idle()
{
    PAL::Sleep(0);
}

void RenderingApplication::SetFrameRate(double framesPerSecond)
{
    frameRate_ = framesPerSecond;
    frameTime_ = 1000.0 / framesPerSecond;
}

void RenderingApplication::SetVSync(bool on)
{
    renderer_->SetVSync(on);
}

bool RenderingApplication::IsVSync() const
{
    return renderer_->IsVSync();
}

void RenderingApplication::SetFullScreen(bool on)
{
    if (on != IsFullScreen()) {
        renderer_->ToggleFullScreen();
    }
}

bool RenderingApplication::IsFullScreen() const
{
    return renderer_->GetDisplaySettings().fullScreen;
}

void RenderingApplication::ToggleFullScreen()
{
    renderer_->ToggleFullScreen();
}

void RenderingApplication::SetCurrentDirectory(const char* path)
{
    currentDirectory_ = path != nullptr ? path : "";
}

void RenderingApplication::OnWindowClose(PAL::Window*, bool* veto)
{
    if (Application* application = GetApplication()) {
        application->Quit();
    }
    if (veto != nullptr) {
        *veto = false;
    }
}

RenderingApplication* GetRenderingApplication()
{
    return globalRenderingApplication;
}

} // namespace Engine
