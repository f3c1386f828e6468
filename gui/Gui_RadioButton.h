#pragma once

#include "gui/Gui_SkinnedControl.h"

#include <cstdint>

struct luaL_Reg;

namespace GUI {

// The option control: a skinned box, checked or not. Checking one radio button
// unchecks the other radio-button children of its parent; one without a parent has
// no group. The skin has ten records: focused, normal, disabled, hover and pressed
// unchecked (0 to 4), then the same looks checked (5 to 9). The text is not drawn.
class RadioButton : public SkinnedControl {
public:
    static constexpr std::int32_t kCheckedRecords = 5;

    // 13 x 13 at (0, 0) without a Resize event, with a 13 x 13 "DefaultRadioButtonSkin";
    // the skin name stays empty. While the HUD is loading only the shell is built.
    RadioButton();

    // Raised with the radio button when it becomes checked; unchecking raises nothing.
    ControlEvent CheckedChanged;

    void Save(Core::File& file) override;
    // A skin reference of another class fails the stream and is never used.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "GUI::RadioButton"; }
    std::uint32_t GetSize() const override { return sizeof(RadioButton); }
    const char* GetScriptClassName() const override { return "RadioButton"; }
    static const luaL_Reg* ScriptMethods();

    // When enabled in effect: checks the button, then raises Click.
    void OnClick() override;
    void Draw(float dt) override;
    virtual void OnCheckedChanged() { CheckedChanged.Invoke(this); }

    // Checking an unchecked button raises CheckedChanged before its siblings are
    // unchecked; any other change raises nothing. The skin then shows the focused,
    // normal or disabled look.
    void SetChecked(bool checked);
    bool GetChecked() const { return checked_; }
    // The skin record showing now; -1 without a skin.
    std::int32_t GetShownRecord() const;

protected:
    void ShowLook(Look look) override;

private:
    bool checked_ = false;
};

} // namespace GUI
