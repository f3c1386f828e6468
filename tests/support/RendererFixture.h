#pragma once

#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "renderer/Renderer_IRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TestSupport {

using Rgb = std::array<std::uint8_t, 3>;

bool HasDisplay();

// What a GL query of the target (GL_PRIMITIVES_GENERATED, GL_VERTICES_SUBMITTED_ARB, ...)
// counted while `draw` ran.
GLuint CountWhileDrawing(GLenum target, const std::function<void()>& draw);

// A window shared by the tests of a suite, with a new renderer on it for every test.
// Tests that need a display skip without one (run them under xvfb-run).
class WindowRendererFixture : public ::testing::Test {
protected:
    WindowRendererFixture(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}

    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    Renderer::OGLRenderer& GetOGL() { return static_cast<Renderer::OGLRenderer&>(*renderer_); }
    Renderer::IRenderer& GetRenderer() { return *renderer_; }
    PAL::Window& GetWindow() { return *window; }
    // Creates the renderer again with changed settings.
    void RecreateRenderer(const Renderer::DisplaySettings& settings);
    Renderer::DisplaySettings MakeSettings();

    // The back buffer's pixel at (x, y) from the bottom-left corner.
    Rgb ReadPixel(std::int32_t x, std::int32_t y);
    // The back buffer's pixels of a rectangle, rows bottom first.
    std::vector<Rgb> ReadRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    // Orthographic pixel coordinates: one unit per pixel from the bottom-left corner.
    void UsePixelCoordinates();

    static GLint GetInteger(GLenum name);
    static bool IsEnabled(GLenum capability);

private:
    static inline std::unique_ptr<PAL::Window> window;
    std::int32_t width_;
    std::int32_t height_;
    Core::SmartPointer<Renderer::IRenderer> renderer_;
};

// The fixture for a window of Width x Height pixels.
template <std::int32_t Width, std::int32_t Height>
class RendererFixture : public WindowRendererFixture {
protected:
    static constexpr std::int32_t kWidth = Width;
    static constexpr std::int32_t kHeight = Height;

    RendererFixture() : WindowRendererFixture(Width, Height) {}
};

} // namespace TestSupport
