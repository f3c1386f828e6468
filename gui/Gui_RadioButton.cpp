/*
 * A radio button built on SkinnedControl. It maps each look to a skin record, shifted by the
 * checked offset, and keeps the checked state exclusive among its parent's radio-button children.
 * It builds a default 13 x 13 skin unless the HUD is loading. Save and Load handle the Control
 * part, the skin object and the checked flag in the same order.
 */
#include "gui/Gui_RadioButton.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Paths.h"

namespace GUI {

// The registered name must match GetClassName for files to find the class.
QEL_REGISTER_CLASS(RadioButton, "GUI::RadioButton")

namespace {

constexpr Math::Vector2D kSize{13.0f, 13.0f};

// The unchecked skin record of each look, in look order: normal, pressed, hover,
// disabled, focused.
constexpr std::int32_t kRecords[SkinnedControl::kLookCount] = {1, 4, 3, 2, 0};

} // namespace

RadioButton::RadioButton()
{
    const HUD* hud = HUD::GetInstance();
    // While the HUD is loading, the constructor stops here: no size, no skin and no look are set.
    if (hud != nullptr && hud->IsLoading()) {
        return;
    }
    StoreSize(kSize);
    Core::SmartPointer<GuiImage> skin =
        new (__FILE__, __LINE__) GuiImage(GetSkinPath("DefaultRadioButtonSkin"), kSize);
    skin->SetPosition({0.0f, 0.0f});
    SetSkinImage(skin);
    ShowLook(IsFocused() ? kFocused : kNormal);
}

void RadioButton::ShowLook(Look look)
{
    if (const Core::SmartPointer<GuiImage>& skin = GetSkinImage()) {
        // Example: the pressed look reads kRecords[1] = 4; checked adds 5, giving record 9.
        skin->SetState(static_cast<std::uint32_t>(kRecords[look] + (checked_ ? kCheckedRecords : 0)));
    }
}

std::int32_t RadioButton::GetShownRecord() const
{
    const Core::SmartPointer<GuiImage>& skin = GetSkinImage();
    return skin ? static_cast<std::int32_t>(skin->GetState()) : -1;
}

void RadioButton::OnClick()
{
    if (GetEnabled()) {
        SetChecked(true);
        Control::OnClick();
    }
}

void RadioButton::SetChecked(bool checked)
{
    // Only the unchecked-to-checked change raises the event and clears the siblings.
    if (!checked_ && checked) {
        checked_ = true;
        OnCheckedChanged();
        if (Control* parent = GetParent()) {
            for (std::size_t index = 0; index < parent->GetControlsCount(); ++index) {
                auto* sibling = dynamic_cast<RadioButton*>(parent->GetChild(index));
                if (sibling != nullptr && sibling != this && sibling->checked_) {
                    // The sibling is checked, so this call takes the else branch: it only clears
                    // its flag and refreshes its look, with no further recursion.
                    sibling->SetChecked(false);
                }
            }
        }
    } else {
        checked_ = checked;
    }
    // Any hover or pressed look is replaced here by the focused, normal or disabled look.
    if (IsFocused()) {
        ShowLook(kFocused);
    } else {
        ShowLook(GetEnabled() ? kNormal : kDisabled);
    }
}

void RadioButton::Draw(float)
{
    DrawSkin();
}

void RadioButton::Save(Core::File& file)
{
    Control::Save(file);
    // The skin object is written between the Control data and the flag; Load reads in the same
    // order.
    file.WriteObject(GetSkinImage());
    file << checked_;
}

void RadioButton::Load(Core::File& file)
{
    Control::Load(file);
    Core::SmartPointer<GuiImage> skin;
    file.ReadObject(skin);
    SetSkinImage(skin);
    file >> checked_;
}

} // namespace GUI
