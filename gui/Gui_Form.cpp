/*
 * A draggable window made of four skin images (caption, bottom, left and right border), a close
 * button child and a background picture stretched over the client area. The border sizes drive the
 * layout: each border setter resizes and re-places the frame images and the close button, and the
 * client rectangle is the outer rectangle minus the borders. The frame images use absolute
 * coordinates, so SetPosition, UpdatePosition and OnResize all call PlaceFrame after a move.
 * Drawing picks an active, inactive or flashing frame colour, then draws the frame, the picture
 * and the caption text at the form's z order. Save and Load handle the same fields in the same
 * order, and Load attaches the close button's click handler again.
 */
#include "gui/Gui_Form.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Paths.h"
#include "input/Input_Mouse.h"
#include "renderer/Renderer_TextureManager.h"

#include <algorithm>

namespace GUI {

QEL_REGISTER_CLASS(Form, "GUI::Form")

namespace {

// The skin used by the frame images and the close button at construction. OnSkinChanged later
// moves both to the control's own skin.
const char* const kFrameSkin = "DefaultFormSkin";
// During a flash the colour switches every 0.1 s, and the flash stops after 0.8 s in total.
constexpr float kFlashToggleSeconds = 0.1f;
constexpr float kFlashSeconds = 0.8f;

// Frame records of the form skin, and the close button's looks.
enum FrameRecord : std::uint32_t { kCaption = 0, kLeftBorder = 1, kRightBorder = 2, kBottomBorder = 3 };
// The close button's looks are records of the same skin, numbered after the four frame records.
constexpr std::int32_t kCloseNormal = 4;
constexpr std::int32_t kClosePressed = 5;
constexpr std::int32_t kCloseHover = 6;

// Each frame image loads the whole form skin and shows the one record that SetState picks.
Core::SmartPointer<GuiImage> FrameImage(const Math::Vector2D& size, std::uint32_t record)
{
    Core::SmartPointer<GuiImage> image = new (__FILE__, __LINE__) GuiImage(GetSkinPath(kFrameSkin), size);
    image->SetState(record);
    return image;
}

// Builds a new image on the given skin path from the old one. A null image stays null, so a form
// that has no image still has none.
Core::SmartPointer<GuiImage> Reskinned(const Core::SmartPointer<GuiImage>& image, const Core::String& path)
{
    return image ? new (__FILE__, __LINE__) GuiImage(path, *image) : nullptr;
}

// Returns null when there is no texture manager.
Core::SmartPointer<Renderer::ITexture> MipmappedTexture(const Core::String& path)
{
    Renderer::TextureManager* textures = Renderer::GetTextureManager();
    return textures != nullptr ? textures->GetTexture(path, true) : nullptr;
}

void SetImageSize(const Core::SmartPointer<GuiImage>& image, float width, float height)
{
    if (image) {
        image->SetWidth(width);
        image->SetHeight(height);
    }
}

void SetImagePosition(const Core::SmartPointer<GuiImage>& image, float x, float y)
{
    if (image) {
        image->SetPosition({x, y});
    }
}

} // namespace

// While the HUD is loading, the default frame, button and picture are not built, because Load
// brings them in from the stream.
Form::Form()
{
    const HUD* hud = HUD::GetInstance();
    if (hud != nullptr && hud->IsLoading()) {
        return;
    }
    // The size must be set before CreateFrame, which works out the image sizes from it.
    StoreSize({256.0f, 256.0f});
    CreateFrame();
    CreateCloseButton();
    SetPicture(GetSkinFilePath("Gray.png"));
    SetPosition(Math::Vector2D{0.0f, 0.0f});
    SetFont("DefaultFont");
    Control::SetModulationColor(MakeColor(2, 106, 254, 255));
    inactiveColor_ = MakeColor(129, 169, 232, 255);
}

void Form::CreateFrame()
{
    // The side borders fill the height between the caption and the bottom border. For example, 256
    // - 20 - 4 gives 232.
    const float sideHeight = GetHeight() - captionHeight_ - bottomBorderHeight_;
    captionImage_ = FrameImage({GetWidth(), captionHeight_}, kCaption);
    bottomImage_ = FrameImage({GetWidth(), bottomBorderHeight_}, kBottomBorder);
    leftImage_ = FrameImage({leftBorderWidth_, sideHeight}, kLeftBorder);
    rightImage_ = FrameImage({rightBorderWidth_, sideHeight}, kRightBorder);
}

// Clipped to the form's whole rectangle rather than its client area, so that it shows
// in the caption strip.
void Form::CreateCloseButton()
{
    closeButton_ = new (__FILE__, __LINE__) Button();
    SizeCloseButton();
    PlaceCloseButton();
    closeButton_->SetSkin(kFrameSkin);
    closeButton_->SetNormalRecord(kCloseNormal);
    closeButton_->SetPressedRecord(kClosePressed);
    closeButton_->SetHoverRecord(kCloseHover);
    closeButton_->SetDisabledRecord(kCloseNormal);
    closeButton_->SetFocusedRecord(kCloseNormal);
    closeButton_->RefreshSkin();
    closeButton_->SetTabStop(false);
    closeButton_->SetClipMode(kClipToParent);
    closeButton_->SetName("CloseCloseClose");
    closeButton_->SetEnterClicks(false);
    // Load adds this handler again after reading the button, because the handler list is not
    // saved.
    closeButton_->Click.Add(this, &Form::OnCloseButtonClick);
    // Adding the button as a child places it relative to the form's client origin.
    AddControl(closeButton_.Get());
}

// ---- Frame layout ----

void Form::SizeFrame()
{
    const float sideHeight = GetHeight() - captionHeight_ - bottomBorderHeight_;
    SetImageSize(captionImage_, GetWidth(), captionHeight_);
    SetImageSize(bottomImage_, GetWidth(), bottomBorderHeight_);
    SetImageSize(leftImage_, leftBorderWidth_, sideHeight);
    SetImageSize(rightImage_, rightBorderWidth_, sideHeight);
}

void Form::PlaceFrame()
{
    // Coordinates run y up, so the caption sits at the top edge, the bottom border at the corner,
    // and the sides start above the bottom border.
    const Math::Vector2D corner = GetAbsolutePosition();
    SetImagePosition(captionImage_, corner.x, corner.y + GetHeight() - captionHeight_);
    SetImagePosition(bottomImage_, corner.x, corner.y);
    SetImagePosition(leftImage_, corner.x, corner.y + bottomBorderHeight_);
    SetImagePosition(rightImage_, corner.x + GetWidth() - rightBorderWidth_, corner.y + bottomBorderHeight_);
}

// A square 2 pixels lower than the caption, from 2 to 20 pixels.
void Form::SizeCloseButton()
{
    if (closeButton_) {
        // A caption of 24 gives a side of 22, a caption of 30 gives 20 and a caption of 3 gives 2.
        const float side = std::clamp(captionHeight_ - 2.0f, 2.0f, 20.0f);
        closeButton_->SetControlSize({side, side});
    }
}

// Its top-right corner 2 pixels inside the form's, from the client origin.
void Form::PlaceCloseButton()
{
    if (closeButton_) {
        // With width 256, left border 4 and button width 20, x is 230. The button's absolute right
        // edge is then 4 + 230 + 20 = 254, which is 2 pixels inside the form.
        closeButton_->SetPosition(GetWidth() - leftBorderWidth_ - closeButton_->GetWidth() - 2.0f,
                                  GetHeight() - bottomBorderHeight_ - closeButton_->GetHeight() - 2.0f);
    }
}

void Form::ShowCloseButton()
{
    if (closeButton_) {
        // The three setters below each work this out again from all three flags, so a change to
        // one flag can't leave the button showing wrongly.
        closeButton_->SetVisible(GetVisible() && !showOnlyControls_ && closeButtonVisible_);
    }
}

void Form::RelayoutFrame()
{
    // Setting the same position again re-places the frame images for the new border sizes.
    SetPosition(GetPosition());
    SizeFrame();
    SizeCloseButton();
    PlaceCloseButton();
    UpdatePosition();
}

void Form::ComputeClientRectangle()
{
    const NRectangle& outer = GetRectangle();
    // An outer rectangle of 256 by 256 at (0, 0), with borders of 4 on the left, right and bottom
    // and a caption of 20, gives the client rectangle (4, 4, 248, 232).
    SetClientRectangle(NRectangle(outer.GetLeft() + leftBorderWidth_, outer.GetBottom() + bottomBorderHeight_,
                                  outer.GetWidth() - leftBorderWidth_ - rightBorderWidth_,
                                  outer.GetHeight() - captionHeight_ - bottomBorderHeight_));
}

void Form::SetPosition(const Math::Vector2D& position)
{
    // The base control moves first, because PlaceFrame reads the new absolute position.
    Control::SetPosition(position);
    PlaceFrame();
}

void Form::UpdatePosition()
{
    PlaceFrame();
    Control::UpdatePosition();
}

void Form::OnResize()
{
    // The images and the button are sized first, and then SetPosition places the frame at its new
    // size.
    SizeFrame();
    SizeCloseButton();
    PlaceCloseButton();
    SetPosition(GetPosition());
    Control::OnResize();
}

void Form::OnSkinChanged()
{
    // Each frame image is rebuilt on the new skin path from the old one. SetPosition then places
    // the new images.
    const Core::String path = GetSkinPath(GetSkin());
    captionImage_ = Reskinned(captionImage_, path);
    bottomImage_ = Reskinned(bottomImage_, path);
    leftImage_ = Reskinned(leftImage_, path);
    rightImage_ = Reskinned(rightImage_, path);
    if (closeButton_) {
        closeButton_->SetSkin(GetSkin());
    }
    SetPosition(GetPosition());
}

void Form::SetCaptionHeight(float height)
{
    captionHeight_ = height;
    RelayoutFrame();
}

void Form::SetBottomBorderHeight(float height)
{
    bottomBorderHeight_ = height;
    RelayoutFrame();
}

void Form::SetLeftBorderWidth(float width)
{
    leftBorderWidth_ = width;
    RelayoutFrame();
}

void Form::SetRightBorderWidth(float width)
{
    rightBorderWidth_ = width;
    RelayoutFrame();
}

// ---- Looks and state ----

void Form::SetVisible(bool visible)
{
    Control::SetVisible(visible);
    ShowCloseButton();
}

void Form::SetShowOnlyControls(bool showOnlyControls)
{
    showOnlyControls_ = showOnlyControls;
    ShowCloseButton();
}

void Form::SetCloseButtonVisible(bool visible)
{
    closeButtonVisible_ = visible;
    ShowCloseButton();
}

void Form::SetPicture(const Core::String& path)
{
    pictureName_ = path;
    pictureTexture_ = MipmappedTexture(path);
    pictureContext_ = new (__FILE__, __LINE__) Engine::TextRenderContext();
}

void Form::ApplyOpacity()
{
    const float opacity = GetOpacity();
    // The picture does not take this opacity directly. DrawPicture reads the caption image's
    // opacity instead.
    for (const Core::SmartPointer<GuiImage>* image : {&captionImage_, &bottomImage_, &leftImage_, &rightImage_}) {
        if (*image) {
            (*image)->SetOpacity(opacity);
        }
    }
    if (closeButton_) {
        closeButton_->SetOpacity(opacity);
    }
}

void Form::OnLostFocus()
{
    // A disabled form does nothing. Otherwise its tab cursor is cleared and each direct child is
    // told that it lost focus.
    if (!GetEnabled()) {
        return;
    }
    ClearTabCursor();
    for (std::size_t index = 0; index < GetControlsCount(); ++index) {
        GetChild(index)->OnLostFocus();
    }
}

// ---- Modality, closing and flashing ----

void Form::SetModal(bool modal)
{
    // Setting the same value again returns early, so the HUD slot is not touched twice.
    if (modal == modal_) {
        return;
    }
    modal_ = modal;
    HUD* hud = HUD::GetInstance();
    // With no HUD the flag changes, but no form is registered or cleared.
    if (hud == nullptr) {
        return;
    }
    if (modal) {
        if (auto* previous = dynamic_cast<Form*>(hud->GetModalForm()); previous != nullptr && previous != this) {
            // The old modal form's flag is cleared directly rather than through SetModal, so that
            // it does not empty the HUD slot this form is about to take.
            previous->modal_ = false;
        }
        hud->SetModalForm(this);
    } else if (hud->GetModalForm() == this) {
        hud->SetModalForm(nullptr);
    }
}

void Form::Close()
{
    // OnClose runs before Destroy, so its handlers still see a live form.
    OnClose();
    Destroy();
}

void Form::OnCloseButtonClick(Control*) { Close(); }

void Form::Flash()
{
    // Only the active form flashes, and a flash already running is not restarted.
    if (IsActiveForm() && !flashing_) {
        flashing_ = true;
    }
}

// ---- Dragging ----

bool Form::IsMouseOnCaption() const
{
    const Math::Vector2D corner = GetAbsolutePosition();
    NRectangle strip(corner.x, corner.y + GetHeight() - captionHeight_, GetWidth(), captionHeight_);
    // The caption strip is cut to the parent's visible client rectangle. If they don't overlap at
    // all, the mouse can't be on the caption.
    if (const Control* parent = GetParent(); parent != nullptr && !Intersect(strip, strip, parent->GetVisibleClientRectangle())) {
        return false;
    }
    const Math::Vector2D mouse = GetMousePosition();
    return strip.IsInside(mouse.x, mouse.y);
}

void Form::OnMouseDown(MouseEventArgs* args)
{
    // Dragging starts only on the caption, and never while only the controls show. The offset
    // keeps the grab point under the mouse: a mouse at (110, 250) over a form at (100, 200) gives
    // an offset of (10, 50).
    dragging_ = IsMouseOnCaption() && !showOnlyControls_;
    dragOffset_ = dragging_ ? GetMousePosition() - GetPosition() : Math::Vector2D{};
    Control::OnMouseDown(args);
}

void Form::OnMouseUp(MouseEventArgs* args)
{
    if (dragging_) {
        dragging_ = false;
        dragOffset_ = {};
    }
    Control::OnMouseUp(args);
}

void Form::OnUpdate(float)
{
    Input::Mouse* mouse = Input::GetMainMouse();
    // The form moves only on frames where the mouse reports movement.
    if (dragging_ && mouse != nullptr && mouse->IsMoved()) {
        SetPosition(GetMousePosition() - dragOffset_);
    }
}

// ---- Drawing ----

void Form::Draw(float dt)
{
    // In controls-only mode the frame, picture and caption text are all skipped.
    if (showOnlyControls_ || !GetVisible()) {
        return;
    }
    DrawFrame(FrameColor(dt));
    DrawPicture();
    DrawCaptionText();
}

// The active colour, or the inactive one; a flash alternates them, starting with the
// inactive one, and ends in the active colour.
Math::Color Form::FrameColor(float dt)
{
    if (!IsActiveForm()) {
        return inactiveColor_;
    }
    if (!flashing_) {
        return GetModulationColor();
    }
    // At a dt of 0.016 the phase flips every seventh frame (0.112 > 0.1), and the flash ends after
    // about 50 frames.
    flashPhaseTimer_ += dt;
    if (flashPhaseTimer_ > kFlashToggleSeconds) {
        flashPhaseTimer_ = 0.0f;
        flashPhase_ = !flashPhase_;
    }
    Math::Color color = flashPhase_ ? inactiveColor_ : GetModulationColor();
    flashTimer_ += dt;
    if (flashTimer_ > kFlashSeconds) {
        flashTimer_ = flashPhaseTimer_ = 0.0f;
        flashing_ = false;
        // Setting the phase back to true makes the next flash open with the inactive colour again.
        flashPhase_ = true;
        color = GetModulationColor();
    }
    return color;
}

void Form::DrawFrame(const Math::Color& color)
{
    // The frame is clipped to the parent's client rectangle, or to the display when the form has
    // no parent.
    const NRectangle clip = GetParent() != nullptr ? GetParent()->GetClientRectangle() : GetDisplayRectangle();
    for (const Core::SmartPointer<GuiImage>* image : {&captionImage_, &bottomImage_, &leftImage_, &rightImage_}) {
        if (*image) {
            (*image)->SetDepth(GetZOrder());
            (*image)->SetColor(color);
            (*image)->Draw(clip);
        }
    }
}

// The whole picture stretched over the visible client area.
void Form::DrawPicture()
{
    Graphics* graphics = GetGraphics();
    if (graphics == nullptr || !pictureContext_) {
        return;
    }
    graphics->Reset();
    // The picture uses the caption image's opacity when there is one, and ApplyOpacity sets that
    // to the form's opacity.
    graphics->SetOpacity(captionImage_ ? captionImage_->GetOpacity() : GetOpacity());
    graphics->SetDepth(GetZOrder());
    // Smoothing is turned on only for the stretched picture and turned off again afterwards, so
    // later draws through the graphics object do not keep it.
    graphics->SetSmooth(true);
    graphics->DrawImage(*pictureContext_, TRectangle(GetVisibleClientRectangle()), pictureTexture_);
    graphics->Draw(pictureContext_);
    graphics->SetSmooth(false);
}

// In the caption's centre part, raised to the middle by the font's line height.
void Form::DrawCaptionText()
{
    Graphics* graphics = GetGraphics();
    if (graphics == nullptr || !captionImage_ || !GetFont()) {
        return;
    }
    const TRectangle& centre = captionImage_->GetPart(GuiImage::Centre);
    graphics->SetClipRectangle(centre);
    graphics->SetFont(GetFont());
    // The text sits 0.1 above the frame and picture depth, so it lies over the caption image.
    graphics->SetDepth(GetZOrder() + 0.1f);
    graphics->SetColor(GetTextModulationColor());
    const float lineHeight = GetFont()->GetLineHeight();
    // A line height of 16 in a 20-high centre part with its bottom at 230 gives y = 232. A font
    // taller than the part starts at the bottom.
    const float y = lineHeight < centre.GetHeight() ? centre.GetBottom() + (centre.GetHeight() - lineHeight) / 2.0f
                                                    : centre.GetBottom();
    graphics->BuildString(*GetTextContext(), centre.GetLeft(), y, GetText(), *GetFont());
    graphics->DrawString(GetTextContext());
}

// ---- Saved record ----

void Form::Save(Core::File& file)
{
    // Control's record comes first, and the field order here must match Load exactly.
    Control::Save(file);
    file.WriteObject(captionImage_);
    file.WriteObject(bottomImage_);
    file.WriteObject(leftImage_);
    file.WriteObject(rightImage_);
    file.WriteObject(closeButton_);
    file << pictureName_;
    file << closeButtonVisible_ << showOnlyControls_ << flashing_ << flashPhase_ << modal_;
    file << flashPhaseTimer_ << flashTimer_ << captionHeight_ << bottomBorderHeight_ << leftBorderWidth_
         << rightBorderWidth_;
    file << inactiveColor_ << dragging_ << dragOffset_.x << dragOffset_.y;
}

void Form::Load(Core::File& file)
{
    Control::Load(file);
    file.ReadObject(captionImage_);
    file.ReadObject(bottomImage_);
    file.ReadObject(leftImage_);
    file.ReadObject(rightImage_);
    file.ReadObject(closeButton_);
    // If WouldHoldItself is true for the read button, the button is dropped and the stream is
    // marked failed.
    if (closeButton_ && WouldHoldItself(*closeButton_)) {
        file.SetError();
        closeButton_ = nullptr;
    }
    file >> pictureName_;
    file >> closeButtonVisible_ >> showOnlyControls_ >> flashing_ >> flashPhase_ >> modal_;
    file >> flashPhaseTimer_ >> flashTimer_ >> captionHeight_ >> bottomBorderHeight_ >> leftBorderWidth_ >>
        rightBorderWidth_;
    file >> inactiveColor_ >> dragging_ >> dragOffset_.x >> dragOffset_.y;
    // The texture and render context are not in the stream, so SetPicture rebuilds them from the
    // loaded name.
    SetPicture(pictureName_);
    if (closeButton_) {
        closeButton_->Click.Add(this, &Form::OnCloseButtonClick);
    }
}

} // namespace GUI
