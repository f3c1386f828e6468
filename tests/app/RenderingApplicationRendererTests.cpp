/*
 * Checks that a RenderingApplication builds its renderer from its ApplicationSettings and drains
 * queued drawing each frame. A 160 by 120 application at 60 Hz must expose the same renderer as
 * the global Renderer::GetRenderer(). Its display settings must match and point at its own window.
 * It must start with vsync on and windowed.
 */
#include "app/Engine_RenderingApplication.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "renderer/Renderer_Surface.h"
#include "tests/pal/X11TestTools.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderingApplicationRenderer, CreatedFromTheSettingsAndPresentedEveryFrame)
{
    if (!TestTools::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    Engine::ApplicationSettings settings(160, 120);
    settings.refreshRate = 60;
    Engine::RenderingApplication application(settings);
    Renderer::IRenderer* renderer = application.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(Renderer::GetRenderer().Get(), renderer);
    const Renderer::DisplaySettings display = renderer->GetDisplaySettings();
    EXPECT_EQ(display.width, 160);
    EXPECT_EQ(display.height, 120);
    EXPECT_EQ(display.refreshRate, 60);
    EXPECT_EQ(display.window, &application.GetWindow());
    EXPECT_TRUE(application.IsVSync());
    EXPECT_FALSE(application.IsFullScreen());
    application.SetFullScreen(false);
    EXPECT_FALSE(application.IsFullScreen());

    // The cast assumes the renderer is an OGLRenderer, because only that type gives the queued
    // raster command count read at the end.
    auto& ogl = static_cast<Renderer::OGLRenderer&>(*renderer);
    const Core::SmartPointer<Renderer::Surface> surface(new (__FILE__, __LINE__) Renderer::Surface(4, 4));
    renderer->QueueDrawSurface(surface, 0, 0, 0, 0, 4, 4, false, false);
    application.BeginFrame();
    application.EndFrame();
    // One draw was queued before the frame pair, so a count of 0 shows that BeginFrame and
    // EndFrame together emptied the queue.
    EXPECT_EQ(ogl.GetQueuedRasterCommandCount(), 0u);
}

} // namespace
