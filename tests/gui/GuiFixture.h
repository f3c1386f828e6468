#pragma once

#include "core/Core_SmartPointer.h"
#include "engine/Engine_SceneGraph.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "renderer/Renderer_Image.h"
#include "renderer/Renderer_ITexture.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/RendererFixture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace GuiTests {

using TestSupport::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// A 16 x 16 picture of four 8 x 8 quarters: red top-left, green top-right, blue
// bottom-left, white bottom-right.
Renderer::Image FourColorImage(std::int32_t side = 16);

// An 800 x 600 window with a new renderer, scene graph (for its render queue), main
// mouse and HUD for every test. The HUD's arrow is the four-colour picture, written
// beside the test executable where the HUD looks for it.
class GuiFixture : public TestSupport::RendererFixture<800, 600> {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    GUI::HUD& GetHUD() { return *hud_; }
    GUI::Graphics& GetGraphics() { return hud_->GetGraphics(); }
    Input::Mouse& GetMouse() { return *mouse_; }
    // A texture loaded through the texture cache from a PNG written for the test.
    Core::SmartPointer<Renderer::ITexture> MakeTexture(const char* name, const Renderer::Image& image);
    Core::SmartPointer<Renderer::ITexture> SolidTexture(const char* name, Renderer::PixelRGBA color);
    const TestSupport::TemporaryFolder& GetFolder() const { return folder_; }

    // Puts the mouse at a GUI point (client pixels, y up), as a recorded frame would.
    void MoveMouse(std::int32_t x, std::int32_t y);
    // One recorded input frame: the mouse at a GUI point with its buttons (left, middle,
    // right) down or up, and the virtual keys down; each button and key moves on from
    // its state in the frame before, as a poll would.
    void SetInputFrame(std::int32_t x, std::int32_t y, const std::array<bool, 3>& buttons,
                       const std::vector<std::uint8_t>& keysDown = {});
    // The frame, then the HUD's update (1/60 s unless told).
    void RunInputFrame(std::int32_t x, std::int32_t y, const std::array<bool, 3>& buttons,
                       const std::vector<std::uint8_t>& keysDown = {}, float dt = 1.0f / 60.0f);
    // Puts the mouse left of the window.
    void MoveMouseOutside();
    void ClearToBlack();
    // The screen objects waiting in the render queue.
    std::size_t QueuedObjects() const;
    static void ExpectColor(const Rgb& actual, const Rgb& expected, int tolerance = 2);

private:
    void PlaceMouse(std::int32_t screenX, std::int32_t screenY);
    Input::MouseFrameRecord ScreenRecord(std::int32_t x, std::int32_t y);

    Core::SmartPointer<Engine::SceneGraph> scene_;
    Core::SmartPointer<Input::Mouse> mouse_;
    Core::SmartPointer<Input::Keyboard> keyboard_;
    std::array<Input::ButtonState, 3> buttons_{};
    std::array<Input::ButtonState, 256> keys_{};
    std::unique_ptr<GUI::HUD> hud_;
    TestSupport::TemporaryFolder folder_;
};

} // namespace GuiTests
