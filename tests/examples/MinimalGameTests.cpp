/*
 * Builds the minimal example game in an 800 x 600 window, runs the first update that makes the
 * level and one frame of 1/60 s, then reads single pixels back from the GL back buffer. The ball's
 * world position becomes a window pixel, with one unit per pixel and the origin at the centre, and
 * that pixel must be near one of the factory's frame colours. A corner pixel must match the
 * background colour. Without an X display the test is skipped.
 */
#include "examples/minimal/Minimal_Game.h"
#include "examples/minimal/Minimal_LevelFactory.h"
#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using TestSupport::Rgb;

// The back buffer's pixel at (x, y) from the bottom-left corner of the window.
Rgb ReadBackPixel(std::int32_t x, std::int32_t y)
{
    Rgb pixel{};
    // Byte alignment, so the GL_RGB read fills the three-byte Rgb with no row padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

bool IsNear(const Rgb& pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // The channels promote to int, so a difference can go negative before std::abs; for example,
    // (198, 101, 50) is near (200, 100, 50) and (196, 100, 50) is not.
    constexpr int kTolerance = 3;
    return std::abs(pixel[0] - r) <= kTolerance && std::abs(pixel[1] - g) <= kTolerance &&
           std::abs(pixel[2] - b) <= kTolerance;
}

std::uint8_t ToByte(float channel)
{
    // Maps a 0..1 channel to a byte with rounding: 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

bool IsFrameColour(const Rgb& pixel)
{
    // The pixel passes if it is near any one of the factory's frame colours.
    for (const auto& colour : MinimalLevelFactory::kFrameColours) {
        if (IsNear(pixel, colour[0], colour[1], colour[2])) {
            return true;
        }
    }
    return false;
}

TEST(MinimalGame, DrawsTheBallFromItsSheetOverTheBackground)
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    Core::SmartPointer<MinimalGame> game(
        QEL_NEW MinimalGame(QEL_NEW MinimalLevelFactory(), Engine::ApplicationSettings(800, 600)));
    game->Update();
    ASSERT_NE(game->GetCurrentLevel(), nullptr) << "the first update makes the level";
    // One frame of 1/60 s after the level exists, so the ball has moved and been drawn once.
    game->UpdateFrame(1.0f / 60.0f);

    const Zorvex::GameObject* ball =
        game->GetCurrentLevel()->GetLayer(0)->FindObjectByName(MinimalLevelFactory::kBallName);
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->GetPosition().x, MinimalGame::kOrbitRadius, 1.0f) << "a quarter turn takes a second";
    EXPECT_GT(ball->GetPosition().y, 0.0f);
    // One unit per pixel, the origin at the window's centre.
    const Rgb centre = ReadBackPixel(400 + static_cast<std::int32_t>(std::lround(ball->GetPosition().x)),
                                     300 + static_cast<std::int32_t>(std::lround(ball->GetPosition().y)));
    EXPECT_TRUE(IsFrameColour(centre)) << int(centre[0]) << ' ' << int(centre[1]) << ' ' << int(centre[2]);
    const Math::Color& background = MinimalLevelFactory::kBackground;
    // (5, 5) is counted from the bottom-left, as glReadPixels expects.
    const Rgb corner = ReadBackPixel(5, 5);
    EXPECT_TRUE(IsNear(corner, ToByte(background.r), ToByte(background.g), ToByte(background.b)))
        << int(corner[0]) << ' ' << int(corner[1]) << ' ' << int(corner[2]);
    game->Exit();
}

} // namespace
