#pragma once

#include "core/Core_SmartPointer.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

namespace GUI {

// What buttons and radio buttons share: a skin image that follows the control's
// position, size, visibility, colour and opacity, mouse events raised only while the
// control is enabled in effect, and five looks chosen by the mouse and the focus. How
// a look shows is the derived control's (ShowLook).
//
// A control loaded without a skin (a damaged record) works but draws nothing.
class SkinnedControl : public Control {
public:
    enum Look : std::int32_t { kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3, kFocused = 4 };
    static constexpr std::int32_t kLookCount = 5;

    using Control::SetPosition;
    // The skin is placed at the control's absolute position.
    void SetPosition(const Math::Vector2D& position) override;
    void SetVisible(bool visible) override;
    void SetModulationColor(const Math::Color& color) override;

    void OnSignal() override;
    void OnMouseClick() override;
    void OnMouseDoubleClick() override;
    void OnMouseHover() override;
    void OnMouseMove(MouseEventArgs* args) override;
    // Hover look, then the event.
    void OnMouseEnter() override;
    // Focused look while the control has the focus, else normal; then the event.
    void OnMouseLeave() override;
    // Hover look, then the event.
    void OnMouseUp(MouseEventArgs* args) override;
    // Pressed look, then the focus and the event.
    void OnMouseDown(MouseEventArgs* args) override;
    // The skin takes the control's size, then the Resize event.
    void OnResize() override;
    // A new skin of the control's skin name in the old one's size, looks and state.
    void OnSkinChanged() override;
    void UpdatePosition() override;
    void ApplyEnabled() override;
    void ApplyOpacity() override;
    void OnFocus() override;
    void OnLostFocus() override;

    const Core::SmartPointer<GuiImage>& GetSkinImage() const { return skin_; }

protected:
    SkinnedControl() = default;

    virtual void ShowLook(Look look) = 0;
    // The skin at the control's z-order number, cut to its clip. False, drawing nothing,
    // while the control is hidden in effect.
    bool DrawSkin();
    void SetSkinImage(const Core::SmartPointer<GuiImage>& skin) { skin_ = skin; }

private:
    Core::SmartPointer<GuiImage> skin_;
};

} // namespace GUI
