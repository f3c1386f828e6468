// Full screen on displays without an 800 x 600 mode, played by the real game in its own
// window (RealGame.h) on an X server of the display's size (its script starts the server
// at that size, its desktop mode; the test lists the display's smaller modes beside it): on
// one with a mode that holds the picture, the picture fills the screen, scaled, and the
// full-screen button is clicked where the screen shows it; on one whose every mode is
// narrower or shorter than the picture, the game stays in its window.

#include "game/RVN_GameButton.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Mouse.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "renderer/Renderer_IRenderer.h"
#include "tests/game/levels/endtoend/RealGame.h"
#include "tests/pal/X11DisplayModes.h"
#include "tests/pal/X11TestTools.h"
#include "tests/support/EventWait.h"
#include "zorvex/Zorvex_Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace FullScreenEndToEndTests {

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;
// Screen pixels compared with the picture: every one of this step both ways.
constexpr int kSampleStep = 8;
// The mean difference of a colour channel between a screen pixel and the picture pixel
// it shows, below which the screen shows the picture: the smoothing of the scaled
// picture makes it about 0.5, a picture out of place or not scaled about 20.
constexpr double kMostMeanDifference = 4.0;

struct ScreenPoint {
    int x;
    int y;
};

// Screen pixels: the top-left corner and the size.
struct ScreenRect {
    int x;
    int y;
    int width;
    int height;
};

// A display that full screen serves: the server's screen size (its desktop mode), the
// smaller modes it lists beside it, and where full screen shows the picture, black around it.
struct FullScreenDisplay {
    int width;
    int height;
    std::vector<std::pair<int, int>> smallerModes;
    ScreenRect picture;
};

const FullScreenDisplay kFullScreenDisplays[] = {
    // 1024 / 800 = 768 / 600: the picture fills the screen without black bars.
    {1024, 768, {}, {0, 0, 1024, 768}},
    // 16:9 without 800 x 600: the smaller modes are all too short, 1024 x 576 (the first
    // not below 800 x 600 in width-then-height order) among them; the picture is 1.2 times
    // as large (720 / 600), between black bars of 160 columns.
    {1280, 720, {{1024, 576}, {960, 540}, {864, 486}, {800, 450}}, {160, 0, 960, 720}},
};

// The display of that screen size; null when the table has none.
const FullScreenDisplay* FindFullScreenDisplay(int width, int height)
{
    const auto found = std::find_if(std::begin(kFullScreenDisplays), std::end(kFullScreenDisplays),
                                    [&](const FullScreenDisplay& display) {
                                        return display.width == width && display.height == height;
                                    });
    return found != std::end(kFullScreenDisplays) ? found : nullptr;
}

// The screen pixel that shows a world point of the game (centre 0, 0; y up) in full
// screen, where the picture is shown in the given place.
ScreenPoint ScaledPlace(const Math::Vector2D& point, const ScreenRect& picture)
{
    const double scale = static_cast<double>(picture.width) / kPictureWidth;
    const double pictureX = kPictureWidth / 2 + static_cast<double>(point.x) + 0.5;
    const double pictureY = kPictureHeight / 2 - 1 - static_cast<double>(point.y) + 0.5;
    return {picture.x + static_cast<int>(pictureX * scale), picture.y + static_cast<int>(pictureY * scale)};
}

// The colour the screen shows at a pixel: the picture's (ReadPixels: RGB, rows from the
// bottom) scaled into its place, black around it.
std::array<int, 3> ShownColour(const std::vector<std::uint8_t>& picture, const ScreenRect& place, int x, int y)
{
    if (x < place.x || x >= place.x + place.width || y < place.y || y >= place.y + place.height) {
        return {0, 0, 0};
    }
    const double scale = static_cast<double>(place.width) / kPictureWidth;
    const auto pictureX = static_cast<std::size_t>((x - place.x) / scale);
    const auto pictureRow = static_cast<std::size_t>(kPictureHeight - 1 - static_cast<int>((y - place.y) / scale));
    const std::uint8_t* shown = &picture[(pictureRow * kPictureWidth + pictureX) * 3];
    return {shown[0], shown[1], shown[2]};
}

// The mean difference of the colour channels between the screen and the picture shown
// in full screen on the display, over every screen pixel of the sample grid; a large
// number when the screen was not read.
double DifferenceFromShown(const TestTools::ScreenImage& screen, const std::vector<std::uint8_t>& picture,
                           const FullScreenDisplay& display)
{
    if (screen.width != display.width || screen.height != display.height) {
        return 255.0;
    }
    long difference = 0;
    long channels = 0;
    for (int y = kSampleStep / 2; y < screen.height; y += kSampleStep) {
        for (int x = kSampleStep / 2; x < screen.width; x += kSampleStep) {
            const std::array<int, 3> shown = ShownColour(picture, display.picture, x, y);
            for (std::size_t channel = 0; channel < 3; ++channel) {
                difference += std::abs(screen.At(x, y)[channel] - shown[channel]);
                ++channels;
            }
        }
    }
    return static_cast<double>(difference) / static_cast<double>(channels);
}

class FullScreenEndToEnd : public EndToEnd::RealGameTest {
protected:
    // The display's smaller modes are listed before the game starts its video, which
    // reads the list, and once: the server keeps them.
    void SetUp() override
    {
        if (input.IsReady()) {
            display_ = FindFullScreenDisplay(input.GetScreenWidth(), input.GetScreenHeight());
            static const bool listed = display_ == nullptr || TestTools::AddDisplayModes(display_->smallerModes);
            ASSERT_TRUE(listed) << "the X server refused the display's modes";
        }
        RealGameTest::SetUp();
    }

    // A frame whose picture is kept: what it drew, read before it was shown.
    std::vector<std::uint8_t> FrameKeepingPicture()
    {
        std::vector<std::uint8_t> picture(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 3);
        EXPECT_TRUE(PAL::PumpMessages());
        game->BeginFrame();
        game->UpdateFrame(EndToEnd::kFrameTime);
        game->GetRenderer()->ReadPixels(picture);
        game->EndFrame();
        return picture;
    }

    // The screen, once the X server has the frame, shows the frame's picture whole in its
    // place. The frame comes once the game has taken every event of the switch, after
    // which its idea of the window is the server's.
    void ExpectThePictureFillsTheScreen()
    {
        ASSERT_EQ(game->GetRenderer()->GetDisplaySettings().width, kPictureWidth);
        TestTools::WaitForServer(game->GetWindow().GetHandle());
        const std::vector<std::uint8_t> picture = FrameKeepingPicture();
        double difference = 0.0;
        EXPECT_TRUE(TestSupport::WaitUntil([&] {
            difference = DifferenceFromShown(screen_.ReadScreen(), picture, *display_);
            return difference < kMostMeanDifference;
        })) << "the screen differs from the picture by " << difference << " a channel";
    }

    // The pointer on the screen pixel that shows the button of that name in full screen,
    // a frame to see it there, and a left click.
    void ClickAtScaledPlace(const char* name)
    {
        const auto* button = Zorvex::FindObjectByName<GameButton>(name);
        ASSERT_NE(button, nullptr) << name;
        const ScreenPoint place = ScaledPlace(button->GetPosition(), display_->picture);
        input.MoveTo(place.x, place.y);
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            const PAL::CursorState cursor = PAL::GetCursorState();
            return cursor.x == place.x && cursor.y == place.y;
        }));
        Frame();
        Click(EndToEnd::kLeftButton);
    }

    // The game in its bordered window of the picture's size, the picture as drawn, and
    // the full-screen button showing the window's frame.
    void ExpectTheWindow()
    {
        EXPECT_FALSE(game->IsFullScreen());
        EXPECT_TRUE(game->GetWindow().HasBorder());
        std::int32_t width = 0;
        std::int32_t height = 0;
        game->GetWindow().GetClientSize(width, height);
        EXPECT_EQ(width, kPictureWidth);
        EXPECT_EQ(height, kPictureHeight);
        EXPECT_TRUE(game->GetWindow().GetPicturePlace().IsAsDrawn());
        const auto* button = Zorvex::FindObjectByName<GameButton>("fullscreenButton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetCurrentFrameIndex(), 0);
    }

    // The display the run's screen is, when full screen serves it.
    const FullScreenDisplay* display_ = nullptr;

private:
    TestTools::X11Connection screen_;
};

// The first screen switches to full screen; the button, clicked where the scaled picture
// shows it, brings the window back, and clicked in the window, full screen again.
TEST_F(FullScreenEndToEnd, ThePictureFillsTheScreenAndTheButtonAtItsScaledPlaceBringsTheWindowBack)
{
    ASSERT_NE(display_, nullptr) << "no display of " << input.GetScreenWidth() << " x " << input.GetScreenHeight();
    ReachTheMainMenu();
    ASSERT_TRUE(game->IsFullScreen()) << "the game stayed in its window";
    ExpectThePictureFillsTheScreen();

    ClickAtScaledPlace("fullscreenButton");
    ExpectTheWindow();

    ClickButton("fullscreenButton");
    ASSERT_TRUE(game->IsFullScreen());
    ExpectThePictureFillsTheScreen();
    ClickAtScaledPlace("fullscreenButton");
    ExpectTheWindow();
}

// On a display whose one mode, 1024 x 576, is too short for the picture, full screen
// would show it shrunk with its top and bottom rows lost: the game stays in its window
// from the start, and the full-screen button leaves it there.
TEST_F(FullScreenEndToEnd, WithoutAModeThatHoldsThePictureTheGameStaysInItsWindow)
{
    ASSERT_EQ(input.GetScreenWidth(), 1024);
    ASSERT_EQ(input.GetScreenHeight(), 576);
    ReachTheMainMenu();
    ExpectTheWindow();

    ClickButton("fullscreenButton");
    ExpectTheWindow();
}

} // namespace FullScreenEndToEndTests
