/*
 * Draws and streams the push button. The constructor and Load each set up the skin and the arrow
 * resources. The look_ field, changed by ShowLook and OnFocus, picks the entry of records_ that
 * becomes the skin's state on every Draw and RefreshSkin. Draw lays the skin down first, then the
 * caption and the arrow at small depth steps above the control's z-order.
 */
#include "gui/Gui_Button.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Paths.h"
#include "input/Input_Mouse.h"
#include "renderer/Renderer_TextureManager.h"

#include <algorithm>

namespace GUI {

QEL_REGISTER_CLASS(Button, "GUI::Button")

namespace {

constexpr Math::Vector2D kSkinSize{75.0f, 25.0f};

Core::SmartPointer<Renderer::ITexture> OverlayTexture(const char* name)
{
    Renderer::TextureManager* textures = Renderer::GetTextureManager();
    // With no texture manager the pointer stays empty; DrawArrow then measures a zero-width
    // picture and draws a square of side 0.
    return textures != nullptr ? textures->GetTexture(GetOverlayPath(name), true) : nullptr;
}

} // namespace

Button::Button()
{
    const HUD* hud = HUD::GetInstance();
    // During a HUD load no skin or arrow is made here; Load sets the skin from the stream and
    // calls LoadArrow afterwards.
    if (hud != nullptr && hud->IsLoading()) {
        return;
    }
    SetFont("DefaultFont");
    SetSkinName("DefaultButtonSkin");
    Core::SmartPointer<GuiImage> skin = new (__FILE__, __LINE__) GuiImage(GetSkinPath(GetSkin()), kSkinSize);
    skin->SetPosition({0.0f, 0.0f});
    SetSkinImage(skin);
    LoadArrow();
}

void Button::LoadArrow()
{
    arrowTexture_ = OverlayTexture("ComboDown.png");
    disabledArrowTexture_ = OverlayTexture("ComboDownDisabled.png");
    arrowContext_ = new (__FILE__, __LINE__) Engine::TextRenderContext();
}

void Button::OnClick()
{
    // A disabled button drops the click before the control's handler sees it.
    if (GetEnabled()) {
        Control::OnClick();
    }
}

void Button::OnFocus()
{
    if (!GetEnabled()) {
        return;
    }
    Control::OnFocus();
    Input::Mouse* mouse = Input::GetMainMouse();
    // While the left mouse button is held over this control the pressed look is kept, so focus
    // arriving mid-press doesn't replace it.
    const bool pressing = IsHovered() && mouse != nullptr && mouse->IsPressed(Input::MOUSE_LEFT);
    if (!pressing) {
        look_ = kFocused;
    }
}

void Button::RefreshSkin()
{
    if (const Core::SmartPointer<GuiImage>& skin = GetSkinImage()) {
        skin->SetState(static_cast<std::uint32_t>(records_[look_]));
        skin->PlaceParts();
        skin->Layout();
    }
}

// The skin first, the arrow over it and the caption on top.
void Button::Draw(float)
{
    if (const Core::SmartPointer<GuiImage>& skin = GetSkinImage()) {
        // The state is set every frame so a look change shows at once, but only RefreshSkin also
        // places and lays out the parts.
        skin->SetState(static_cast<std::uint32_t>(records_[look_]));
    }
    if (!DrawSkin()) {
        return;
    }
    const NRectangle clip = GetChildClipRectangle();
    const float opacity = GetOpacity();
    if (!GetText().empty()) {
        DrawCaption(clip, opacity);
    }
    if (IsArrow()) {
        DrawArrow(clip, opacity);
    }
}

// Centred in the skin's centre part by the font's line height, 2 pixels right of
// centre, and cut to that part.
void Button::DrawCaption(const NRectangle& clip, float opacity)
{
    Graphics* graphics = GetGraphics();
    const Core::SmartPointer<GuiImage>& skin = GetSkinImage();
    if (graphics == nullptr || !skin || !GetFont()) {
        return;
    }
    const Engine::BitmapFont& font = *GetFont();
    const TRectangle& centre = skin->GetPart(GuiImage::Centre);
    graphics->Reset();
    graphics->SetOpacity(opacity);
    NRectangle textClip;
    Intersect(textClip, centre, clip);
    graphics->SetClipRectangle(textClip);
    graphics->SetColor(GetEnabled() ? GetTextModulationColor() : MakeColor(172, 168, 153, 255));
    // The caption sits 0.1 above the control's z-order, over the arrow at 0.01.
    graphics->SetDepth(GetZOrder() + 0.1f);
    const float lineHeight = font.GetLineHeight();
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    font.MeasureString(GetText(), textWidth, textHeight);
    float x = centre.GetLeft();
    float y = centre.GetBottom();
    // Centred only when it fits: a 71-wide centre and 40-wide text give left + 15.5, then + 2
    // below, so left + 17.5; wider text starts at the left edge.
    if (centre.GetWidth() - textWidth > 0.0f) {
        x += (centre.GetWidth() - textWidth) / 2.0f;
    }
    if (centre.GetHeight() - lineHeight > 0.0f) {
        y += (centre.GetHeight() - lineHeight) / 2.0f;
    }
    x += 2.0f;
    graphics->BuildString(*GetTextContext(), x, y, GetText(), font);
    graphics->DrawString(GetTextContext());
}

// A square as large as the control allows, no wider than the arrow picture, centred.
void Button::DrawArrow(const NRectangle& clip, float opacity)
{
    Graphics* graphics = GetGraphics();
    const Core::SmartPointer<Renderer::ITexture>& texture = GetEnabled() ? arrowTexture_ : disabledArrowTexture_;
    if (graphics == nullptr || !arrowContext_) {
        return;
    }
    graphics->Reset();
    graphics->SetOpacity(opacity);
    graphics->SetClipRectangle(clip);
    graphics->SetDepth(GetZOrder() + 0.01f);
    graphics->SetSmooth(true);
    graphics->SetColor(GetModulationColor());
    // The width comes from the enabled picture even when the disabled one is drawn; a 64 x 20
    // control with a 16-wide picture gets a 16 square at offset (24, 2).
    const float pictureWidth = arrowTexture_ ? static_cast<float>(arrowTexture_->GetWidth()) : 0.0f;
    const float side = std::min({GetWidth(), GetHeight(), pictureWidth});
    const Math::Vector2D corner = GetAbsolutePosition();
    const TRectangle quad(corner.x + (GetWidth() - side) / 2.0f, corner.y + (GetHeight() - side) / 2.0f, side, side);
    graphics->DrawImage(*arrowContext_, quad, texture);
    graphics->Draw(arrowContext_);
}

void Button::Save(Core::File& file)
{
    Control::Save(file);
    // Written in the order Load reads: control data, the five records, the look, then the skin
    // object.
    for (std::int32_t record : records_) {
        file << record;
    }
    file << static_cast<std::int32_t>(look_);
    file.WriteObject(GetSkinImage());
}

void Button::Load(Core::File& file)
{
    Control::Load(file);
    for (std::int32_t& record : records_) {
        file >> record;
    }
    std::int32_t look = kNormal;
    file >> look;
    look_ = look >= 0 && look < kLookCount ? static_cast<Look>(look) : kNormal;
    Core::SmartPointer<GuiImage> skin;
    file.ReadObject(skin);
    SetSkinImage(skin);
    // The arrow textures and context are not streamed, so they are fetched again here.
    LoadArrow();
}

} // namespace GUI
