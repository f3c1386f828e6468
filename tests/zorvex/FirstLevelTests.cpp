// The first level on screen: a level built as the game's level builders build one,
// run through the game loop on a real window and read back from the frame.

#include "tests/support/ImageFiles.h"
#include "tests/support/RendererFixture.h"
#include "tests/zorvex/TestLevels.h"

#include "gui/Gui_HUD.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_SpriteAnimation.h"
#include "zorvex/Zorvex_Viewport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::Layer;
using Zorvex::Level;
using Zorvex::Sprite;

constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;
// The depth at which a camera of 45 degrees sees one unit as one pixel of a 600-pixel
// viewport.
constexpr float kCameraLayerDepth = 724.264f;

// An opaque image of the size: one colour per column of cells of cellWidth texels.
std::string WriteImage(const TestSupport::TemporaryFolder& folder, const std::string& name, std::int32_t width,
                       std::int32_t height, std::int32_t cellWidth, std::vector<Renderer::PixelRGBA> cellColours)
{
    const Renderer::Image image = TestSupport::MakeImage(width, height, [&](std::int32_t x, std::int32_t) {
        return cellColours[static_cast<std::size_t>(x / cellWidth)];
    });
    return folder.Write(name, TestSupport::EncodePng(image));
}

Layer* AddLayer(Level& level, const char* name, float depth)
{
    auto* layer = QEL_NEW Layer(depth);
    layer->SetName(name);
    level.AddLayer(layer);
    return layer;
}

Sprite* AddSprite(Layer& layer, Sprite* sprite, float x, float y)
{
    sprite->SetPosition(x, y);
    layer.AddGameObject(sprite);
    return sprite;
}

// Layers "HUD", "layer1" and "layer2", "camera0" looking down from layer2 through one
// dark grey viewport; a red sprite and the blue frame of a green-blue sheet in the
// world, a yellow sprite on the HUD.
Level* BuildFirstLevel(const TestSupport::TemporaryFolder& folder)
{
    const std::string red = WriteImage(folder, "red.png", 32, 32, 32, {{255, 0, 0, 255}});
    const std::string sheet = WriteImage(folder, "sheet.png", 64, 32, 32, {{0, 255, 0, 255}, {0, 0, 255, 255}});
    const std::string yellow = WriteImage(folder, "yellow.png", 32, 32, 32, {{255, 255, 0, 255}});

    auto* level = QEL_NEW Level();
    Layer* hud = AddLayer(*level, "HUD", 0.0f);
    Layer* world = AddLayer(*level, "layer1", 0.0f);
    Layer* sky = AddLayer(*level, "layer2", kCameraLayerDepth);

    auto* camera = QEL_NEW Zorvex::Camera(45.0f);
    camera->SetName("camera0");
    sky->AddGameObject(camera);
    auto* viewport = QEL_NEW Zorvex::Viewport(0, 0, kWidth, kHeight);
    const float grey = 64.0f / 255.0f;
    viewport->SetClearColor(Math::Color(grey, grey, grey, 1.0f));
    viewport->SetCamera(camera);
    level->AddViewport(viewport);

    AddSprite(*world, QEL_NEW Sprite(Core::String(red)), 100.0f, 50.0f);
    Core::SmartPointer<Zorvex::SpriteAnimation> cells(
        QEL_NEW Zorvex::SpriteAnimation(sheet, 2, 1, std::vector<float>{1.0f, 1.0f}));
    AddSprite(*world, QEL_NEW Sprite(cells), -200.0f, -100.0f)->SetCurrentFrameIndex(1, true);
    AddSprite(*hud, QEL_NEW Sprite(Core::String(yellow)), -300.0f, 200.0f)->SetHUDObject(true);
    return level;
}

TestSupport::Rgb PixelAt(const std::vector<std::uint8_t>& pixels, std::int32_t x, std::int32_t y)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(kWidth) * 3 + 3) / 4 * 4;
    const std::uint8_t* pixel = pixels.data() + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 3;
    return {pixel[0], pixel[1], pixel[2]};
}

void ExpectNear(const TestSupport::Rgb& actual, const TestSupport::Rgb& expected, const char* where)
{
    for (std::size_t channel = 0; channel < 3; ++channel) {
        EXPECT_LE(std::abs(actual[channel] - expected[channel]), 2)
            << where << " channel " << channel << ": " << int(actual[channel]) << " instead of "
            << int(expected[channel]);
    }
}

TEST(FirstLevelTests, TheGameLoopDrawsTheLevelThroughItsCameraWithTheHUDOnTop)
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    TestSupport::TemporaryFolder folder;
    auto* factory = QEL_NEW BuilderLevelFactory({"first"}, [&folder](std::int32_t) { return BuildFirstLevel(folder); });
    Core::SmartPointer<Zorvex::Game> game(
        QEL_NEW Zorvex::Game(factory, Engine::ApplicationSettings(kWidth, kHeight), 0));
    game->GetHUD()->SetCursorVisible(false);

    std::vector<std::uint8_t> pixels;
    for (int frame = 0; frame < 3; ++frame) {
        game->BeginFrame();
        game->Update();
        if (frame == 2) {
            game->GetRenderer()->ReadPixels(pixels);
        }
        game->EndFrame();
    }

    ExpectNear(PixelAt(pixels, 500, 350), {255, 0, 0}, "red sprite");
    ExpectNear(PixelAt(pixels, 200, 200), {0, 0, 255}, "second cell of the sheet");
    ExpectNear(PixelAt(pixels, 100, 500), {255, 255, 0}, "HUD sprite");
    ExpectNear(PixelAt(pixels, 10, 10), {64, 64, 64}, "clear colour, bottom left");
    ExpectNear(PixelAt(pixels, 790, 590), {64, 64, 64}, "clear colour, top right");
}

} // namespace
} // namespace ZorvexTests
