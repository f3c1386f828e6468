/*
 * Extends GuiFixture for widget tests. Once per suite, after the base setup, it writes the default
 * skins, picture, overlays and font through the WidgetFiles writers. Each test then gets helpers
 * to add a form to the HUD, to run and draw one frame over black, and to read back a button-skin
 * colour.
 */
#include "tests/gui/WidgetFixture.h"

#include "gui/Gui_HUD.h"

#include <vector>

namespace GuiTests {

void WidgetFixture::SetUpTestSuite()
{
    GuiFixture::SetUpTestSuite();
    // Seven white records for the form skin.
    WriteSkinFiles("DefaultFormSkin", std::vector<Renderer::PixelRGBA>(7, Renderer::PixelRGBA{255, 255, 255, 255}));
    WriteSkinFiles("DefaultButtonSkin", {std::begin(kButtonLooks), std::end(kButtonLooks)});
    std::vector<Renderer::PixelRGBA> radioLooks;
    for (std::uint8_t record = 0; record < 10; ++record) {
        // Radio record i gets red 20 * i, so record 9 has red 180 and no two records share a
        // colour.
        radioLooks.push_back({static_cast<std::uint8_t>(20 * record), 100, 50, 255});
    }
    WriteSkinFiles("DefaultRadioButtonSkin", radioLooks);
    WriteSkinPicture("Gray.png", {kGray[0], kGray[1], kGray[2], 255}, 8, 8);
    WriteOverlay("ComboDown.png", {255, 255, 255, 255}, 16, 16);
    WriteOverlay("ComboDownDisabled.png", {90, 90, 90, 255}, 16, 16);
    WriteDefaultFont();
}

Core::SmartPointer<GUI::Form> WidgetFixture::AddForm(float x, float y)
{
    Core::SmartPointer<GUI::Form> form = new GUI::Form();
    form->SetPosition(x, y);
    GetHUD().AddForm(form.Get());
    return form;
}

void WidgetFixture::DrawFrame(std::int32_t x, std::int32_t y, const std::array<bool, 3>& buttons, float dt)
{
    // Clearing first means any pixel the HUD does not draw reads black.
    ClearToBlack();
    RunInputFrame(x, y, buttons, {}, dt);
    GetHUD().Draw();
}

Rgb WidgetFixture::LookColor(std::size_t record)
{
    // record must index kButtonLooks (0 to 4). Alpha is dropped from the result.
    const Renderer::PixelRGBA& look = kButtonLooks[record];
    return {look.r, look.g, look.b};
}

} // namespace GuiTests
