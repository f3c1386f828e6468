// Full screen through the renderer, on the test's own Xvfb server: the switch
// covers and reshapes the screen, which must not reach tests running beside it.

#include "core/Math_Color.h"
#include "pal/PAL_Mouse.h"
#include "pal/PAL_Window.h"
#include "renderer/Renderer_AdapterInformation.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_Surface.h"
#include "tests/input/RealInput.h"
#include "tests/pal/X11TestTools.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {

using namespace Renderer;
using TestSupport::WaitUntil;

// The size of the one mode the test's Xvfb offers.
constexpr std::int32_t kWidth = 1280;
constexpr std::int32_t kHeight = 1024;

using Rgb = std::array<std::uint8_t, 3>;

// The window of this test is its own: the full-screen switch reshapes it.
class FullScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TestSupport::StartPrivateDisplay()); }

    void SetUp() override
    {
        adapter_ = std::make_unique<AdapterGuard>();
        window_ = std::make_unique<PAL::Window>(kWidth, kHeight);
        window_->SetVisible(true);
        ASSERT_TRUE(WaitUntil([&] { return (SDL_GetWindowFlags(window_->GetHandle()) & SDL_WINDOW_SHOWN) != 0; }));
    }

    void TearDown() override
    {
        renderer_ = nullptr;
        window_.reset();
        adapter_.reset();
    }

    void CreateRenderer(bool fullScreen, std::int32_t width = kWidth, std::int32_t height = kHeight)
    {
        DisplaySettings settings(width, height);
        settings.window = window_.get();
        settings.fullScreen = fullScreen;
        renderer_ = Renderer::CreateRenderer(settings);
    }

    bool IsTopMost() const { return (SDL_GetWindowFlags(window_->GetHandle()) & SDL_WINDOW_ALWAYS_ON_TOP) != 0; }

    // True once the window stands at (x, y) with a client area of width x height.
    bool IsPlaced(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) const
    {
        std::int32_t atX = 0;
        std::int32_t atY = 0;
        std::int32_t clientWidth = 0;
        std::int32_t clientHeight = 0;
        window_->GetPosition(atX, atY);
        window_->GetClientSize(clientWidth, clientHeight);
        return atX == x && atY == y && clientWidth == width && clientHeight == height;
    }

    std::unique_ptr<AdapterGuard> adapter_;
    std::unique_ptr<PAL::Window> window_;
    Core::SmartPointer<IRenderer> renderer_;
};

// One test for the whole round (each process starts its own display and adapter,
// which costs more than the switches themselves).
TEST_F(FullScreen, ToggleTwiceRestoresTheWindowAndDestructionLeavesFullScreen)
{
    CreateRenderer(false);
    window_->SetPosition(30, 40);
    ASSERT_TRUE(WaitUntil([&] { return IsPlaced(30, 40, kWidth, kHeight); }));

    renderer_->ToggleFullScreen();
    ASSERT_TRUE(renderer_->GetDisplaySettings().fullScreen);
    EXPECT_TRUE(GetAdapter()->IsFullScreen());
    EXPECT_FALSE(window_->HasBorder());
    EXPECT_TRUE(window_->GetPicturePlace().IsAsDrawn()); // a mode of its size: shown as drawn
    std::int32_t x = -1;
    std::int32_t y = -1;
    EXPECT_TRUE(WaitUntil([&] {
        window_->GetPosition(x, y);
        return x == 0 && y == 0;
    }));

    renderer_->ToggleFullScreen();
    EXPECT_FALSE(renderer_->GetDisplaySettings().fullScreen);
    EXPECT_FALSE(GetAdapter()->IsFullScreen());
    EXPECT_TRUE(window_->HasBorder());
    EXPECT_FALSE(IsTopMost());
    EXPECT_TRUE(WaitUntil([&] { return IsPlaced(30, 40, kWidth, kHeight); }));

    // A renderer asked for full screen starts there and leaves it when it goes.
    renderer_ = nullptr;
    CreateRenderer(true);
    EXPECT_TRUE(renderer_->GetDisplaySettings().fullScreen);
    EXPECT_TRUE(GetAdapter()->IsFullScreen());
    renderer_ = nullptr;
    EXPECT_FALSE(GetAdapter()->IsFullScreen());
}

// 800 x 600 on a display whose only mode is 1280 x 1024: the window covers the screen and
// shows the picture whole, 1.6 times as large, between black bars of 32 rows; pointer
// positions are the picture's pixels. The window comes back as it was.
TEST_F(FullScreen, WithoutAModeOfItsSizeThePictureFillsTheScreenBetweenBlackBars)
{
    CreateRenderer(false, 800, 600);
    window_->SetClientSize(800, 600);
    window_->SetPosition(30, 40);
    ASSERT_TRUE(WaitUntil([&] { return IsPlaced(30, 40, 800, 600); }));

    renderer_->ToggleFullScreen();
    ASSERT_TRUE(renderer_->GetDisplaySettings().fullScreen);
    EXPECT_TRUE(GetAdapter()->IsFullScreen());
    // Every event of the switch taken: SDL's idea of the window follows each in turn.
    TestTools::WaitForServer(window_->GetHandle());
    EXPECT_TRUE(WaitUntil([&] { return IsPlaced(0, 0, kWidth, kHeight); }));
    PAL::ClientArea area;
    ASSERT_TRUE(PAL::GetClientArea(window_->GetHandle(), area));
    EXPECT_EQ((std::array<std::int32_t, 6>{area.x, area.y, area.width, area.height, area.shownWidth,
                                           area.shownHeight}),
              (std::array<std::int32_t, 6>{0, 32, 800, 600, 1280, 960}));

    // A white picture with a red square of 100 x 100 in its lower-left corner.
    renderer_->ClearColor({1.0f, 1.0f, 1.0f, 1.0f});
    const Core::SmartPointer<Surface> square(new (__FILE__, __LINE__) Surface(100, 100));
    for (std::size_t byte = 0; byte < 100 * 100 * 4; byte += 4) {
        square->GetPixels()[byte] = 255;
        square->GetPixels()[byte + 3] = 255;
    }
    renderer_->QueueDrawSurface(square, 0, 0, 0, 0, 100, 100, false, false);
    renderer_->Present();
    TestTools::WaitForServer(window_->GetHandle());
    const TestTools::ScreenImage screen = TestTools::X11Connection().ReadScreen();
    ASSERT_EQ(screen.width, kWidth);
    struct Sample {
        std::int32_t x;
        std::int32_t y;
        Rgb colour;
    };
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    const Rgb red{255, 0, 0};
    for (const Sample& sample : {Sample{5, 1013, black}, Sample{5, 983, red}, Sample{150, 843, red},
                                 Sample{170, 823, white}, Sample{1275, 38, white}, Sample{640, 23, black},
                                 Sample{0, 0, black}}) {
        EXPECT_EQ(screen.At(sample.x, sample.y), sample.colour) << sample.x << ", " << sample.y;
    }

    renderer_->ToggleFullScreen();
    EXPECT_FALSE(renderer_->GetDisplaySettings().fullScreen);
    EXPECT_FALSE(GetAdapter()->IsFullScreen());
    EXPECT_TRUE(window_->HasBorder());
    EXPECT_TRUE(WaitUntil([&] { return IsPlaced(30, 40, 800, 600); }));
    EXPECT_TRUE(window_->GetPicturePlace().IsAsDrawn());

    renderer_ = nullptr;
    CreateRenderer(true, 800, 600);
    EXPECT_TRUE(renderer_->GetDisplaySettings().fullScreen);
    EXPECT_TRUE(GetAdapter()->IsFullScreen());
    EXPECT_FALSE(window_->GetPicturePlace().IsAsDrawn());
    renderer_ = nullptr;
    EXPECT_FALSE(GetAdapter()->IsFullScreen());
}

} // namespace
