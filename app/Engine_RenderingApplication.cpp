#include "app/Engine_RenderingApplication.h"

#include "pal/PAL_Sleep.h"

namespace Engine {

namespace {

RenderingApplication* globalRenderingApplication = nullptr;

// Below this many milliseconds left in a frame the lock yields instead of sleeping.
constexpr double SleepMargin = 2.0;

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
}

RenderingApplication::~RenderingApplication() = default;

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

void RenderingApplication::BeginFrame()
{
    frameStopwatch_.Start();
}

void RenderingApplication::EndFrame()
{
    // The renderer's Present comes first here once the renderer exists.
    if (frameRateLocked_) {
        WaitForFrameEnd();
    }
    measuredFps_ = 1000.0 / frameStopwatch_.GetElapsedMilliseconds();
    frameStopwatch_.Reset();
}

void RenderingApplication::WaitForFrameEnd()
{
    for (double elapsed = frameStopwatch_.GetElapsedMilliseconds(); elapsed < frameTime_;
         elapsed = frameStopwatch_.GetElapsedMilliseconds()) {
        if (frameTime_ - elapsed > SleepMargin) {
            PAL::Sleep(1);
        } else {
            Idle();
        }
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
