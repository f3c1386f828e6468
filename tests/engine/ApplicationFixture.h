#pragma once

#include "app/Engine_RenderingApplication.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

namespace EngineTests {

using Rgb = std::array<std::uint8_t, 3>;

// One 800 x 600 rendering application (window, renderer and texture cache) shared by
// the tests of a suite. Tests skip without an X display (run them under xvfb-run).
class ApplicationFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t kWidth = 800;
    static constexpr std::int32_t kHeight = 600;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    Engine::RenderingApplication& GetApplication() { return *application; }
    Renderer::IRenderer& GetRenderer() { return *application->GetRenderer(); }
    // The back buffer's pixel at (x, y) from the bottom-left corner.
    Rgb ReadPixel(std::int32_t x, std::int32_t y);

private:
    static inline std::unique_ptr<Engine::RenderingApplication> application;
};

} // namespace EngineTests
