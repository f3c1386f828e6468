/*
 * Checks the button widget by its defaults, by the pixels it draws in each look, by where its
 * caption, arrow and skin parts fall, and by a save-and-load round trip. The Buttons fixture puts
 * two 60 x 30 buttons into a form and draws one frame with the mouse away from them. Tests then
 * steer the mouse and the left button through DrawFrame and read the window back with ReadPixel.
 * They compare what they read with LookColor of the record each look uses, within 1 per channel.
 * Most mouse states are held for two frames before a pixel is read.
 */
#include "core/Core_MemoryFile.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_HUD.h"
#include "tests/gui/WidgetFixture.h"

#include <cstdlib>
#include <algorithm>

namespace GuiTests {
namespace {

using GUI::Button;
using GUI::SkinnedControl;

// One counter serves both mouse events and plain control events, so a single zero proves that none
// of the subscribed events fired.
struct EventCounter {
    void OnMouse(GUI::Control*, GUI::MouseEventArgs*) { ++count; }
    void OnControl(GUI::Control*) { ++count; }
    int count = 0;
};

// The drop-down arrow part of a composite control.
class ArrowButton : public Button {
public:
    ArrowButton() { SetArrow(true); }
};

// Buttons 60 x 30 in a form at (100, 100): one that takes the focus at (0, 0) and one
// without tab stop at (100, 0), both clicked at their middle.
class Buttons : public WidgetFixture {
protected:
    // Both buttons start without a tab stop, so neither can take the focus until a test turns one
    // on; the first frame has the mouse at (20, 20), away from both.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        form = AddForm(100.0f, 100.0f);
        stop = AddButton(0.0f, 0.0f);
        other = AddButton(100.0f, 0.0f);
        other->SetTabStop(false);
        stop->SetTabStop(false);
        DrawFrame(20, 20, kNoButtons);
    }

    // The position is relative to the form; returning the smart pointer lets the fixture hold the
    // button for the whole test.
    Core::SmartPointer<Button> AddButton(float x, float y)
    {
        Core::SmartPointer<Button> button = new Button();
        button->SetPosition(x, y);
        button->SetControlSize({60.0f, 30.0f});
        form->AddControl(button.Get());
        return button;
    }

    // The pixel 30 across and 15 up from the rectangle's bottom-left corner, which is the centre
    // of a 60 x 30 button.
    Rgb Middle(const Button& button) { return ReadPixel(static_cast<int>(button.GetRectangle().GetLeft()) + 30,
                                                        static_cast<int>(button.GetRectangle().GetBottom()) + 15); }

    // Whether some pixel of the button's middle row has the colour (within 1 per channel):
    // where the glyphs fall depends on the font's metrics.
    bool RowShows(const Button& button, const Rgb& color)
    {
        const GUI::NRectangle& area = button.GetRectangle();
        const int y = static_cast<int>(area.GetBottom()) + 15;
        for (int x = static_cast<int>(area.GetLeft()); x < static_cast<int>(area.GetRight()); ++x) {
            const Rgb pixel = ReadPixel(x, y);
            if (std::abs(pixel[0] - color[0]) <= 1 && std::abs(pixel[1] - color[1]) <= 1 &&
                std::abs(pixel[2] - color[2]) <= 1) {
                return true;
            }
        }
        return false;
    }

    Core::SmartPointer<GUI::Form> form;
    Core::SmartPointer<Button> stop;
    Core::SmartPointer<Button> other;
};

TEST_F(Buttons, ANewButtonHasItsDefaults)
{
    Button button;
    EXPECT_EQ(button.GetPosition(), (Math::Vector2D{0, 0}));
    EXPECT_EQ(button.GetControlSize(), (Math::Vector2D{64, 64}));
    ASSERT_TRUE(button.GetSkinImage());
    EXPECT_EQ(button.GetSkinImage()->GetWidth(), 75.0f);
    EXPECT_EQ(button.GetSkinImage()->GetHeight(), 25.0f);
    EXPECT_EQ(button.GetSkin(), "DefaultButtonSkin");
    // Records 0 to 4 follow the looks in this order: normal, pressed, hover, focused, disabled.
    const std::pair<SkinnedControl::Look, std::int32_t> records[] = {
        {SkinnedControl::kNormal, 0}, {SkinnedControl::kPressed, 1}, {SkinnedControl::kHover, 2},
        {SkinnedControl::kFocused, 3}, {SkinnedControl::kDisabled, 4}};
    for (const auto& [look, record] : records) {
        EXPECT_EQ(button.GetRecord(look), record) << look;
    }
    EXPECT_EQ(button.GetLook(), SkinnedControl::kNormal);
}

TEST_F(Buttons, EachLookShowsItsRecord)
{
    // 100 for the form, 8 to its client area and 130 to the middle of the button at x 100; y is
    // likewise 100 + 8 + 15, the middle of the 30-pixel height, and x - 100 below is the middle of
    // the button at 0.
    const std::int32_t x = 100 + 8 + 130;
    const std::int32_t y = 100 + 8 + 15;
    const Rgb normal = LookColor(0);
    const Rgb pressed = LookColor(1);
    const Rgb hover = LookColor(2);
    const Rgb focused = LookColor(3);
    // Two frames over the button show hover; a press held for two frames shows pressed, a release
    // returns to hover, and two frames away return to normal.
    DrawFrame(x, y, kNoButtons);
    DrawFrame(x, y, kNoButtons);
    ExpectColor(Middle(*other), hover, 1);
    DrawFrame(x, y, kLeftButton);
    DrawFrame(x, y, kLeftButton);
    ExpectColor(Middle(*other), pressed, 1);
    DrawFrame(x, y, kNoButtons);
    ExpectColor(Middle(*other), hover, 1);
    DrawFrame(20, 20, kNoButtons);
    DrawFrame(20, 20, kNoButtons);
    ExpectColor(Middle(*other), normal, 1); // a button without the focus

    // With its tab stop on, the button takes the focus from a click and keeps it after the mouse
    // leaves; away from the mouse it then shows the focused record instead of normal.
    stop->SetTabStop(true);
    DrawFrame(x - 100, y, kNoButtons);
    DrawFrame(x - 100, y, kLeftButton);
    DrawFrame(x - 100, y, kNoButtons);
    DrawFrame(20, 20, kNoButtons);
    DrawFrame(20, 20, kNoButtons);
    EXPECT_TRUE(stop->IsFocused());
    ExpectColor(Middle(*stop), focused, 1); // a button that took the focus
}

TEST_F(Buttons, ADisabledButtonIgnoresTheMouseAndLooksDisabled)
{
    Core::SmartPointer<ArrowButton> arrow = new ArrowButton();
    arrow->SetControlSize({40.0f, 20.0f});
    arrow->SetPosition(0.0f, 100.0f);
    form->AddControl(arrow.Get());
    other->SetText("Go");
    other->SetEnabled(false);
    arrow->SetEnabled(false);
    EventCounter counter;
    other->MouseDown.Add(&counter, &EventCounter::OnMouse);
    other->MouseUp.Add(&counter, &EventCounter::OnMouse);
    other->MouseEnter.Add(&counter, &EventCounter::OnControl);
    const std::int32_t x = 100 + 8 + 130;
    const std::int32_t y = 100 + 8 + 15;
    // Two frames over the disabled button, a press and a release: none of these may reach the
    // counter.
    for (const auto& buttons : {kNoButtons, kNoButtons, kLeftButton, kNoButtons}) {
        DrawFrame(x, y, buttons);
    }
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(other->GetLook(), SkinnedControl::kDisabled);
    const GUI::NRectangle& area = other->GetRectangle();
    // Two pixels in from the corner, clear of the caption, the face shows the disabled record's
    // colour.
    ExpectColor(ReadPixel(static_cast<int>(area.GetLeft()) + 2, static_cast<int>(area.GetBottom()) + 2), LookColor(4), 1);
    EXPECT_TRUE(RowShows(*other, {172, 168, 153})) << "the caption's glyphs";
    const Math::Color caption = other->GetTextContext()->GetColor();
    // The caption colour's channels run from 0 to 1; times 255 plus 0.5, truncated, rounds to the
    // nearest byte, so 0.5 gives 128.
    ExpectColor({static_cast<std::uint8_t>(caption.r * 255.0f + 0.5f), static_cast<std::uint8_t>(caption.g * 255.0f + 0.5f),
                 static_cast<std::uint8_t>(caption.b * 255.0f + 0.5f)},
                {172, 168, 153}, 1);
    // The disabled arrow uses the texture GetArrowTexture(false) returns; the enabled arrow in the
    // next test uses the one for true.
    EXPECT_EQ(arrow->GetArrowContext()->GetTexture(), arrow->GetArrowTexture(false));
}

TEST_F(Buttons, CaptionsStartInTheCentrePartByTheLineHeightAndAreCutThere)
{
    other->SetText("A rather long caption");
    DrawFrame(20, 20, kNoButtons);
    const GUI::TRectangle& centre = other->GetSkinImage()->GetPart(GUI::GuiImage::Centre);
    const std::vector<Math::Vector3D>& vertices = other->GetTextContext()->vertices;
    ASSERT_FALSE(vertices.empty());
    // The caption starts 2 to the right of the centre part's left edge, and no glyph vertex passes
    // its right edge, however long the text.
    EXPECT_EQ(vertices[0].x, centre.GetLeft() + 2.0f);
    const auto right = std::max_element(vertices.begin(), vertices.end(),
                                        [](const Math::Vector3D& a, const Math::Vector3D& b) { return a.x < b.x; });
    EXPECT_LE(right->x, centre.GetRight());

    // The font's line height is 14; the centre part is 22 high.
    other->SetText("A\nB");
    DrawFrame(20, 20, kNoButtons);
    // 22 - 14 = 8, so the first line sits 4 above the centre part's bottom; with two lines the
    // offset still comes from one line height, not from the text's total height.
    const float firstLine = centre.GetBottom() + (centre.GetHeight() - 14.0f) / 2.0f;
    EXPECT_EQ(other->GetTextContext()->vertices[0].y, firstLine);
}

TEST_F(Buttons, TheArrowIsASquareAsWideAsItsPictureInTheMiddle)
{
    Core::SmartPointer<ArrowButton> arrow = new ArrowButton();
    arrow->SetControlSize({40.0f, 20.0f});
    arrow->SetPosition(0.0f, 100.0f);
    form->AddControl(arrow.Get());
    DrawFrame(20, 20, kNoButtons);
    const Math::Vector2D corner = arrow->GetAbsolutePosition();
    const std::array<Math::Vector3D, 4>& quad = arrow->GetArrowContext()->corners;
    // For a 40 x 20 button and a 16-pixel arrow: (40 - 16) / 2 = 12 in x and (20 - 16) / 2 = 2 in
    // y from the control's corner, which puts the square in the middle.
    EXPECT_EQ(quad[0].x, corner.x + 12.0f);
    EXPECT_EQ(quad[0].y, corner.y + 2.0f);
    EXPECT_EQ(quad[2].x - quad[0].x, 16.0f);
    EXPECT_EQ(quad[2].y - quad[0].y, 16.0f);
    EXPECT_EQ(arrow->GetArrowContext()->GetTexture(), arrow->GetArrowTexture(true));
}

TEST_F(Buttons, AResizedSkinKeepsItsBorders)
{
    other->SetControlSize({200.0f, 30.0f});
    const GUI::GuiImage& skin = *other->GetSkinImage();
    EXPECT_EQ(skin.GetWidth(), 200.0f);
    EXPECT_EQ(skin.GetHeight(), 30.0f);
    // The bottom-left part stays 4 wide, and the centre takes what the sides leave: 200 - 192 = 8
    // for both sides.
    EXPECT_EQ(skin.GetPart(GUI::GuiImage::BottomLeft).GetWidth(), 4.0f);
    EXPECT_EQ(skin.GetPart(GUI::GuiImage::Centre).GetWidth(), 192.0f);
}

TEST_F(Buttons, ASavedButtonKeepsItsRecordsLookAndSkin)
{
    Button button;
    // Hover record 4 differs from the default 2; OnMouseEnter puts the button in the hover look,
    // so the look itself is saved as well.
    button.SetHoverRecord(4);
    button.SetControlSize({90.0f, 40.0f});
    button.OnMouseEnter();
    Core::MemoryFile file;
    file.WriteObject(&button);
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Core::SmartPointer<Button> loaded;
    ASSERT_TRUE(reader.ReadObject(loaded));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetRecord(SkinnedControl::kHover), 4);
    // The disabled record keeps its default 4, so both set and unset records come back; the skin
    // returns at the saved width of 90, and the arrow texture is present after loading.
    EXPECT_EQ(loaded->GetRecord(SkinnedControl::kDisabled), 4);
    EXPECT_EQ(loaded->GetLook(), SkinnedControl::kHover);
    ASSERT_TRUE(loaded->GetSkinImage());
    EXPECT_EQ(loaded->GetSkinImage()->GetWidth(), 90.0f);
    EXPECT_TRUE(loaded->GetArrowTexture(true));
}

} // namespace
} // namespace GuiTests
