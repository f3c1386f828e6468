/*
 * Supports renderer tests on a real X window. A window is shared by a suite's tests, each test
 * gets a fresh renderer, pixels are read back from the renderer, and GL queries count what a draw
 * produced. SetUp must have run before GetRenderer, GetOGL or GetWindow, because it creates what
 * they dereference.
 */
#include "tests/support/RendererFixture.h"

#include "core/Math_Matrix4x4.h"
#include "pal/PAL_GLContext.h"

#include <GL/glext.h>

#include <cstdlib>

namespace TestSupport {

namespace {

template <class Function>
Function EntryPoint(const char* name)
{
    // Looks the GL function up at run time and casts it to the given pointer type, so the caller
    // must name the type that matches the function.
    return reinterpret_cast<Function>(PAL::GetGLProcAddress(name));
}

} // namespace

GLuint CountWhileDrawing(GLenum target, const std::function<void()>& draw)
{
    const auto genQueries = EntryPoint<PFNGLGENQUERIESPROC>("glGenQueries");
    const auto beginQuery = EntryPoint<PFNGLBEGINQUERYPROC>("glBeginQuery");
    const auto endQuery = EntryPoint<PFNGLENDQUERYPROC>("glEndQuery");
    const auto getResult = EntryPoint<PFNGLGETQUERYOBJECTUIVPROC>("glGetQueryObjectuiv");
    const auto deleteQueries = EntryPoint<PFNGLDELETEQUERIESPROC>("glDeleteQueries");
    GLuint query = 0;
    genQueries(1, &query);
    beginQuery(target, query);
    draw();
    endQuery(target);
    GLuint count = 0;
    // Asking for GL_QUERY_RESULT waits until the query has finished, so the count covers all of
    // draw's work.
    getResult(query, GL_QUERY_RESULT, &count);
    deleteQueries(1, &query);
    return count;
}

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

void WindowRendererFixture::TearDownTestSuite()
{
    window.reset();
}

void WindowRendererFixture::SetUp()
{
    if (!HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    // With no window yet the size stays 0 x 0, which differs from any fixture size, so the first
    // test creates one; later tests reuse it unless their size differs. Without a display the skip
    // returns earlier and nothing is created.
    if (window) {
        window->GetClientSize(width, height);
    }
    if (width != width_ || height != height_) {
        window.reset();
        window = std::make_unique<PAL::Window>(width_, height_);
    }
    renderer_ = Renderer::CreateRenderer(MakeSettings());
}

void WindowRendererFixture::TearDown()
{
    renderer_ = nullptr;
}

Renderer::DisplaySettings WindowRendererFixture::MakeSettings()
{
    Renderer::DisplaySettings settings(width_, height_);
    settings.window = window.get();
    return settings;
}

void WindowRendererFixture::RecreateRenderer(const Renderer::DisplaySettings& settings)
{
    // Releasing the old renderer first means it is gone before the new one is created on the same
    // window.
    renderer_ = nullptr;
    renderer_ = Renderer::CreateRenderer(settings);
}

std::vector<Rgb> WindowRendererFixture::ReadRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    std::vector<std::uint8_t> pixels;
    renderer_->ReadPixels(pixels);
    // ReadPixels rows hold three bytes a pixel, padded to a multiple of four: a width of 10 gives
    // 30 bytes, rounded up to 32.
    const std::size_t rowBytes = (static_cast<std::size_t>(width_) * 3 + 3) / 4 * 4;
    std::vector<Rgb> rect;
    for (std::int32_t row = y; row < y + height; ++row) {
        for (std::int32_t column = x; column < x + width; ++column) {
            const std::uint8_t* pixel = pixels.data() + static_cast<std::size_t>(row) * rowBytes + column * 3;
            rect.push_back({pixel[0], pixel[1], pixel[2]});
        }
    }
    return rect;
}

Rgb WindowRendererFixture::ReadPixel(std::int32_t x, std::int32_t y)
{
    return ReadRect(x, y, 1, 1).front();
}

void WindowRendererFixture::UsePixelCoordinates()
{
    renderer_->SetProjectionMatrix(Math::Matrix4x4::Orthographic(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_)));
    renderer_->SetViewMatrix(Math::Matrix4x4());
    renderer_->SetWorldMatrix(Math::Matrix4x4());
}

GLint WindowRendererFixture::GetInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

bool WindowRendererFixture::IsEnabled(GLenum capability)
{
    return glIsEnabled(capability) == GL_TRUE;
}

} // namespace TestSupport
