/*
 * Keeps a control's skin image in step with the control: position, visibility, colour, size,
 * opacity and depth are forwarded to it whenever a skin exists. Input and focus handlers call the
 * Control base only while the control is enabled, and most of them first switch the look through
 * the derived class's ShowLook. DrawSkin is the derived controls' drawing step.
 */
#include "gui/Gui_SkinnedControl.h"

#include "gui/Gui_Paths.h"

namespace GUI {

void SkinnedControl::SetPosition(const Math::Vector2D& position)
{
    Control::SetPosition(position);
    // The absolute position: a child's own position is relative to its parent.
    if (skin_) {
        skin_->SetPosition(GetAbsolutePosition());
    }
}

void SkinnedControl::SetVisible(bool visible)
{
    Control::SetVisible(visible);
    if (skin_) {
        skin_->SetVisible(visible);
    }
}

void SkinnedControl::SetModulationColor(const Math::Color& color)
{
    Control::SetModulationColor(color);
    if (skin_) {
        skin_->SetColor(color);
    }
}

void SkinnedControl::OnSignal()
{
    // A disabled control drops this event and the ones below it without reaching the base.
    if (GetEnabled()) {
        Control::OnSignal();
    }
}

void SkinnedControl::OnMouseClick()
{
    if (GetEnabled()) {
        Control::OnMouseClick();
    }
}

void SkinnedControl::OnMouseDoubleClick()
{
    if (GetEnabled()) {
        Control::OnMouseDoubleClick();
    }
}

void SkinnedControl::OnMouseHover()
{
    if (GetEnabled()) {
        Control::OnMouseHover();
    }
}

void SkinnedControl::OnMouseMove(MouseEventArgs* args)
{
    if (GetEnabled()) {
        Control::OnMouseMove(args);
    }
}

void SkinnedControl::OnMouseEnter()
{
    if (GetEnabled()) {
        // The look changes before the event, so handlers see the hover look already set.
        ShowLook(kHover);
        Control::OnMouseEnter();
    }
}

void SkinnedControl::OnMouseLeave()
{
    if (GetEnabled()) {
        ShowLook(IsFocused() ? kFocused : kNormal);
        Control::OnMouseLeave();
    }
}

void SkinnedControl::OnMouseUp(MouseEventArgs* args)
{
    if (GetEnabled()) {
        // After release the pointer is still over the control, so hover rather than normal is
        // shown.
        ShowLook(kHover);
        Control::OnMouseUp(args);
    }
}

void SkinnedControl::OnMouseDown(MouseEventArgs* args)
{
    if (GetEnabled()) {
        ShowLook(kPressed);
        Control::OnMouseDown(args);
    }
}

void SkinnedControl::OnResize()
{
    // The skin is resized before the Resize event, so handlers see it at the new size.
    if (skin_) {
        skin_->SetWidth(GetWidth());
        skin_->SetHeight(GetHeight());
    }
    Control::OnResize();
}

void SkinnedControl::OnSkinChanged()
{
    const Core::String path = GetSkinPath(GetSkin());
    // With an existing skin, the new image is built from the path and the old image; without one,
    // it is built from the control's size.
    skin_ = skin_ ? new (__FILE__, __LINE__) GuiImage(path, *skin_)
                  : new (__FILE__, __LINE__) GuiImage(path, GetControlSize());
}

void SkinnedControl::UpdatePosition()
{
    if (skin_) {
        skin_->SetPosition(GetAbsolutePosition());
    }
    Control::UpdatePosition();
}

// Focus is not considered here: an enabled control shows the normal look even while focused.
void SkinnedControl::ApplyEnabled() { ShowLook(GetEnabled() ? kNormal : kDisabled); }

void SkinnedControl::ApplyOpacity()
{
    if (skin_) {
        skin_->SetOpacity(GetOpacity());
    }
}

void SkinnedControl::OnFocus()
{
    if (GetEnabled()) {
        // The base runs first; the focused look is set after it.
        Control::OnFocus();
        ShowLook(kFocused);
    }
}

void SkinnedControl::OnLostFocus()
{
    if (GetEnabled()) {
        Control::OnLostFocus();
        // Normal is shown even if the pointer is still over the control.
        ShowLook(kNormal);
    }
}

bool SkinnedControl::DrawSkin()
{
    if (!GetVisible()) {
        return false;
    }
    if (skin_) {
        // The depth is taken from the z-order on each draw, so a reorder shows on the next draw.
        skin_->SetDepth(GetZOrder());
        skin_->Draw(GetChildClipRectangle());
    }
    // True while visible, even when there is no skin to draw.
    return true;
}

} // namespace GUI
