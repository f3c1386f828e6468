/*
 * Tests of the rendering application: the settings defaults, the window that the settings produce,
 * the frame lock's timing and the close callback. Each fixture test builds a real window, so it is
 * skipped without an X display. A frame is driven by hand as BeginFrame, a sleep that stands in
 * for the update's work, and EndFrame, and the timings are compared in milliseconds against 1000
 * divided by the frame rate.
 */
#include "app/Engine_RenderingApplication.h"
#include "core/Core_Time.h"
#include "pal/PAL_MessagePump.h"
#include "tests/pal/X11TestTools.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

class RenderingApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestTools::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
    }

    // Runs one frame whose update takes the given time; returns the frame's span
    // from BeginFrame to the end of EndFrame.
    static double RunFrame(Engine::RenderingApplication& application, int updateMilliseconds)
    {
        const double start = Core::GetTime();
        application.BeginFrame();
        // The sleep sits between the two calls, so an unlocked frame's span includes it, while a
        // locked frame is padded on top of it up to the frame time.
        std::this_thread::sleep_for(std::chrono::milliseconds(updateMilliseconds));
        application.EndFrame();
        return Core::GetTime() - start;
    }
};

} // namespace

// A plain TEST rather than the fixture, so it runs even without a display.
TEST(ApplicationSettings, DefaultsAfterTheClientSize)
{
    const Engine::ApplicationSettings settings(800, 600);
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_EQ(settings.refreshRate, 85);
    EXPECT_EQ(settings.multisampleCount, 0);
    EXPECT_FALSE(settings.fullScreen);
    EXPECT_TRUE(settings.verticalSync);
}

TEST_F(RenderingApplicationTest, StartsWithAShownFixedSizeWindowAndNoFrameLock)
{
    Engine::RenderingApplication application(Engine::ApplicationSettings(320, 240));
    EXPECT_EQ(Engine::GetApplication(), &application);
    EXPECT_EQ(Engine::GetRenderingApplication(), &application);
    EXPECT_STREQ(application.GetClassName(), "Object");
    // The frame time is 1000 divided by the rate: 1000/1000 gives 1 ms here, and 1000/60 gives
    // about 16.67 ms after SetFrameRate below.
    EXPECT_EQ(application.GetFrameRate(), 1000.0);
    EXPECT_EQ(application.GetFrameTime(), 1.0);
    EXPECT_FALSE(application.IsFixedFrameRate());
    EXPECT_EQ(application.GetFPS(), 0.0);
    EXPECT_EQ(application.GetCurrentDirectory(), "");

    PAL::Window& window = application.GetWindow();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(window.IsResizable());
    EXPECT_FALSE(window.HasMaximizeBox());
    EXPECT_TRUE(window.HasBorder());
    const Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0U);
    EXPECT_EQ(flags & SDL_WINDOW_RESIZABLE, 0U);
    std::int32_t width = 0;
    std::int32_t height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    application.SetFrameRate(60.0);
    EXPECT_EQ(application.GetFrameRate(), 60.0);
    EXPECT_DOUBLE_EQ(application.GetFrameTime(), 1000.0 / 60.0);
}

TEST_F(RenderingApplicationTest, FullScreenSettingsTakeTheWholeScreenWithoutBorder)
{
    Engine::ApplicationSettings settings(640, 480);
    settings.fullScreen = true;
    Engine::RenderingApplication application(settings);
    PAL::Window& window = application.GetWindow();
    EXPECT_FALSE(window.HasBorder());
    std::int32_t x = -1;
    std::int32_t y = -1;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    const Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0U);
    // A full-screen window is expected to sit at 0,0 and to be flagged both borderless and always
    // on top.
    EXPECT_NE(flags & SDL_WINDOW_ALWAYS_ON_TOP, 0U);
}

TEST_F(RenderingApplicationTest, LockedFramesLastAtLeastTheFrameTime)
{
    Engine::RenderingApplication application(Engine::ApplicationSettings(320, 240));
    application.SetFrameRate(60.0);
    application.SetFixedFrameRate(true);
    for (int frame = 0; frame < 3; ++frame) {
        // The update takes only 2 ms, yet the locked frame must last at least 16.67 ms, which
        // keeps the measured FPS at 60 or below.
        EXPECT_GE(RunFrame(application, 2), 1000.0 / 60.0);
        EXPECT_LE(application.GetFPS(), 60.0);
        EXPECT_GT(application.GetFPS(), 0.0);
    }
}

// The lock sleeps through the frame and spins only its last fraction of a
// millisecond: every Idle comes in that fraction (a sleep may wake later, never
// earlier).
TEST_F(RenderingApplicationTest, TheLockYieldsOnlyInTheFramesLastFractionOfAMillisecond)
{
    class Recorder : public Engine::RenderingApplication {
    public:
        using RenderingApplication::RenderingApplication;
        // Records how soon after the frame start any Idle call comes, then keeps the base
        // behaviour.
        void Idle() override
        {
            earliestIdle = std::min(earliestIdle, Core::GetTime() - frameStart);
            RenderingApplication::Idle();
        }
        double frameStart = 0.0;
        // Starts far above any frame span, so the first Idle's time always replaces it.
        double earliestIdle = 1.0e9;
    };
    Recorder application(Engine::ApplicationSettings(320, 240));
    application.SetFrameRate(60.0);
    application.SetFixedFrameRate(true);
    for (int frame = 0; frame < 3; ++frame) {
        // Taken before the frame's own start: a pause between the two only shortens the
        // frame as the lock counts it, never as this test does.
        application.frameStart = Core::GetTime();
        application.BeginFrame();
        application.EndFrame();
    }
    // At 60 frames per second, no Idle may come before 16.67 − 0.5 = 16.17 ms into a frame.
    EXPECT_GE(application.earliestIdle, 1000.0 / 60.0 - 0.5);
}

TEST_F(RenderingApplicationTest, UnlockedFramesMeasureTheirOwnSpan)
{
    Engine::RenderingApplication application(Engine::ApplicationSettings(320, 240));
    application.SetFrameRate(60.0);
    RunFrame(application, 5);
    // The span is at least the 5 ms sleep, so the FPS can be at most 1000/5 = 200.
    EXPECT_LE(application.GetFPS(), 1000.0 / 5.0);
    EXPECT_GT(application.GetFPS(), 0.0);
}

TEST_F(RenderingApplicationTest, CloseCallbackQuitsWithoutVeto)
{
    Engine::RenderingApplication application(Engine::ApplicationSettings(320, 240));
    bool veto = true;
    // The veto is set to true first, so the check below proves that the callback cleared it.
    Engine::RenderingApplication::OnWindowClose(&application.GetWindow(), &veto);
    EXPECT_FALSE(veto);
    // The first pump sees the quit that the callback caused and returns false; once that quit is
    // consumed, the next pump returns true.
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());
}
