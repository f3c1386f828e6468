#pragma once

#include "gui/Gui_Form.h"
#include "tests/gui/GuiFixture.h"
#include "tests/gui/WidgetFiles.h"

#include <array>

namespace GuiTests {

constexpr std::array<bool, 3> kNoButtons{false, false, false};
constexpr std::array<bool, 3> kLeftButton{true, false, false};

// The looks of the fixture skins, one colour per record.
constexpr Renderer::PixelRGBA kButtonLooks[] = {
    {200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}, {0, 200, 200, 255}};
constexpr Rgb kGray{40, 80, 120};

// The default skins, picture, overlays and font written for every test: a white form
// skin, a button skin of five colours (normal, pressed, hover, focused, disabled), a
// radio-button skin of ten, a gray picture and 16-pixel arrows.
class WidgetFixture : public GuiFixture {
protected:
    static void SetUpTestSuite();

    // A new form at the position, added to the HUD.
    Core::SmartPointer<GUI::Form> AddForm(float x, float y);
    // One frame with the HUD's draw over black.
    void DrawFrame(std::int32_t x, std::int32_t y, const std::array<bool, 3>& buttons, float dt = 1.0f / 60.0f);
    static Rgb LookColor(std::size_t record);
};

} // namespace GuiTests
