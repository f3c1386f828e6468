/*
 * Drives GUI::Form through the widget fixture: a new form's defaults and frame layout, its close
 * button, how the frame is drawn when active, inactive or showing only controls, modal blocking
 * and flashing, caption dragging, and saving and loading. Drawn checks render frames and read back
 * single pixels. Each probe point is worked out from the form's corner and its 8 and 32 pixel
 * borders.
 */
#include "core/Core_MemoryFile.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "tests/gui/WidgetFixture.h"

namespace GuiTests {
namespace {

using GUI::Form;
using GUI::NRectangle;

constexpr Rgb kActive{2, 106, 254};
constexpr Rgb kInactive{129, 169, 232};

Math::Vector2D SizeOf(const GUI::GuiImage& image) { return {image.GetWidth(), image.GetHeight()}; }

class Forms : public WidgetFixture {};

TEST_F(Forms, ANewFormHasItsDefaultsFrameAndClientArea)
{
    Form form;
    EXPECT_EQ(form.GetControlSize(), (Math::Vector2D{256.0f, 256.0f}));
    EXPECT_EQ(form.GetModulationColor(), GUI::MakeColor(2, 106, 254, 255));
    EXPECT_EQ(form.GetInactiveModulationColor(), GUI::MakeColor(129, 169, 232, 255));
    EXPECT_EQ(form.GetCaptionHeight(), 32.0f);
    EXPECT_EQ(form.GetBottomBorderHeight(), 8.0f);
    EXPECT_EQ(form.GetLeftBorderWidth(), 8.0f);
    EXPECT_EQ(form.GetRightBorderWidth(), 8.0f);
    EXPECT_EQ(form.GetFontName(), "DefaultFont");
    EXPECT_EQ(form.GetSkin(), "");

    struct Expected {
        const GUI::GuiImage& image;
        Math::Vector2D position;
        Math::Vector2D size;
    };
    // The pieces tile the 256 square with y up. The caption takes the top 32 rows (256 - 32 = 224)
    // and the bottom border the lowest 8. The side borders fill the 216 rows between (256 - 32 -
    // 8), and the right one starts at 256 - 8 = 248.
    for (const Expected& frame : {Expected{*form.GetCaptionImage(), {0, 224}, {256, 32}},
                                  Expected{*form.GetBottomBorderImage(), {0, 0}, {256, 8}},
                                  Expected{*form.GetLeftBorderImage(), {0, 8}, {8, 216}},
                                  Expected{*form.GetRightBorderImage(), {248, 8}, {8, 216}}}) {
        EXPECT_EQ(frame.image.GetPosition(), frame.position);
        EXPECT_EQ(SizeOf(frame.image), frame.size);
    }
    // The client area is what the borders leave: width 256 - 8 - 8 = 240 and height 216, from (8,
    // 8).
    EXPECT_EQ(form.GetClientRectangle(), NRectangle(8, 8, 240, 216));
}

TEST_F(Forms, TheCloseButtonSitsInTheCaptionAndFollowsItsHeight)
{
    Form form;
    const GUI::Button& close = *form.GetCloseButton();
    EXPECT_EQ(close.GetName(), "CloseCloseClose");
    EXPECT_EQ(close.GetControlSize(), (Math::Vector2D{20, 20}));
    // A 20 x 20 button at 234 ends at 254, two pixels short of the form's top-right corner.
    EXPECT_EQ(close.GetAbsolutePosition(), (Math::Vector2D{234, 234}));
    EXPECT_FALSE(close.GetTabStop());
    EXPECT_EQ(close.GetClipMode(), GUI::Control::kClipToParent);
    EXPECT_FALSE(close.GetEnterClicks());
    EXPECT_EQ(close.Click.GetCount(), 1u);
    // Each pair is a caption height and the button side expected for it; 100 gives 20, the same as
    // the default 32.
    for (const auto& [caption, side] : {std::pair{10.0f, 8.0f}, {3.0f, 2.0f}, {100.0f, 20.0f}}) {
        form.SetCaptionHeight(caption);
        // The reference was taken before the loop, so the same button must be resized rather than
        // replaced.
        EXPECT_EQ(close.GetControlSize(), (Math::Vector2D{side, side})) << caption;
    }
}

TEST_F(Forms, TheFrameIsDrawnInTheActiveOrInactiveColourAroundThePicture)
{
    Core::SmartPointer<Form> first = AddForm(100.0f, 100.0f);
    DrawFrame(20, 20, kNoButtons);
    // With the corner at (100, 100), row 340 is in the caption band (324 to 356) and x 104 in the
    // left border. (200, 200) is in the client area, (109, 109) is just inside its corner, and row
    // 99 is one below the form.
    ExpectColor(ReadPixel(200, 340), kActive, 1);
    ExpectColor(ReadPixel(104, 200), kActive, 1);
    ExpectColor(ReadPixel(200, 200), kGray, 1);
    ExpectColor(ReadPixel(109, 109), kGray, 1);
    ExpectColor(ReadPixel(200, 99), kBlack, 0);

    Core::SmartPointer<Form> second = AddForm(500.0f, 100.0f);
    DrawFrame(20, 20, kNoButtons);
    // The newly added form becomes active, so the first caption turns inactive while x 600 in the
    // second caption shows the active colour.
    ExpectColor(ReadPixel(200, 340), kInactive, 1);
    ExpectColor(ReadPixel(600, 340), kActive, 1);
}

TEST_F(Forms, ShowingOnlyControlsDrawsTheChildrenAlone)
{
    Core::SmartPointer<Form> form = AddForm(100.0f, 100.0f);
    Core::SmartPointer<GUI::Button> button = new GUI::Button();
    button->SetControlSize({40, 20});
    button->SetTabStop(false);
    form->AddControl(button.Get());
    form->SetShowOnlyControls(true);
    DrawFrame(20, 20, kNoButtons);
    EXPECT_FALSE(form->GetCloseButton()->GetVisible());
    ExpectColor(ReadPixel(200, 340), kBlack, 0);
    ExpectColor(ReadPixel(200, 200), kBlack, 0);
    // The caption and client area read black, but (125, 115), on the button, keeps its look
    // colour.
    ExpectColor(ReadPixel(125, 115), LookColor(0), 1);
}

// A modal form on the right and a form it blocks on the left.
class ModalForms : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        blocked = AddForm(50.0f, 100.0f);
        modal = AddForm(400.0f, 100.0f);
        modal->SetModal(true);
        DrawFrame(150, 200, kNoButtons);
        DrawFrame(150, 200, kNoButtons);
    }

    // The red channel tells the inactive colour (129) from the active one (2).
    bool ShowsInactive() { return ReadPixel(500, 340)[0] > 60; }

    Core::SmartPointer<Form> blocked;
    Core::SmartPointer<Form> modal;
};

TEST_F(ModalForms, APressOnABlockedFormFlashesTheModalForm)
{
    constexpr float kDt = 1.0f / 16.0f;
    // At 1/16 s per draw, the modal caption shows inactive on draws 1, 4-5, 8-9 and 12, then stays
    // active from draw 13.
    const bool expected[] = {true, false, false, true, true, false, false, true, true, false, false, true, false, false};
    for (std::size_t draw = 0; draw < std::size(expected); ++draw) {
        // The press starts the flash; a second one during it changes nothing.
        const bool press = draw == 0 || draw == 4;
        DrawFrame(150, 200, {press, false, false}, kDt);
        EXPECT_EQ(ShowsInactive(), expected[draw]) << "draw " << draw + 1;
    }
    EXPECT_FALSE(modal->IsFlashing());
    ExpectColor(ReadPixel(500, 340), kActive, 1);
}

TEST_F(ModalForms, OnlyOneFormIsModalAndLeavingModalityClearsTheActiveForm)
{
    blocked->SetModal(true);
    EXPECT_FALSE(modal->GetModal());
    // Making one form modal takes modality from the other, so the HUD keeps a single modal form.
    EXPECT_EQ(GetHUD().GetModalForm(), blocked.Get());
    blocked->SetModal(false);
    EXPECT_EQ(GetHUD().GetModalForm(), nullptr);
    EXPECT_EQ(GetHUD().GetActiveForm(), nullptr);
}

TEST_F(Forms, TheCaptionDragsTheFormWithItsChildren)
{
    Core::SmartPointer<Form> form = AddForm(100.0f, 100.0f);
    Core::SmartPointer<GUI::Control> child = new GUI::Control({10.0f, 10.0f}, {20.0f, 20.0f});
    form->AddControl(child.Get());
    // Rest two frames, press, move (30, 20) while held, release there, then move a further (10,
    // 20) with no button down.
    const auto drag = [this](std::int32_t x, std::int32_t y) {
        RunInputFrame(x, y, kNoButtons);
        RunInputFrame(x, y, kNoButtons);
        RunInputFrame(x, y, kLeftButton);
        RunInputFrame(x + 30, y + 20, kLeftButton);
        RunInputFrame(x + 30, y + 20, kNoButtons);
        RunInputFrame(x + 40, y + 40, kNoButtons);
    };
    drag(200, 340);
    // Only the held move counts: (100, 100) + (30, 20). The child at (10, 10) in the client area,
    // which starts 8 in, lands at 130 + 8 + 10 = 148 and 120 + 8 + 10 = 138.
    EXPECT_EQ(form->GetPosition(), (Math::Vector2D{130, 120}));
    EXPECT_EQ(child->GetAbsolutePosition(), (Math::Vector2D{148, 138}));
    EXPECT_FALSE(form->IsDragging());
    // (250, 250) lies in the moved form's client area, below its caption band at 344 to 376.
    drag(250, 250);
    EXPECT_EQ(form->GetPosition(), (Math::Vector2D{130, 120})) << "the client area does not drag";
}

TEST_F(Forms, ASavedFormComesBackWithOneCloseHandler)
{
    Core::SmartPointer<Form> form = AddForm(100.0f, 100.0f);
    form->SetCaptionHeight(24.0f);
    Core::MemoryFile file;
    GetHUD().Write(file);
    GetHUD().Clear();
    // With the HUD cleared and this pointer dropped, GetForm(0) can only be the form read back.
    form = nullptr;
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    GetHUD().Read(reader);
    ASSERT_FALSE(reader.HasError());
    Form* loaded = GetHUD().GetForm(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCaptionHeight(), 24.0f);
    ASSERT_TRUE(loaded->GetCloseButton());
    // Loading must not add a second close handler to the one a new form already has.
    EXPECT_EQ(loaded->GetCloseButton()->Click.GetCount(), 1u);
    EXPECT_EQ(loaded->GetCloseButton()->GetParent(), loaded);
    DrawFrame(20, 20, kNoButtons);
    ExpectColor(ReadPixel(200, 200), kGray, 1);
}

TEST_F(Forms, ALoadedFormWithAForeignFrameImageFailsTheStream)
{
    Form form;
    Core::MemoryFile file;
    form.Save(file);
    // The caption image's reference follows the control record; put a cursor there.
    Core::MemoryFile control;
    // The base record's size tells how many leading bytes of the full save to keep.
    form.Control::Save(control);
    Core::MemoryFile forged;
    forged.Write(file.GetData(), control.GetSize());
    forged.WriteObject(GetHUD().GetDefaultCursor());
    Core::MemoryFile reader(forged.GetData(), forged.GetSize());
    Form loaded;
    loaded.Load(reader);
    EXPECT_TRUE(reader.HasError());
    EXPECT_FALSE(loaded.GetCaptionImage());
    // This passes only if drawing a form whose load failed, and that has no caption image,
    // returns.
    loaded.Draw(1.0f / 60.0f);
}

} // namespace
} // namespace GuiTests
