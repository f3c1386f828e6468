#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "core/Math_Vector2D.h"
#include "engine/Engine_BitmapFont.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_Event.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_StringRenderContext.h"

#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace GUI {

class Control;
using ControlList = std::vector<Core::SmartPointer<Control>>;

// The base of every GUI element, and a plain container by itself: a position relative
// to the parent's client area (absolute without a parent), a size in pixels, children
// with a tab order, visibility, enabling, opacity, colours, a text with its font, a
// skin name, a mouse cursor and thirteen events.
//
// Once per frame the HUD updates its forms; each control's Update turns the HUD's
// hovered and pressed controls, the mouse and the keyboard into events, moves the
// focus, takes its number in drawing order and draws. A control holds its children
// with a reference each; the parent, the HUD's lists and the user data hold none. A
// control unregisters and forgets itself in the HUD when it is destroyed. Main thread
// only.
class Control : public Core::Object {
public:
    // What the clip mode cuts the control's visible area and hit area to.
    enum ClipMode : std::int32_t { kNoClip = 0, kClipToParent = 1, kClipToParentClient = 2 };

    explicit Control(const Math::Vector2D& position = {}, const Math::Vector2D& size = {64.0f, 64.0f});
    ~Control() override;

    // Events, raised as the operations below describe; handlers are an object and a
    // member function (Event::Add).
    ControlEvent Click;
    ControlEvent DoubleClick;
    ControlEvent Signal;
    ControlEvent MouseClick;
    ControlEvent MouseDoubleClick;
    ControlEvent MouseEnter;
    ControlEvent MouseHover;
    ControlEvent MouseLeave;
    MouseEvent MouseMove;
    MouseEvent MouseUp;
    MouseEvent MouseDown;
    MouseEvent MouseSignal;
    ControlEvent Resize;

    // Core::Object. Clone gives null: controls are not copied.
    Object* Clone() const override { return nullptr; }
    void Save(Core::File& file) override;
    // A reference of another class fails the stream and is never used.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "GUI::Control"; }
    std::uint32_t GetSize() const override { return sizeof(Control); }
    const char* GetScriptClassName() const override { return "Control"; }
    static const luaL_Reg* ScriptMethods();

    // Moves the control, lays its children out again and recomputes its rectangles.
    virtual void SetPosition(const Math::Vector2D& position);
    virtual void SetText(const Core::String& text) { text_ = text; }
    virtual const Core::String& GetText() const { return text_; }
    // Hiding or showing the focused control moves the focus to the next tab stop.
    virtual void SetVisible(bool visible);
    // The font of the GUI fonts folder with that name, from the font cache.
    virtual void SetFont(const Core::String& name);
    virtual void SetModulationColor(const Math::Color& color) { modulationColor_ = color; }
    // Clamped to 0..1.
    virtual void SetOpacity(float opacity);
    // Disabling the focused control moves the focus on, and the control loses it.
    virtual void SetEnabled(bool enabled);

    // Raise the events; derived controls add their looks around them.
    virtual void OnClick();
    virtual void OnDoubleClick();
    virtual void OnSignal();
    virtual void OnMouseClick();
    virtual void OnMouseDoubleClick();
    virtual void OnMouseEnter();
    virtual void OnMouseHover();
    virtual void OnMouseLeave();
    virtual void OnMouseMove(MouseEventArgs* args);
    virtual void OnMouseUp(MouseEventArgs* args);
    // Focuses and activates the control (or its parent for an arrow part) first.
    virtual void OnMouseDown(MouseEventArgs* args);
    virtual void OnMouseSignal(MouseEventArgs* args);
    virtual void OnResize();
    virtual void OnSkinChanged() {}
    virtual void OnFontChanged() {}
    // Called on the HUD's focused control when a top-level control takes a mouse-down.
    virtual void OnTopLevelMouseDown() {}
    virtual void OnUpdate(float) {}
    virtual void Draw(float) {}
    virtual bool IsMouseOver() const { return mouseOver_; }
    // Offset of the client area from the control's bottom-left corner.
    virtual Math::Vector2D GetClientOrigin() const { return {}; }
    // Lays the children out again after a parent moved; the own position stays.
    virtual void UpdatePosition();
    virtual void TakeZOrder();
    virtual void ApplyEnabled() {}
    virtual void ApplyOpacity() {}
    virtual void OnFocus();
    virtual void OnLostFocus();
    virtual void TabNext();
    // Steps the tab cursor to the next eligible entry; true when it moved.
    virtual bool AdvanceTab();
    virtual bool SelectTab(std::int32_t index);
    virtual void FocusCurrentTab();
    virtual void FocusFirstTab();
    virtual void PostUpdate(float) {}
    virtual void ComputeClientRectangle() { clientRectangle_ = rectangle_; }

    // The per-frame step; the HUD calls it for each form, a control for each child.
    void Update(float dt);

    void SetPosition(float x, float y) { SetPosition(Math::Vector2D{x, y}); }
    void SetPositionX(float x) { SetPosition(Math::Vector2D{x, position_.y}); }
    void SetPositionY(float y) { SetPosition(Math::Vector2D{position_.x, y}); }
    const Math::Vector2D& GetPosition() const { return position_; }
    // Width and height, then the Resize event.
    void SetControlSize(const Math::Vector2D& size);
    Math::Vector2D GetControlSize() const { return {width_, height_}; }
    void SetWidth(float width);
    void SetHeight(float height);
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    void SetSkin(const Core::String& name);
    const Core::String& GetSkin() const { return skinName_; }
    const Core::String& GetFontName() const { return fontName_; }
    const Core::SmartPointer<Engine::BitmapFont>& GetFont() const { return font_; }
    void SetName(const Core::String& name) { name_ = name; }
    const Core::String& GetName() const { return name_; }
    void SetClipMode(std::int32_t mode) { clipMode_ = mode; }
    std::int32_t GetClipMode() const { return clipMode_; }
    void SetEnterClicks(bool enterClicks) { enterClicks_ = enterClicks; }
    bool GetEnterClicks() const { return enterClicks_; }
    void SetTextModulationColor(const Math::Color& color) { textModulationColor_ = color; }
    const Math::Color& GetModulationColor() const { return modulationColor_; }
    const Math::Color& GetTextModulationColor() const { return textModulationColor_; }
    void SetCursor(const Core::SmartPointer<Cursor>& cursor) { cursor_ = cursor; }
    const Core::SmartPointer<Cursor>& GetCursor() const { return cursor_; }
    void SetUserData(Core::Object* userData);
    Core::Object* GetUserData() const { return userData_; }
    float GetZOrder() const { return zOrder_; }
    const Core::SmartPointer<Engine::StringRenderContext>& GetTextContext() const { return textContext_; }

    // Walk up to the root.
    Math::Vector2D GetAbsolutePosition() const;
    bool GetVisible() const;
    bool GetEnabled() const;
    float GetOpacity() const;
    bool GetOwnVisible() const { return visible_; }
    bool GetOwnEnabled() const { return enabled_; }
    bool IsFocused() const { return focused_; }

    const NRectangle& GetRectangle() const { return rectangle_; }
    const NRectangle& GetClientRectangle() const { return clientRectangle_; }
    const NRectangle& GetVisibleRectangle() const { return visibleRectangle_; }
    const NRectangle& GetVisibleClientRectangle() const { return visibleClientRectangle_; }
    // Where the control's own drawing is cut: the whole display without a parent.
    NRectangle GetChildClipRectangle() const;
    // Visible in effect and the mouse inside the control's area cut by its clip mode.
    bool IsMouseInside() const;
    bool IsTopLevel() const { return parent_ == nullptr; }
    bool IsActiveForm() const;
    bool IsHovered() const;
    bool HasHoveredChild() const;

    // Null, the control itself and its ancestors are ignored. The child is registered
    // with the HUD.
    void AddControl(Control* child);
    // Null at or past the number of children.
    Control* GetChild(std::size_t index) const;
    Control* FindChild(const Core::String& name) const;
    std::size_t GetControlsCount() const { return children_.size(); }
    Control* GetParent() const { return parent_; }
    const ControlList& GetTabOrder() const { return tabOrder_; }
    std::int32_t GetTabCursor() const { return tabCursor_; }
    // Moves the child to the end of the children (drawn last) at the next update.
    void BringChildToFront(Control* child) { childToRaise_ = child; }
    void SetTabStop(bool tabStop);
    bool GetTabStop() const { return tabStop_; }
    // Stores the index only; the order follows at the next sort.
    void SetTabIndex(std::int32_t index) { tabIndex_ = index; }
    std::int32_t GetTabIndex() const { return tabIndex_; }
    void SortTabOrder();
    // Makes the control's root the HUD's active form, raising it when other forms show.
    void Activate();
    // Asks the HUD to delete the control at the end of its next update.
    void Destroy();
    // Carried out by the HUD: unregisters the whole tree and leaves the parent, or the
    // form list, at the next update.
    void Delete();
    void RemoveChildLater(Control* child);
    void UnregisterTree();
    void UpdateLayout();
    void ResetZOrder();

protected:
    // A control a subclass's record holds besides the children, tab entries, child to
    // raise and user data (a form's close button); null when none.
    virtual const Control* GetRecordHeldControl() const { return nullptr; }
    // Whether holding `held` would close a loop of held references back to this control:
    // a record may name this control, or one still being read that holds it.
    bool WouldHoldItself(const Control& held) const { return LiesBelow(held); }
    // Whether the control may take mouse and keyboard events while a form is modal:
    // only the modal form and its direct children may.
    bool PassesModalRule() const;
    // The parent for an arrow part, else the control itself; null for a root arrow.
    Control* FocusSubject();
    bool IsArrow() const { return arrow_; }
    // For the drop-down arrow part of a composite control.
    void SetArrow(bool arrow) { arrow_ = arrow; }
    // Without the Resize event or OnSkinChanged: for a derived control's defaults.
    void StoreSize(const Math::Vector2D& size)
    {
        width_ = size.x;
        height_ = size.y;
    }
    void SetSkinName(const Core::String& name) { skinName_ = name; }
    void SetClientRectangle(const NRectangle& rectangle) { clientRectangle_ = rectangle; }
    void ClearTabCursor() { tabCursor_ = previousTabCursor_ = -1; }

private:
    void RaisePendingChild();
    void RemovePendingChildren();
    void RenewTabOrder();
    void CheckRadioGroup();
    void HandleKeys();
    void RaiseMouseEvents(bool hovered, bool pressed, bool free);
    void RaiseMouseDown();
    void AdvanceClickTimer(float dt);
    void RaiseMouseUp();
    void UpdateChildren(float dt);
    void ComputeVisibleRectangles();
    void RememberClick(Control* subject);
    void MoveFocusOn();
    bool IsEligibleTab(std::int32_t index) const;
    void ForgetChild(const Control* child);
    void AdoptLoadedChildren(Core::File& file);
    bool IsSelfOrAncestor(const Control* control) const;
    template <class Visit>
    void ForEachHeldControl(Visit visit) const;
    // Whether the holder is this control or a chain of held references leads from it here.
    bool LiesBelow(const Control& holder) const;

    Math::Vector2D position_;
    NRectangle rectangle_;
    NRectangle clientRectangle_;
    NRectangle visibleRectangle_;
    NRectangle visibleClientRectangle_;
    ControlList children_;
    ControlList childrenToRemove_;
    Control* parent_ = nullptr;
    Control* lastAddedChild_ = nullptr;
    Control* clickedChild_ = nullptr;
    Core::String name_;
    Core::SmartPointer<Cursor> cursor_;
    Math::Color modulationColor_ = Math::kWhite;
    Math::Color textModulationColor_ = Math::kWhite;
    float opacity_ = 1.0f;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = true;
    bool focused_ = false;
    bool tabOrderDirty_ = true;
    std::int32_t tabIndex_ = 0;
    Core::String text_;
    Core::String fontName_;
    Core::SmartPointer<Engine::BitmapFont> font_;
    Core::SmartPointer<Engine::StringRenderContext> textContext_;
    Core::String skinName_;
    float zOrder_ = 0.0f;
    std::int32_t clipMode_ = kClipToParentClient;
    std::int32_t tabCursor_ = -1;
    std::int32_t previousTabCursor_ = -1;
    Core::Object* userData_ = nullptr;
    // A loaded user data object is kept alive: nothing else may hold it once the
    // stream that made it is gone.
    Core::SmartPointer<Core::Object> loadedUserData_;
    ControlList tabOrder_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    Math::Vector2D previousMousePosition_;
    bool mouseInside_ = false;
    bool pressedOn_ = false;
    bool arrow_ = false;
    bool clickPending_ = false;
    float doubleClickMinimum_ = 0.1f;
    float doubleClickMaximum_ = 0.5f;
    float clickTimer_ = 0.0f;
    bool enterClicks_ = true;
    bool mouseOver_ = false;
    Math::Vector2D mousePosition_;
    Core::SmartPointer<Control> childToRaise_;
};

// The process-wide z-order counter: reset by the HUD before its forms update, raised
// by one by every control update.
float GetZOrderCounter();
void SetZOrderCounter(float counter);

} // namespace GUI
