/*
 * Tests PAL::Window, the message pump and the picture placement helpers; the window tests run
 * against a real X display. WindowTest skips when no display is reachable and resets the close
 * counters it shares across tests. Windows are queried through SDL and through a raw X11
 * connection, with WaitForServer first so the server has handled what SDL sent. The placement
 * tests need no display and check centring, fitting a picture into a client area, and mapping
 * between screen points and picture pixels.
 */
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Mouse.h"
#include "pal/PAL_Path.h"
#include "pal/PAL_Window.h"
#include "tests/pal/IconTestFiles.h"
#include "tests/pal/X11TestTools.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>

#include <sys/wait.h>

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestTools::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        // The counters are static so the plain-function callback can reach them; without this
        // reset, a close in one test would count in the next.
        closeRequests = 0;
        vetoClose = false;
    }

    static void CountCloseRequest(PAL::Window*, bool* veto)
    {
        // Every request is counted; vetoClose then decides through veto whether the close goes
        // ahead.
        ++closeRequests;
        *veto = vetoClose;
    }

    static TestTools::X11Window GetX11Window(const PAL::Window& window)
    {
        return TestTools::GetX11Window(window.GetHandle());
    }

    // Pumps until the quit message arrives; false when none comes within twenty seconds,
    // far longer than a busy machine takes.
    static bool PumpUntilQuit()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // PumpMessages returns false once it meets the quit message, and the one-millisecond
            // delay keeps the loop from spinning.
            if (!PAL::PumpMessages()) {
                return true;
            }
            SDL_Delay(1);
        }
        return false;
    }

    static void PostWindowClose(const PAL::Window& window)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        // The event carries this window's SDL id, so it reaches the window as a close request
        // without any X traffic.
        event.window.windowID = SDL_GetWindowID(window.GetHandle());
        SDL_PushEvent(&event);
    }

    static inline int closeRequests = 0;
    static inline bool vetoClose = false;
};

} // namespace

TEST_F(WindowTest, IsCreatedHiddenCentredAndOpenGLReady)
{
    PAL::Window window(800, 600);
    ASSERT_NE(window.GetHandle(), nullptr);
    const Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
    EXPECT_NE(flags & SDL_WINDOW_OPENGL, 0U);
    EXPECT_NE(flags & SDL_WINDOW_HIDDEN, 0U);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(window.HasBorder());
    EXPECT_TRUE(window.IsResizable());
    EXPECT_STREQ(window.GetTitle(), "");
    EXPECT_EQ(window.GetPixelFormat(), 0);

    std::int32_t width = 0;
    std::int32_t height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    std::int32_t x = 0;
    std::int32_t y = 0;
    SDL_GetWindowPosition(window.GetHandle(), &x, &y);
    // The window is centred in the usable area, with each half rounded down by integer division.
    EXPECT_EQ(x, usable.x + (usable.w - 800) / 2);
    EXPECT_EQ(y, usable.y + (usable.h - 600) / 2);

    TestTools::X11Connection x11;
    ASSERT_TRUE(x11.IsOpen());
    // Waiting for the server lets it see the window before the class is read.
    TestTools::WaitForServer(window.GetHandle());
    EXPECT_EQ(x11.GetClassName(GetX11Window(window)), "QEL3DRenderingWindow");
}

TEST(WindowDeathTest, NoDisplayIsAReportedFailure)
{
    const auto failed = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; };
    // The body runs in a child process. With both display variables unset, the window cannot be
    // made, so the child must exit with a nonzero status after naming the failed SDL call and the
    // enclosing function.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            PAL::Window window(320, 240);
        },
        failed, "The \"SDL_CreateWindow\" function failed with error [0-9]+: .*\nEnclosing Function: PAL::Window::Window");
}

TEST(WindowCentring, UsesIntegerHalvesOnlyWhenTheClientAreaFitsInside)
{
    struct Case {
        PAL::Window::ScreenArea screen;
        std::int32_t width;
        std::int32_t height;
        std::int32_t x;
        std::int32_t y;
    };
    // First case: (1024-800)/2 = 112 and (738-600)/2 = 69. A client area that reaches the screen
    // size on either side, like the 1024 width here, gives 0,0 even when the other side fits. Last
    // case: 100 + 481/2 = 340 and 30 + 401/2 = 230.
    const std::array<Case, 4> cases = {{
        {{0, 0, 1024, 738}, 800, 600, 112, 69},
        {{0, 0, 1024, 738}, 1024, 768, 0, 0},
        {{0, 0, 1024, 738}, 1024, 600, 0, 0},
        {{100, 30, 1281, 1001}, 800, 600, 340, 230},
    }};
    for (const Case& c : cases) {
        std::int32_t x = -1;
        std::int32_t y = -1;
        PAL::Window::GetCentredOrigin(c.screen, c.width, c.height, x, y);
        EXPECT_EQ(x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(y, c.y) << c.width << "x" << c.height;
    }
}

// A picture shown whole in a client area: as large as fits, centred, in client pixels
// from the top-left corner.
TEST(WindowPicture, FitsWholeWithItsSidesInProportion)
{
    struct Case {
        std::int32_t pictureWidth;
        std::int32_t pictureHeight;
        std::int32_t clientWidth;
        std::int32_t clientHeight;
        std::array<std::int32_t, 4> place; // x, y, width, height
        bool asDrawn;
    };
    // The scale is the smaller of the two ratios. For 800x600 in 1280x1024 it is 1.6, giving
    // 1280x960 with (1024-960)/2 = 32 above. In 1920x1080 it is 1.8, giving 1440x1080 with 240 to
    // the left. Only a picture at its own size, or no picture size at all, counts as drawn as is;
    // exactly filling 1024x768 still scales.
    const std::array<Case, 7> cases = {{
        {800, 600, 800, 600, {0, 0, 800, 600}, true},
        {800, 600, 1024, 768, {0, 0, 1024, 768}, false},
        {800, 600, 1280, 1024, {0, 32, 1280, 960}, false},   // bars above and below
        {800, 600, 1920, 1080, {240, 0, 1440, 1080}, false}, // bars left and right
        {800, 600, 1366, 768, {171, 0, 1024, 768}, false},   // odd margin: the half rounds down
        {800, 600, 640, 480, {0, 0, 640, 480}, false},       // a smaller client area shows it smaller
        {0, 0, 640, 480, {0, 0, 640, 480}, true},            // no picture size: the client area
    }};
    for (const Case& c : cases) {
        const PAL::Window::PicturePlace place =
            PAL::Window::FitPicture(c.pictureWidth, c.pictureHeight, c.clientWidth, c.clientHeight);
        EXPECT_EQ((std::array<std::int32_t, 4>{place.x, place.y, place.width, place.height}), c.place)
            << c.pictureWidth << "x" << c.pictureHeight << " in " << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(place.IsAsDrawn(), c.asDrawn) << c.clientWidth << "x" << c.clientHeight;
    }
}

// Screen points to picture pixels and back, pixel for pixel and scaled.
TEST(WindowPicture, ScreenPointsMapToPicturePixelsAndBack)
{
    struct Case {
        PAL::ClientArea area;
        std::int32_t screenX;
        std::int32_t screenY;
        std::int32_t pictureX;
        std::int32_t pictureY;
    };
    const PAL::ClientArea windowed{112, 84, 800, 600, 800, 600};
    const PAL::ClientArea scaled{0, 32, 800, 600, 1280, 960}; // 1.6 times, below a black bar
    // ToPicture subtracts the origin and scales by picture size over shown size, keeping the whole
    // part. In the scaled area, (1279, 991) gives 1279 x 800/1280 = 799.375 and 959 x 600/960 =
    // 599.375, so 799, 599. The point (0, 0) lies 32 above the picture, giving -32 x 0.625 = -20.
    const std::array<Case, 7> cases = {{
        {windowed, 112, 84, 0, 0},
        {windowed, 911, 683, 799, 599},
        {windowed, 100, 80, -12, -4}, // outside: where the pixel would be
        {scaled, 0, 32, 0, 0},
        {scaled, 1279, 991, 799, 599},
        {scaled, 640, 512, 400, 300},
        {scaled, 0, 0, 0, -20}, // on the bar above
    }};
    for (const Case& c : cases) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        c.area.ToPicture(c.screenX, c.screenY, x, y);
        EXPECT_EQ(x, c.pictureX) << c.screenX << ", " << c.screenY;
        EXPECT_EQ(y, c.pictureY) << c.screenX << ", " << c.screenY;
        // Contains agrees with whether the mapped pixel falls inside the 800x600 picture.
        EXPECT_EQ(c.area.Contains(c.screenX, c.screenY), x >= 0 && x < 800 && y >= 0 && y < 600);
    }
    // Every pixel of a picture shown at its size or larger is found again where it is put.
    for (const PAL::ClientArea& area : {windowed, scaled, PAL::ClientArea{0, 0, 800, 600, 1024, 768}}) {
        for (std::int32_t pixel = 0; pixel < 600; ++pixel) {
            std::int32_t screenX = 0;
            std::int32_t screenY = 0;
            area.ToScreen(pixel, pixel, screenX, screenY);
            std::int32_t x = -1;
            std::int32_t y = -1;
            area.ToPicture(screenX, screenY, x, y);
            ASSERT_EQ(x, pixel) << area.shownWidth;
            ASSERT_EQ(y, pixel) << area.shownWidth;
        }
    }
}

TEST_F(WindowTest, TheClientAreaIsWhereThePictureShows)
{
    PAL::Window window(640, 480);
    PAL::ClientArea client;
    ASSERT_TRUE(PAL::GetClientArea(window.GetHandle(), client));
    EXPECT_EQ((std::array<std::int32_t, 4>{client.width, client.height, client.shownWidth, client.shownHeight}),
              (std::array<std::int32_t, 4>{640, 480, 640, 480}));

    // 320x200 in 640x480 scales by 2, giving 640x400 with (480-400)/2 = 40 rows of bar above, so
    // the picture area starts 40 below the client's.
    window.SetPictureSize(320, 200); // wider than the client area: black bars above and below
    PAL::ClientArea picture;
    ASSERT_TRUE(PAL::GetClientArea(window.GetHandle(), picture));
    EXPECT_EQ((std::array<std::int32_t, 6>{picture.x, picture.y, picture.width, picture.height, picture.shownWidth,
                                           picture.shownHeight}),
              (std::array<std::int32_t, 6>{client.x, client.y + 40, 320, 200, 640, 400}));

    // A size of 0,0 returns to the plain client area.
    window.SetPictureSize(0, 0);
    PAL::ClientArea again;
    ASSERT_TRUE(PAL::GetClientArea(window.GetHandle(), again));
    EXPECT_EQ(again.height, 480);
    EXPECT_EQ(again.y, client.y);
}

TEST_F(WindowTest, WindowManagerCloseRunsTheCallbackAndEndsThePump)
{
    PAL::Window window(320, 240);
    window.SetCloseCallback(&CountCloseRequest);
    window.SetVisible(true);
    TestTools::X11Connection x11;
    ASSERT_TRUE(x11.IsOpen());

    // The close request comes from the X side, as a window manager would send it.
    x11.SendCloseRequest(GetX11Window(window));
    ASSERT_TRUE(PumpUntilQuit());
    EXPECT_EQ(closeRequests, 1);
    // The close ends the pump but does not destroy the window, and the next pump goes on because
    // the quit was used up.
    EXPECT_NE(window.GetHandle(), nullptr);
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(WindowTest, VetoedCloseKeepsThePumpRunning)
{
    PAL::Window window(320, 240);
    window.SetCloseCallback(&CountCloseRequest);
    vetoClose = true;
    PostWindowClose(window);
    // A vetoed close does not end the pump, though the callback still ran.
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(WindowTest, QuitIsPostedOnceAndMessagesBehindItWait)
{
    PAL::Window window(320, 240);
    window.SetCloseCallback(&CountCloseRequest);
    vetoClose = true;

    PAL::PostQuitMessage();
    PAL::PostQuitMessage();
    PostWindowClose(window);
    // The first pump stops at the quit and leaves the close event queued behind it.
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_EQ(closeRequests, 0);
    // The second pump handles the close and meets no second quit, so the two posts produced only
    // one quit.
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(WindowTest, SdlQuitDoesNotEndThePump)
{
    PAL::Window window(320, 240);
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_TRUE(PAL::PumpMessages());
    // No SDL_QUIT is left in the queue: the pump took it without ending.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 0);
}

TEST_F(WindowTest, StyleChangesKeepTheClientArea)
{
    PAL::Window window(800, 600);
    window.SetVisible(true);
    window.SetBorder(false);
    window.SetResizable(false);
    window.SetMaximizeBox(false);
    const Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0U);
    EXPECT_EQ(flags & SDL_WINDOW_RESIZABLE, 0U);
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0U);
    EXPECT_FALSE(window.HasMaximizeBox());

    std::int32_t width = 0;
    std::int32_t height = 0;
    // Dropping the border and resizability keeps the client size at 800x600.
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    window.SetClientSize(640, 480);
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    window.SetPosition(100, 50);
    std::int32_t x = 0;
    std::int32_t y = 0;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);

    window.SetTitle("RVN");
    EXPECT_STREQ(window.GetTitle(), "RVN");
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "RVN");
}

TEST_F(WindowTest, DestroyReleasesTheCurrentContextOnce)
{
    PAL::Window window(320, 240);
    SDL_GLContext context = SDL_GL_CreateContext(window.GetHandle());
    ASSERT_NE(context, nullptr) << SDL_GetError();
    // Creating the context makes it current on this window, and Destory must release it.
    ASSERT_EQ(SDL_GL_GetCurrentWindow(), window.GetHandle());
    EXPECT_TRUE(window.SetPixelFormat(5));
    EXPECT_EQ(window.GetPixelFormat(), 5);

    window.Destory();
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetPixelFormat(), 0);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    // A second Destory on the already destroyed window is accepted, and the context is deleted
    // only afterwards, through SDL.
    window.Destory();
    SDL_GL_DeleteContext(context);
}

TEST_F(WindowTest, IconFileGoesToTheWindowAndAMissingOneIsIgnored)
{
    PAL::Window window(320, 240);
    TestTools::X11Connection x11;
    ASSERT_TRUE(x11.IsOpen());
    const TestTools::X11Window x11Window = GetX11Window(window);

    window.SetIcon("\\No\\Such\\GameIcon.ico");
    EXPECT_STREQ(window.GetIcon(), "\\No\\Such\\GameIcon.ico");
    // The path is kept even though the file is missing, and no icon reaches the X window.
    EXPECT_EQ(x11.GetIconSize(x11Window), std::make_pair(0L, 0L));

    const std::string enginePath = ::testing::TempDir() + "\\WindowTestIcon.ico";
    // TempDir plus a backslash forms an engine path. ToNativePath gives the native path the file
    // is written to, while SetIcon receives the engine form.
    TestTools::WriteFile(PAL::ToNativePath(enginePath.c_str()),
                         TestTools::MakeIcon({{32, 32, TestTools::MakePng({32, 32, 0x204080FF, 0xFFFFFFFF})}}));
    window.SetIcon(enginePath.c_str());
    // Waiting for the server lets the icon property arrive before its size is read.
    TestTools::WaitForServer(window.GetHandle());
    EXPECT_EQ(x11.GetIconSize(x11Window), std::make_pair(32L, 32L));
}
