/*
 * Implements the shared renderer fixture: tests skip without an X display, one window is made
 * lazily and kept for the whole suite, and each test gets a fresh renderer bound to it. Helpers
 * read back the framebuffer, set pixel-unit matrices and query OpenGL state.
 */
#include "tests/renderer/RendererFixture.h"

#include "core/Math_Matrix4x4.h"

#include <cstdlib>

namespace RendererTests {

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

void RendererFixture::TearDownTestSuite()
{
    window.reset();
}

void RendererFixture::SetUp()
{
    if (!HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    // The window outlives single tests and is dropped only in TearDownTestSuite.
    if (!window) {
        window = std::make_unique<PAL::Window>(kWidth, kHeight);
    }
    renderer_ = Renderer::CreateRenderer(MakeSettings());
}

void RendererFixture::TearDown()
{
    renderer_ = nullptr;
}

Renderer::DisplaySettings RendererFixture::MakeSettings()
{
    Renderer::DisplaySettings settings(kWidth, kHeight);
    settings.window = window.get();
    return settings;
}

void RendererFixture::RecreateRenderer(const Renderer::DisplaySettings& settings)
{
    // The fixture's old renderer is released before the new one is created, so the two are not
    // alive together unless something else holds the old one.
    renderer_ = nullptr;
    renderer_ = Renderer::CreateRenderer(settings);
}

std::vector<Rgb> RendererFixture::ReadRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    std::vector<std::uint8_t> pixels;
    renderer_->ReadPixels(pixels);
    // Rows are stepped as if padded to a multiple of 4 bytes: a width of 161 gives 483 bytes,
    // rounded up to 484.
    const std::size_t rowBytes = (static_cast<std::size_t>(kWidth) * 3 + 3) / 4 * 4;
    std::vector<Rgb> rect;
    for (std::int32_t row = y; row < y + height; ++row) {
        for (std::int32_t column = x; column < x + width; ++column) {
            const std::uint8_t* pixel = pixels.data() + static_cast<std::size_t>(row) * rowBytes + column * 3;
            rect.push_back({pixel[0], pixel[1], pixel[2]});
        }
    }
    return rect;
}

Rgb RendererFixture::ReadPixel(std::int32_t x, std::int32_t y)
{
    return ReadRect(x, y, 1, 1).front();
}

void RendererFixture::UsePixelCoordinates()
{
    // With identity view and world matrices, one unit becomes one window pixel.
    renderer_->SetProjectionMatrix(Math::Matrix4x4::Orthographic(0.0f, kWidth, 0.0f, kHeight));
    renderer_->SetViewMatrix(Math::Matrix4x4());
    renderer_->SetWorldMatrix(Math::Matrix4x4());
}

GLint RendererFixture::GetInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

bool RendererFixture::IsEnabled(GLenum capability)
{
    return glIsEnabled(capability) == GL_TRUE;
}

} // namespace RendererTests
