// Full screen on a display without an 800 x 600 mode, played by the real game in its own
// window (RealGame.h) on an X server whose one mode is 1024 x 768 (its script starts the
// server at that size): the game's picture fills the screen, 1.28 times as large both
// ways, and the full-screen button is clicked where the screen shows it.

#include "game/RVN_GameButton.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Mouse.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "renderer/Renderer_IRenderer.h"
#include "tests/game/levels/endtoend/RealGame.h"
#include "tests/pal/X11TestTools.h"
#include "tests/support/EventWait.h"
#include "zorvex/Zorvex_Level.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace FullScreenEndToEndTests {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;
// 1024 / 800 = 768 / 600: the picture fills the screen without black bars.
constexpr double kScale = 1.28;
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

// The screen pixel that shows a world point of the game (centre 0, 0; y up) in full
// screen, worked out from the screen's size alone.
ScreenPoint ScaledPlace(const Math::Vector2D& point)
{
    const double pictureX = kPictureWidth / 2 + static_cast<double>(point.x) + 0.5;
    const double pictureY = kPictureHeight / 2 - 1 - static_cast<double>(point.y) + 0.5;
    return {static_cast<int>(pictureX * kScale), static_cast<int>(pictureY * kScale)};
}

// The mean difference of the colour channels between the screen and the picture
// (ReadPixels: RGB, rows from the bottom) scaled to fill it, over every screen pixel of
// the sample grid; a large number when the screen was not read.
double DifferenceFromScaled(const TestTools::ScreenImage& screen, const std::vector<std::uint8_t>& picture)
{
    if (screen.width != kScreenWidth || screen.height != kScreenHeight) {
        return 255.0;
    }
    long difference = 0;
    long channels = 0;
    for (int y = kSampleStep / 2; y < kScreenHeight; y += kSampleStep) {
        for (int x = kSampleStep / 2; x < kScreenWidth; x += kSampleStep) {
            const auto pictureX = static_cast<std::size_t>(x / kScale);
            const auto pictureRow = static_cast<std::size_t>(kPictureHeight - 1 - static_cast<int>(y / kScale));
            const std::uint8_t* shown = &picture[(pictureRow * kPictureWidth + pictureX) * 3];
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

    // The screen, once the X server has the frame, shows the frame's picture whole. The
    // frame comes once the game has taken every event of the switch, after which its
    // idea of the window is the server's.
    void ExpectThePictureFillsTheScreen()
    {
        ASSERT_EQ(game->GetRenderer()->GetDisplaySettings().width, kPictureWidth);
        TestTools::WaitForServer(game->GetWindow().GetHandle());
        const std::vector<std::uint8_t> picture = FrameKeepingPicture();
        double difference = 0.0;
        EXPECT_TRUE(TestSupport::WaitUntil([&] {
            difference = DifferenceFromScaled(screen_.ReadScreen(), picture);
            return difference < kMostMeanDifference;
        })) << "the screen differs from the picture by " << difference << " a channel";
    }

    // The pointer on the screen pixel that shows the button of that name in full screen,
    // a frame to see it there, and a left click.
    void ClickAtScaledPlace(const char* name)
    {
        const auto* button = Zorvex::FindObjectByName<GameButton>(name);
        ASSERT_NE(button, nullptr) << name;
        const ScreenPoint place = ScaledPlace(button->GetPosition());
        input.MoveTo(place.x, place.y);
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            const PAL::CursorState cursor = PAL::GetCursorState();
            return cursor.x == place.x && cursor.y == place.y;
        }));
        Frame();
        Click(EndToEnd::kLeftButton);
    }

    void ExpectTheWindowBack()
    {
        EXPECT_FALSE(game->IsFullScreen());
        EXPECT_TRUE(game->GetWindow().HasBorder());
        std::int32_t width = 0;
        std::int32_t height = 0;
        game->GetWindow().GetClientSize(width, height);
        EXPECT_EQ(width, kPictureWidth);
        EXPECT_EQ(height, kPictureHeight);
    }

private:
    TestTools::X11Connection screen_;
};

// The first screen switches to full screen; the button, clicked where the scaled picture
// shows it, brings the window back, and clicked in the window, full screen again.
TEST_F(FullScreenEndToEnd, ThePictureFillsTheScreenAndTheButtonAtItsScaledPlaceBringsTheWindowBack)
{
    ASSERT_EQ(input.GetScreenWidth(), kScreenWidth);
    ASSERT_EQ(input.GetScreenHeight(), kScreenHeight);
    ReachTheMainMenu();
    ASSERT_TRUE(game->IsFullScreen()) << "the game stayed in its window";
    ExpectThePictureFillsTheScreen();

    ClickAtScaledPlace("fullscreenButton");
    ExpectTheWindowBack();

    ClickButton("fullscreenButton");
    ASSERT_TRUE(game->IsFullScreen());
    ExpectThePictureFillsTheScreen();
    ClickAtScaledPlace("fullscreenButton");
    ExpectTheWindowBack();
}

} // namespace FullScreenEndToEndTests
