/*
 * Implements the shared GUI fixture. The suite setup writes the arrow picture where the HUD looks
 * for its cursor, and each test builds a scene graph, mouse, keyboard and HUD on the renderer
 * fixture, releasing them before it. Helpers turn GUI points (client pixels, y up) into screen
 * mouse records and turn button and key flags into polled frame events. Every SetInputFrame call
 * advances the stored button and key states, so tests make one call per simulated frame.
 */
#include "tests/gui/GuiFixture.h"

#include "engine/Internal_RenderQueue.h"
#include "pal/PAL_Mouse.h"
#include "pal/PAL_Path.h"
#include "renderer/Renderer_TextureManager.h"

#include <GL/gl.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace GuiTests {

// Quarters are chosen by row and column counted from row 0; side 16 gives half 8.
Renderer::Image FourColorImage(std::int32_t side)
{
    const std::int32_t half = side / 2;
    return TestSupport::MakeImage(side, side, [half](std::int32_t x, std::int32_t y) -> Renderer::PixelRGBA {
        if (y < half) {
            return x < half ? Renderer::PixelRGBA{255, 0, 0, 255} : Renderer::PixelRGBA{0, 255, 0, 255};
        }
        return x < half ? Renderer::PixelRGBA{0, 0, 255, 255} : Renderer::PixelRGBA{255, 255, 255, 255};
    });
}

void GuiFixture::SetUpTestSuite()
{
    const std::filesystem::path cursors = std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Cursors";
    std::filesystem::create_directories(cursors);
    const std::vector<std::uint8_t> png = TestSupport::EncodePng(FourColorImage());
    std::ofstream(cursors / "Arrow.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void GuiFixture::SetUp()
{
    RendererFixture::SetUp();
    if (IsSkipped()) {
        return;
    }
    // The scene graph comes first and the HUD last, made once the mouse sits at (400, 300), the
    // middle of the 800 x 600 client area.
    scene_ = new Engine::SceneGraph(GetRenderer());
    mouse_ = Input::CreateMainMouse();
    mouse_->SetWindow(GetWindow().GetHandle());
    keyboard_ = Input::CreateMainKeyboard();
    MoveMouse(400, 300);
    hud_ = std::make_unique<GUI::HUD>();
}

void GuiFixture::TearDown()
{
    // Released in reverse order of creation, HUD first, all before the renderer fixture tears
    // down.
    hud_.reset();
    mouse_ = nullptr;
    keyboard_ = nullptr;
    scene_ = nullptr;
    RendererFixture::TearDown();
}

Core::SmartPointer<Renderer::ITexture> GuiFixture::MakeTexture(const char* name, const Renderer::Image& image)
{
    const std::string path = folder_.Write(name, TestSupport::EncodePng(image));
    return Renderer::GetTextureManager()->GetTexture(path.c_str(), false);
}

Core::SmartPointer<Renderer::ITexture> GuiFixture::SolidTexture(const char* name, Renderer::PixelRGBA color)
{
    return MakeTexture(name, TestSupport::MakeImage(8, 8, [color](int, int) { return color; }));
}

void GuiFixture::MoveMouse(std::int32_t x, std::int32_t y)
{
    PAL::ClientArea area;
    ASSERT_TRUE(PAL::GetClientArea(GetWindow().GetHandle(), area));
    // GUI y counts up from the bottom and screen y down from the top. In the 600-high client area,
    // y 0 maps to row 599 and y 599 to row 0.
    PlaceMouse(area.x + x, area.y + (area.height - 1 - y));
}

Input::MouseFrameRecord GuiFixture::ScreenRecord(std::int32_t x, std::int32_t y)
{
    PAL::ClientArea area;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros work only in functions returning
    // void.
    EXPECT_TRUE(PAL::GetClientArea(GetWindow().GetHandle(), area));
    Input::MouseFrameRecord record;
    record.x = area.x + x;
    record.y = area.y + (area.height - 1 - y);
    return record;
}

void GuiFixture::SetInputFrame(std::int32_t x, std::int32_t y, const std::array<bool, 3>& buttons,
                               const std::vector<std::uint8_t>& keysDown)
{
    std::vector<std::int32_t> buttonNumbers;
    for (std::int32_t button = 0; button < 3; ++button) {
        // Advance moves each button on from its previous frame's state, so press, hold and release
        // come from successive calls; all three buttons are reported every frame.
        buttons_[button].Advance(buttons[button]);
        buttonNumbers.push_back(button);
    }
    mouse_->SetFrameState(ScreenRecord(x, y), buttonNumbers, {buttons_.begin(), buttons_.end()});
    std::vector<std::uint8_t> keyList;
    std::vector<Input::ButtonState> keyStates;
    for (std::size_t key = 0; key < keys_.size(); ++key) {
        const bool down = std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end();
        keys_[key].Advance(down);
        // All 256 keys are advanced, but only those whose state is not clear are sent to the
        // keyboard.
        if (!keys_[key].IsClear()) {
            keyList.push_back(static_cast<std::uint8_t>(key));
            keyStates.push_back(keys_[key]);
        }
    }
    keyboard_->SetFrameEvents(keyList, keyStates);
}

void GuiFixture::RunInputFrame(std::int32_t x, std::int32_t y, const std::array<bool, 3>& buttons,
                               const std::vector<std::uint8_t>& keysDown, float dt)
{
    SetInputFrame(x, y, buttons, keysDown);
    hud_->Update(dt);
}

void GuiFixture::MoveMouseOutside()
{
    PAL::ClientArea area;
    ASSERT_TRUE(PAL::GetClientArea(GetWindow().GetHandle(), area));
    PlaceMouse(area.x - 10, area.y + 10);
}

void GuiFixture::PlaceMouse(std::int32_t screenX, std::int32_t screenY)
{
    Input::MouseFrameRecord record;
    record.x = screenX;
    record.y = screenY;
    // The button lists are empty, so only the position is recorded.
    mouse_->SetFrameState(record, {}, {});
}

void GuiFixture::ClearToBlack()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Depth is cleared too: the image effect tests depth with Less, so stale depth could reject
    // the GUI pixels drawn next.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::size_t GuiFixture::QueuedObjects() const
{
    return Engine::RenderQueue::Get()->GetCounts().screenObjects;
}

void GuiFixture::ExpectColor(const Rgb& actual, const Rgb& expected, int tolerance)
{
    for (std::size_t channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(actual[channel], expected[channel], tolerance) << "channel " << channel;
    }
}

} // namespace GuiTests
