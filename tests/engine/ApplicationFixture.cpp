/*
 * Creates the one rendering application that a suite shares, but only when a display exists, skips
 * each of the suite's cases when it does not, and reads single pixels back from the renderer.
 */
#include "tests/engine/ApplicationFixture.h"

#include "tests/support/RendererFixture.h"

#include <vector>

namespace EngineTests {

void ApplicationFixture::SetUpTestSuite()
{
    if (TestSupport::HasDisplay()) {
        application = std::make_unique<Engine::RenderingApplication>(Engine::ApplicationSettings(kWidth, kHeight));
    }
}

void ApplicationFixture::TearDownTestSuite()
{
    application.reset();
}

void ApplicationFixture::SetUp()
{
    // SetUpTestSuite leaves the pointer null when there is no display.
    if (!application) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
}

Rgb ApplicationFixture::ReadPixel(std::int32_t x, std::int32_t y)
{
    std::vector<std::uint8_t> pixels;
    GetRenderer().ReadPixels(pixels);
    // Rows are padded to a multiple of 4 bytes; 800 × 3 = 2400 already is one, so rowBytes is
    // 2400.
    const std::size_t rowBytes = (static_cast<std::size_t>(kWidth) * 3 + 3) / 4 * 4;
    // Row 0 of the buffer is the bottom row, so y counts up from the bottom edge.
    const std::uint8_t* pixel = pixels.data() + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 3;
    return {pixel[0], pixel[1], pixel[2]};
}

} // namespace EngineTests
