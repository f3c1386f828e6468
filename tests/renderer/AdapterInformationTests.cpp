// The adapter, its pixel format, the rendering context and full screen on the
// test's own Xvfb server, so that switching the screen disturbs no other test.

#include "pal/PAL_DisplayModes.h"
#include "pal/PAL_GLContext.h"
#include "pal/PAL_Window.h"
#include "renderer/Renderer_AdapterInformation.h"
#include "renderer/Renderer_ExtensionEntryPoints.h"
#include "renderer/Renderer_RenderingContext.h"
#include "tests/input/RealInput.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <memory>

namespace {

using TestSupport::WaitUntil;

// Starts the private display once, before any test of the suite. If it cannot start, the suite
// stops there.
class AdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TestSupport::StartPrivateDisplay()); }
};

// Asks for 32 colour bits, 24 depth bits and 8 stencil bits with exchange swapping. The adapter
// maps this request to format 1, the only format it lists.
Renderer::PixelFormat MakeRequest()
{
    Renderer::PixelFormat request;
    request.colorBits = 32;
    request.depthBits = 24;
    request.stencilBits = 8;
    request.swapMethod = Renderer::PixelFormat::SWAP_EXCHANGE;
    return request;
}

// Before any guard exists, GetAdapter is null. The first guard creates the adapter and the second
// shares it. Releasing the first leaves one reference; releasing the second clears GetAdapter
// again.
TEST_F(AdapterTest, GuardsShareOneAdapterThatGoesWithTheLast)
{
    EXPECT_EQ(Renderer::GetAdapter().Get(), nullptr);
    auto first = std::make_unique<Renderer::AdapterGuard>();
    Renderer::Adapter* adapter = first->Get();
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(Renderer::GetAdapter().Get(), adapter);

    auto second = std::make_unique<Renderer::AdapterGuard>();
    EXPECT_EQ(second->Get(), adapter);
    first.reset();
    EXPECT_EQ(Renderer::GetAdapter().Get(), adapter);
    EXPECT_EQ(adapter->GetReferenceCount(), 1);

    second.reset();
    EXPECT_EQ(Renderer::GetAdapter().Get(), nullptr);
    Renderer::AdapterGuard third;
    // After the last guard is gone, a new guard gets an adapter again. Only that it is non-null is
    // checked.
    EXPECT_NE(third.Get(), nullptr);
}

// The private display has a single 1280-wide, 32-bit desktop mode, so the adapter's mode list is
// exactly that one mode.
TEST_F(AdapterTest, DescribesTheDisplayAndThePixelFormatWindowsAreMadeWith)
{
    Renderer::AdapterGuard guard;
    const Renderer::Adapter& adapter = *guard.Get();
    EXPECT_FALSE(PAL::HasCurrentGLContext()); // the dummy context is gone

    PAL::DisplayMode desktop;
    ASSERT_TRUE(PAL::GetDesktopDisplayMode(desktop));
    EXPECT_EQ(adapter.GetCurrentMode(), desktop);
    EXPECT_EQ(desktop.width, 1280U);
    EXPECT_EQ(desktop.bitsPerPixel, 32U);
    EXPECT_EQ(adapter.GetDisplayModes().GetModes(), std::vector<PAL::DisplayMode>{desktop});
    // Before SetFullScreenMode is called, the full-screen mode is 100 x 100 at 16 bits and 60 Hz.
    EXPECT_EQ(adapter.GetFullScreenMode(), (Renderer::DisplayMode{100, 100, 16, 60}));
    EXPECT_FALSE(adapter.IsFullScreen());

    ASSERT_EQ(adapter.GetPixelFormats().size(), 1U);
    const Renderer::PixelFormat& format = adapter.GetPixelFormats().front();
    EXPECT_EQ(format.index, 1);
    EXPECT_EQ(format.colorBits, 32);
    EXPECT_EQ(format.redBits, 8);
    EXPECT_EQ(format.alphaBits, 8);
    EXPECT_EQ(format.depthBits, 24);
    EXPECT_EQ(format.stencilBits, 8);
    EXPECT_EQ(adapter.GetPixelFormat(MakeRequest()), 1);

    EXPECT_FALSE(adapter.GetWGLExtensions().empty());
    // Names match whole, not by prefix: "GLX_ARB_create" begins a listed name yet is not found.
    EXPECT_TRUE(adapter.HasWGLExtension("GLX_ARB_create_context"));
    EXPECT_FALSE(adapter.HasWGLExtension("GLX_ARB_create"));
    EXPECT_EQ(adapter.IsMultisampleAvailable(), adapter.HasWGLExtension("GLX_ARB_multisample"));
}

TEST_F(AdapterTest, RenderingContextBecomesCurrentOnItsWindowAndMoves)
{
    Renderer::AdapterGuard guard;
    PAL::Window window(320, 200);
    PAL::Window otherWindow(100, 100);
    // The window needs its pixel format before a rendering context is made on it.
    ASSERT_TRUE(window.SetPixelFormat(guard->GetPixelFormat(MakeRequest())));
    Core::SmartPointer<Renderer::RenderingContext> context(new (__FILE__, __LINE__)
                                                               Renderer::RenderingContext(window));
    EXPECT_EQ(context->GetPixelFormat(), 1);
    ASSERT_NE(context->GetContext(), nullptr);

    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), window.GetHandle());
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    EXPECT_NE(Renderer::GetExtensionEntryPoints().glActiveTextureARB, nullptr);
    // The context's extension list holds the same names as the adapter's.
    EXPECT_EQ(context->GetExtensions().GetNames(), guard->GetWGLExtensions());

    // Passing another window moves the context to it, and GetWindow follows.
    ASSERT_TRUE(context->MakeCurrent(&otherWindow));
    EXPECT_EQ(context->GetWindow(), &otherWindow);
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), otherWindow.GetHandle());
    EXPECT_FALSE(context->GetExtensions().GetNames().empty()); // refilled, not appended
    EXPECT_EQ(context->GetExtensions().GetNames().size(), guard->GetWGLExtensions().size());

    // Dropping the last pointer destroys the context, and no GL context stays current.
    context = nullptr;
    EXPECT_FALSE(PAL::HasCurrentGLContext());
}

TEST_F(AdapterTest, FullScreenAndBackRestoresTheWindowSizeAndPlace)
{
    Renderer::AdapterGuard guard;
    PAL::Window window(800, 600);
    window.SetVisible(true);
    PAL::ClientArea windowed;
    // The client area is polled until it reports width 800. Then windowed holds the settled size
    // and place that leaving full screen must restore.
    ASSERT_TRUE(WaitUntil([&] { return PAL::GetClientArea(window.GetHandle(), windowed) && windowed.width == 800; }));

    // The one mode Xvfb has serves every request: one of its size shows the window's
    // picture as drawn, a smaller one scaled to fill the screen (between black bars).
    struct Case {
        Renderer::DisplayMode request;
        PAL::ClientArea picture;
    };
    // Trace of the second case: the scale is min(1280 / 800, 1024 / 600) = 1.6, so the 800 x 600
    // picture is shown as 1280 x 960. The bars above and below are (1024 - 960) / 2 = 32 pixels,
    // hence y 32.
    for (const Case& c : {Case{{1280, 1024, 32, 85}, {0, 0, 1280, 1024, 1280, 1024}},
                          Case{{800, 600, 32, 85}, {0, 32, 800, 600, 1280, 960}}}) {
        guard->SetFullScreenMode(c.request);
        ASSERT_TRUE(guard->TestFullScreenMode());
        guard->SetFullScreen(true, window);
        EXPECT_TRUE(guard->IsFullScreen());
        PAL::ClientArea area;
        EXPECT_TRUE(WaitUntil([&] {
            PAL::GetClientArea(window.GetHandle(), area);
            return area.x == c.picture.x && area.y == c.picture.y && area.width == c.picture.width &&
                   area.height == c.picture.height && area.shownWidth == c.picture.shownWidth &&
                   area.shownHeight == c.picture.shownHeight;
        })) << c.request.width;
        guard->SetFullScreen(true, window); // already there: nothing changes
        EXPECT_TRUE(guard->IsFullScreen());

        // Leaving full screen must restore the windowed place and size, with the shown width equal
        // to the width, that is, no scaling.
        guard->SetFullScreen(false, window);
        EXPECT_FALSE(guard->IsFullScreen());
        EXPECT_TRUE(WaitUntil([&] {
            PAL::GetClientArea(window.GetHandle(), area);
            return area.x == windowed.x && area.y == windowed.y && area.width == windowed.width &&
                   area.height == windowed.height && area.shownWidth == windowed.width;
        })) << c.request.width;
    }
}

// The display's one mode, 1280 x 1024, is narrower or shorter than these pictures: full
// screen would show them shrunk, so it is not entered.
TEST_F(AdapterTest, FullScreenIsRefusedForAPictureNoModeHolds)
{
    // Traces: 1281 is one pixel wider than the display and 1025 one pixel taller. 1600 x 1200
    // exceeds both. SetFullScreen then leaves IsFullScreen false.
    Renderer::AdapterGuard guard;
    PAL::Window window(800, 600);
    for (const Renderer::DisplayMode& request : {Renderer::DisplayMode{1600, 1200, 32, 85},
                                                 Renderer::DisplayMode{1281, 600, 32, 85},
                                                 Renderer::DisplayMode{800, 1025, 32, 85}}) {
        guard->SetFullScreenMode(request);
        EXPECT_FALSE(guard->TestFullScreenMode()) << request.width << " x " << request.height;
        guard->SetFullScreen(true, window);
        EXPECT_FALSE(guard->IsFullScreen()) << request.width << " x " << request.height;
    }
}

// Unlike the adapter, which showed an 800 x 600 request scaled into the display's one mode, PAL
// asks for the exact mode. The display lacks it, so PAL reports it unavailable and refuses to
// enter it.
TEST_F(AdapterTest, ModesTheDisplayLacksAreRefused)
{
    Renderer::AdapterGuard guard;
    PAL::Window window(800, 600);
    EXPECT_FALSE(PAL::IsDisplayModeAvailable({800, 600, 32, 60}));
    EXPECT_FALSE(PAL::EnterFullScreen(window.GetHandle(), {800, 600, 32, 60}));
    EXPECT_FALSE(guard->IsFullScreen());
    guard->SetFullScreen(false, window); // not in full screen: nothing to leave
    EXPECT_FALSE(guard->IsFullScreen());
}

} // namespace
