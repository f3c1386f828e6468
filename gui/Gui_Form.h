#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Engine_TextRenderContext.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

struct luaL_Reg;

namespace GUI {

// The toolkit's window: a control with a skinned frame (caption strip, bottom border,
// left and right borders, records 0 to 3 of its skin), a caption text, a close button
// in the top-right corner (records 4 to 6), a picture filling the client area, a modal
// mode, dragging by the caption, and a flash that draws attention to a modal form.
// Forms are the HUD's top-level controls; they join it through HUD::AddForm and leave
// through Close or Destroy.
//
// A form loaded without a frame image or a close button works without it.
class Form : public Control {
public:
    // 256 x 256 at (0, 0) with the "DefaultFormSkin" frame, "Gray.png" as picture and
    // "DefaultFont". While the HUD is loading only the shell is built.
    Form();

    void Save(Core::File& file) override;
    // References of another class fail the stream and are never used.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "GUI::Form"; }
    std::uint32_t GetSize() const override { return sizeof(Form); }
    const char* GetScriptClassName() const override { return "Form"; }
    static const luaL_Reg* ScriptMethods();

    using Control::SetPosition;
    void SetPosition(const Math::Vector2D& position) override;
    void SetVisible(bool visible) override;
    // A press on the caption starts a drag.
    void OnMouseDown(MouseEventArgs* args) override;
    // Any release ends a drag.
    void OnMouseUp(MouseEventArgs* args) override;
    void OnResize() override;
    void OnSkinChanged() override;
    // Follows the mouse while dragging.
    void OnUpdate(float dt) override;
    void Draw(float dt) override;
    Math::Vector2D GetClientOrigin() const override { return {leftBorderWidth_, bottomBorderHeight_}; }
    void UpdatePosition() override;
    void ApplyOpacity() override;
    // The children lose the focus and the tab cursor is cleared; the form's own focused
    // flag and the HUD's focused control stay.
    void OnLostFocus() override;
    void ComputeClientRectangle() override;
    const Control* GetRecordHeldControl() const override { return closeButton_.Get(); }
    // Called when the form joins the HUD, and by Close before the deletion request.
    virtual void OnAdded() {}
    virtual void OnClose() {}

    // A modal form takes every mouse and keyboard event from the other forms; only one
    // form is modal at a time.
    void SetModal(bool modal);
    bool GetModal() const { return modal_; }
    void Close();
    void OnCloseButtonClick(Control* sender);
    // Starts the flash of an active form that is not flashing yet: the frame alternates
    // the inactive and the normal colour every 0.1 s for 0.8 s.
    void Flash();
    bool IsFlashing() const { return flashing_; }
    // The form draws nothing of its own, takes no drag and hides its close button.
    void SetShowOnlyControls(bool showOnlyControls);
    bool GetShowOnlyControls() const { return showOnlyControls_; }
    void SetCloseButtonVisible(bool visible);
    bool GetCloseButtonVisible() const { return closeButtonVisible_; }
    void SetPicture(const Core::String& path);
    const Core::String& GetPicture() const { return pictureName_; }
    void SetInactiveModulationColor(const Math::Color& color) { inactiveColor_ = color; }
    const Math::Color& GetInactiveModulationColor() const { return inactiveColor_; }
    // The frame follows each change.
    void SetCaptionHeight(float height);
    void SetBottomBorderHeight(float height);
    void SetLeftBorderWidth(float width);
    void SetRightBorderWidth(float width);
    float GetCaptionHeight() const { return captionHeight_; }
    float GetBottomBorderHeight() const { return bottomBorderHeight_; }
    float GetLeftBorderWidth() const { return leftBorderWidth_; }
    float GetRightBorderWidth() const { return rightBorderWidth_; }
    // The caption strip, cut to the parent's visible client area, holds the mouse.
    bool IsMouseOnCaption() const;
    bool IsDragging() const { return dragging_; }

    const Core::SmartPointer<Button>& GetCloseButton() const { return closeButton_; }
    const Core::SmartPointer<GuiImage>& GetCaptionImage() const { return captionImage_; }
    const Core::SmartPointer<GuiImage>& GetBottomBorderImage() const { return bottomImage_; }
    const Core::SmartPointer<GuiImage>& GetLeftBorderImage() const { return leftImage_; }
    const Core::SmartPointer<GuiImage>& GetRightBorderImage() const { return rightImage_; }

private:
    void CreateFrame();
    void CreateCloseButton();
    void SizeFrame();
    void PlaceFrame();
    void SizeCloseButton();
    void PlaceCloseButton();
    void ShowCloseButton();
    void RelayoutFrame();
    Math::Color FrameColor(float dt);
    void DrawFrame(const Math::Color& color);
    void DrawPicture();
    void DrawCaptionText();

    Core::SmartPointer<GuiImage> captionImage_;
    Core::SmartPointer<GuiImage> bottomImage_;
    Core::SmartPointer<GuiImage> leftImage_;
    Core::SmartPointer<GuiImage> rightImage_;
    Core::SmartPointer<Button> closeButton_;
    Core::String pictureName_;
    Core::SmartPointer<Engine::TextRenderContext> pictureContext_;
    Core::SmartPointer<Renderer::ITexture> pictureTexture_;
    bool closeButtonVisible_ = true;
    bool showOnlyControls_ = false;
    bool flashing_ = false;
    bool flashPhase_ = true;
    bool modal_ = false;
    float flashPhaseTimer_ = 0.0f;
    float flashTimer_ = 0.0f;
    float captionHeight_ = 32.0f;
    float bottomBorderHeight_ = 8.0f;
    float leftBorderWidth_ = 8.0f;
    float rightBorderWidth_ = 8.0f;
    Math::Color inactiveColor_;
    bool dragging_ = false;
    Math::Vector2D dragOffset_;
};

} // namespace GUI
