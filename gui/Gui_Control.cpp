/*
 * Implements the base GUI element: a tree of controls, each holding its children by reference and
 * a raw link to its parent, with layout, effective visibility, enabling and opacity read up the
 * tree, a tab order and focus kept per parent, and dispatch of mouse and keyboard events. The HUD
 * calls Update on each form every frame. Update raises a pending child, takes the next z-order
 * number, removes queued children, renews the tab order, turns keys and the HUD's hovered and
 * pressed controls into events, then recurses into the children and draws. Deletion is deferred:
 * Destroy asks the HUD, and Delete unregisters the tree and queues removal at the parent's next
 * update. Save and Load handle the fields in one fixed order, and Load rejects a record whose held
 * references form a loop.
 */
#include "gui/Gui_Control.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_FontCache.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Paths.h"
#include "gui/Gui_RadioButton.h"
#include "input/Input_KeyCodes.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

#include <algorithm>
#include <unordered_set>

namespace GUI {

QEL_REGISTER_CLASS(Control, "GUI::Control")

namespace {

// Shared by every control. Update adds one before each control takes its number, so from a count
// of 0 a form takes 1, its first child 2, that child's own child 3, and the form's second child 4.
float zOrderCounter = 0.0f;

// A missing mouse device gives false, so callers raise no button event before input exists.
bool AnyButton(Input::Mouse* mouse, bool (Input::Mouse::*query)(std::int32_t))
{
    return mouse != nullptr &&
           ((mouse->*query)(Input::MOUSE_LEFT) || (mouse->*query)(Input::MOUSE_MIDDLE) ||
            (mouse->*query)(Input::MOUSE_RIGHT));
}

// The first of left, middle, right that the query reports, else right: the button a
// down or up event names.
std::int32_t ChangedButton(Input::Mouse* mouse, bool (Input::Mouse::*query)(std::int32_t))
{
    if ((mouse->*query)(Input::MOUSE_LEFT)) {
        return Input::MOUSE_LEFT;
    }
    return (mouse->*query)(Input::MOUSE_MIDDLE) ? Input::MOUSE_MIDDLE : Input::MOUSE_RIGHT;
}

// A move names the held left button, else a right or middle button that went down now;
// without a mouse device (a HUD read from a record before any input exists) no button.
std::int32_t MoveButton(Input::Mouse* mouse)
{
    constexpr std::int32_t kNoButton = 3;
    if (mouse == nullptr) {
        return kNoButton;
    }
    if (mouse->IsPressed(Input::MOUSE_LEFT)) {
        return Input::MOUSE_LEFT;
    }
    if (mouse->IsDown(Input::MOUSE_RIGHT)) {
        return Input::MOUSE_RIGHT;
    }
    return mouse->IsDown(Input::MOUSE_MIDDLE) ? Input::MOUSE_MIDDLE : kNoButton;
}

// False with no main keyboard, so key handling does nothing until a keyboard exists.
bool KeyTriggered(std::int32_t keyCode)
{
    Input::Keyboard* keyboard = Input::GetMainKeyboard();
    return keyboard != nullptr && keyboard->IsTriggered(keyCode);
}

// Compares each smart pointer in the list against a raw pointer, which takes time linear in the
// list's length.
template <class List>
bool Contains(const List& list, const Control* control)
{
    return std::find(list.begin(), list.end(), control) != list.end();
}

// Removes every occurrence, not only the first, so a duplicated entry cannot survive.
template <class List>
void EraseAll(List& list, const Control* control)
{
    list.erase(std::remove(list.begin(), list.end(), control), list.end());
}

// The clip of a control's area by its parent under a clip mode; false when nothing
// is left. Modes other than 1 and 2 clip to nothing.
bool ClipByParent(NRectangle& area, const Control* parent, std::int32_t clipMode)
{
    // With no parent or with kNoClip the area is left untouched and counts as visible.
    if (parent == nullptr || clipMode == Control::kNoClip) {
        return true;
    }
    NRectangle clip;
    if (clipMode == Control::kClipToParentClient) {
        clip = parent->GetVisibleClientRectangle();
    } else if (clipMode == Control::kClipToParent) {
        clip = parent->GetVisibleRectangle();
    }
    // Intersect writes the overlap back into area. With no overlap the area is reset to an empty
    // rectangle, so later hit tests and drawing see nothing.
    if (!Intersect(area, area, clip)) {
        area = NRectangle();
        return false;
    }
    return true;
}

} // namespace

float GetZOrderCounter() { return zOrderCounter; }
void SetZOrderCounter(float counter) { zOrderCounter = counter; }

// Each control gets its own arrow cursor and its own text render context.
Control::Control(const Math::Vector2D& position, const Math::Vector2D& size)
    : position_(position), cursor_(new (__FILE__, __LINE__) Cursor(GetCursorPath("Arrow.png"))),
      textContext_(new (__FILE__, __LINE__) Engine::StringRenderContext()), width_(size.x), height_(size.y)
{
    cursor_->SetHotspot(Cursor::kArrowHotspot);
    // Position and size are stored before this call because it reads them. During construction the
    // virtual ComputeClientRectangle resolves to Control's own version, so the client rectangle
    // starts equal to the whole rectangle.
    UpdateLayout();
}

// Nothing may keep reaching a control that is gone: the HUD forgets it, and children
// that outlive it (held by a script) lose their parent.
Control::~Control()
{
    if (HUD* hud = HUD::GetInstance()) {
        hud->ForgetDestroyedControl(this);
    }
    for (const Core::SmartPointer<Control>& child : children_) {
        // The check skips a child whose parent link already points elsewhere, so that link is left
        // alone.
        if (child && child->parent_ == this) {
            child->parent_ = nullptr;
        }
    }
}

// ---- Effective values and layout ----

bool Control::GetVisible() const { return visible_ && (parent_ == nullptr || parent_->GetVisible()); }

// Enabled in effect only when this control and every ancestor are enabled. For example, an enabled
// button in a disabled form reports false.
bool Control::GetEnabled() const { return enabled_ && (parent_ == nullptr || parent_->GetEnabled()); }

float Control::GetOpacity() const
{
    if (parent_ == nullptr) {
        return opacity_;
    }
    const float parentOpacity = parent_->GetOpacity();
    // Multiplies down the chain. An own value of 0.8 under a parent whose effective opacity is 0.5
    // gives 0.4. A parent at 1 leaves the own value as it is.
    return parentOpacity < 1.0f ? opacity_ * parentOpacity : opacity_;
}

Math::Vector2D Control::GetAbsolutePosition() const
{
    if (parent_ == nullptr) {
        return position_;
    }
    // Recursive, with the parent's client origin offsetting the child inside it. A parent at (100,
    // 50) with client origin (4, 20) and a child at (10, 10) gives (114, 80).
    return parent_->GetClientOrigin() + parent_->GetAbsolutePosition() + position_;
}

void Control::UpdateLayout()
{
    const Math::Vector2D absolute = GetAbsolutePosition();
    rectangle_ = NRectangle(absolute.x, absolute.y, width_, height_);
    // Virtual, so a derived control shapes its client area before the visible rectangles are
    // clipped from it.
    ComputeClientRectangle();
    ComputeVisibleRectangles();
    // Children are laid out after this control's rectangles are final, because their visible
    // rectangles are clipped against this control's.
    for (const Core::SmartPointer<Control>& child : children_) {
        child->UpdateLayout();
    }
}

void Control::ComputeVisibleRectangles()
{
    visibleRectangle_ = rectangle_;
    visibleClientRectangle_ = clientRectangle_;
    ClipByParent(visibleRectangle_, parent_, clipMode_);
    // Both rectangles are clipped by the same parent rectangle, chosen by this control's clip
    // mode. The client rectangle is not also cut to this control's own rectangle.
    ClipByParent(visibleClientRectangle_, parent_, clipMode_);
}

NRectangle Control::GetChildClipRectangle() const
{
    if (parent_ == nullptr) {
        return GetDisplayRectangle();
    }
    // With a parent, kNoClip and kClipToParent both give the parent's visible rectangle. Only
    // kClipToParentClient uses the parent's client rectangle.
    return clipMode_ == kClipToParentClient ? parent_->GetVisibleClientRectangle() : parent_->GetVisibleRectangle();
}

// The area is computed afresh, so a control moved during this frame is hit where it
// is now.
bool Control::IsMouseInside() const
{
    if (!GetVisible()) {
        return false;
    }
    const Math::Vector2D absolute = GetAbsolutePosition();
    NRectangle area(absolute.x, absolute.y, width_, height_);
    // Clipping reads the parent's stored visible rectangles, which are only as fresh as the
    // parent's last UpdateLayout.
    if (clipMode_ != kNoClip && !ClipByParent(area, parent_, clipMode_)) {
        return false;
    }
    const Math::Vector2D mouse = GUI::GetMousePosition();
    return area.IsInside(mouse.x, mouse.y);
}

// Covers the whole subtree; Update later assigns fresh numbers.
void Control::ResetZOrder()
{
    zOrder_ = 0.0f;
    for (const Core::SmartPointer<Control>& child : children_) {
        child->ResetZOrder();
    }
}

void Control::SetPosition(const Math::Vector2D& position)
{
    position_ = position;
    // UpdatePosition is virtual, so derived children can react to the move before UpdateLayout
    // recomputes every rectangle in the subtree.
    for (const Core::SmartPointer<Control>& child : children_) {
        child->UpdatePosition();
    }
    UpdateLayout();
}

// The base version only passes the call down. Rectangles are recomputed by the caller's
// UpdateLayout.
void Control::UpdatePosition()
{
    for (const Core::SmartPointer<Control>& child : children_) {
        child->UpdatePosition();
    }
}

void Control::SetControlSize(const Math::Vector2D& size)
{
    width_ = size.x;
    height_ = size.y;
    // Only the stored size changes before Resize fires. rectangle_ keeps the old size until
    // UpdateLayout runs.
    OnResize();
}

void Control::SetWidth(float width)
{
    width_ = width;
    OnResize();
}

void Control::SetHeight(float height)
{
    height_ = height;
    OnResize();
}

// ---- Looks ----

void Control::SetSkin(const Core::String& name)
{
    // An unchanged name raises no OnSkinChanged.
    if (name != skinName_) {
        skinName_ = name;
        OnSkinChanged();
    }
}

void Control::SetFont(const Core::String& name)
{
    // The same name returns early, so the cache is not asked again and OnFontChanged does not
    // fire.
    if (name == fontName_) {
        return;
    }
    fontName_ = name;
    // The cache resolves the name through the GUI font path, and the control keeps a reference to
    // the result.
    font_ = Engine::GetFontCache()->GetFont(GetFontPath(name));
    OnFontChanged();
}

void Control::SetOpacity(float opacity)
{
    // For example, 1.3 becomes 1 and -0.2 becomes 0.
    opacity_ = std::clamp(opacity, 0.0f, 1.0f);
    ApplyOpacity();
    // Each child re-applies its own stored opacity, so its ApplyOpacity runs again against the new
    // effective value from GetOpacity.
    for (const Core::SmartPointer<Control>& child : children_) {
        child->SetOpacity(child->opacity_);
    }
}

void Control::SetUserData(Core::Object* userData)
{
    userData_ = userData;
    // Drops the reference kept from Load, so an object read from a record is no longer held by
    // this control.
    loadedUserData_ = nullptr;
}

// ---- Events ----

void Control::OnClick() { Click.Invoke(this); }
void Control::OnDoubleClick() { DoubleClick.Invoke(this); }
void Control::OnSignal() { Signal.Invoke(this); }
void Control::OnMouseClick() { MouseClick.Invoke(this); }
void Control::OnMouseDoubleClick() { MouseDoubleClick.Invoke(this); }
void Control::OnMouseEnter() { MouseEnter.Invoke(this); }
void Control::OnMouseHover() { MouseHover.Invoke(this); }
void Control::OnMouseLeave() { MouseLeave.Invoke(this); }
void Control::OnMouseMove(MouseEventArgs* args) { MouseMove.Invoke(this, args); }
void Control::OnMouseUp(MouseEventArgs* args) { MouseUp.Invoke(this, args); }
void Control::OnMouseSignal(MouseEventArgs* args) { MouseSignal.Invoke(this, args); }
void Control::OnResize() { Resize.Invoke(this); }

Control* Control::FocusSubject()
{
    // An arrow part hands the focus to its parent. A root arrow therefore gives null, and
    // OnMouseDown skips focusing.
    return arrow_ ? parent_ : this;
}

void Control::OnMouseDown(MouseEventArgs* args)
{
    // Focus comes first, then activation, then the click memory. MouseDown is raised afterwards in
    // every case, even with no subject.
    if (Control* subject = FocusSubject()) {
        Control* parent = subject->parent_;
        if (parent != nullptr) {
            // The parent selects the subject's tab entry. Only a real change moves the focus, so
            // clicking the already selected entry changes nothing here.
            if (parent->SelectTab(subject->tabIndex_)) {
                parent->FocusCurrentTab();
            }
        } else if (HUD* hud = HUD::GetInstance(); hud != nullptr && hud->GetFocusedControl() != nullptr) {
            hud->GetFocusedControl()->OnTopLevelMouseDown();
        }
        subject->Activate();
        if (parent != nullptr) {
            parent->RememberClick(subject);
        } else if (Contains(subject->children_, subject->clickedChild_)) {
            subject->RememberClick(subject->clickedChild_);
        } else {
            subject->clickedChild_ = nullptr;
        }
    }
    MouseDown.Invoke(this, args);
}

// A click on a child that could take the focus is remembered by its parent and the HUD.
void Control::RememberClick(Control* subject)
{
    if (!subject->GetEnabled() || !subject->GetVisible()) {
        return;
    }
    if (HUD* hud = HUD::GetInstance()) {
        hud->SetLastClickedControl(subject);
    }
    clickedChild_ = subject;
}

// ---- Focus and tab order ----

bool Control::IsActiveForm() const
{
    const HUD* hud = HUD::GetInstance();
    return hud != nullptr && hud->GetActiveForm() == this;
}

bool Control::IsHovered() const
{
    const HUD* hud = HUD::GetInstance();
    return hud != nullptr && hud->GetHoveredControl() == this;
}

bool Control::HasHoveredChild() const
{
    const HUD* hud = HUD::GetInstance();
    // Only direct children count, so a hovered grandchild gives false.
    return hud != nullptr && GetVisible() && hud->GetHoveredControl() != nullptr &&
           Contains(children_, hud->GetHoveredControl());
}

void Control::Activate()
{
    HUD* hud = HUD::GetInstance();
    if (hud == nullptr) {
        return;
    }
    // Activation applies to the root form, whichever control in its tree was clicked.
    Control* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    // An already active root gets no raise and no focus events, so repeated clicks cause no churn.
    if (root == hud->GetActiveForm()) {
        return;
    }
    // The form is raised only when the HUD has a top form.
    if (hud->GetTopForm() != nullptr) {
        hud->RaiseForm(root);
    }
    // The old form loses focus before the new one is set. Its OnLostFocus clears the HUD's focus
    // only if the HUD still points at it.
    if (Control* previous = hud->GetActiveForm()) {
        previous->OnLostFocus();
    }
    hud->SetActiveForm(root);
    root->OnFocus();
}

void Control::OnFocus()
{
    // A disabled control neither takes the focus nor changes the HUD.
    if (!GetEnabled()) {
        return;
    }
    focused_ = true;
    if (HUD* hud = HUD::GetInstance()) {
        hud->SetFocusedControl(this);
    }
}

void Control::OnLostFocus()
{
    if (!GetEnabled()) {
        return;
    }
    focused_ = false;
    // Clears the HUD's focus only while it still points here, so a control that has already
    // replaced this one keeps it.
    if (HUD* hud = HUD::GetInstance(); hud != nullptr && hud->GetFocusedControl() == this) {
        hud->SetFocusedControl(nullptr);
    }
}

void Control::SortTabOrder()
{
    // Orders entries by stored index, then renumbers them densely. Indices 5, 2, 9 become 0, 1, 2
    // in sorted order. std::sort is not stable, so equal indices end in an unspecified order.
    std::sort(tabOrder_.begin(), tabOrder_.end(),
              [](const Core::SmartPointer<Control>& a, const Core::SmartPointer<Control>& b) {
                  return a->tabIndex_ < b->tabIndex_;
              });
    for (std::size_t position = 0; position < tabOrder_.size(); ++position) {
        tabOrder_[position]->tabIndex_ = static_cast<std::int32_t>(position);
    }
}

void Control::SetTabStop(bool tabStop)
{
    // An unchanged value returns early, so the child is never pushed into the parent's tab order
    // twice.
    if (tabStop == tabStop_) {
        return;
    }
    tabStop_ = tabStop;
    // Without a parent only the flag changes; AddControl reads it later.
    if (parent_ == nullptr) {
        return;
    }
    if (tabStop) {
        parent_->tabOrder_.push_back(this);
    } else {
        EraseAll(parent_->tabOrder_, this);
    }
    parent_->SortTabOrder();
}

bool Control::IsEligibleTab(std::int32_t index) const
{
    // Precondition: index lies within tabOrder_. Callers check it or derive it in range.
    const Control& entry = *tabOrder_[static_cast<std::size_t>(index)];
    return entry.GetEnabled() && entry.GetVisible();
}

void Control::FocusFirstTab()
{
    // Sets both cursors to the entry, so a later FocusCurrentTab takes the focus from nothing.
    // Nothing happens when no entry is enabled and visible.
    for (std::size_t index = 0; index < tabOrder_.size(); ++index) {
        if (IsEligibleTab(static_cast<std::int32_t>(index))) {
            tabCursor_ = previousTabCursor_ = static_cast<std::int32_t>(index);
            tabOrder_[index]->OnFocus();
            return;
        }
    }
}

bool Control::AdvanceTab()
{
    const auto count = static_cast<std::int32_t>(tabOrder_.size());
    // The scan runs first so that the wrapping loop below always finds an entry and stops.
    bool anyEligible = false;
    for (std::int32_t index = 0; index < count && !anyEligible; ++index) {
        anyEligible = IsEligibleTab(index);
    }
    if (!anyEligible) {
        return false;
    }
    previousTabCursor_ = tabCursor_;
    do {
        // Wraps at the end: with 3 entries, cursor 2 goes to 0, and a cursor of -1 starts at 0. If
        // the current entry is the only eligible one, the loop returns to it and the result is
        // false.
        tabCursor_ = tabCursor_ + 1 < count ? tabCursor_ + 1 : 0;
    } while (!IsEligibleTab(tabCursor_));
    return tabCursor_ != previousTabCursor_;
}

bool Control::SelectTab(std::int32_t index)
{
    // Refuses the current index, any out-of-range index and any ineligible entry, so true always
    // means a real move.
    if (index == tabCursor_ || index < 0 || static_cast<std::size_t>(index) >= tabOrder_.size() ||
        !IsEligibleTab(index)) {
        return false;
    }
    // Kept so FocusCurrentTab can take the focus from the old entry.
    previousTabCursor_ = tabCursor_;
    tabCursor_ = index;
    return true;
}

void Control::FocusCurrentTab()
{
    // Nothing happens for a cleared cursor of -1, a cursor past the end, or an ineligible entry.
    if (tabCursor_ < 0 || static_cast<std::size_t>(tabCursor_) >= tabOrder_.size() || !IsEligibleTab(tabCursor_)) {
        return;
    }
    if (previousTabCursor_ != tabCursor_ && previousTabCursor_ >= 0 &&
        static_cast<std::size_t>(previousTabCursor_) < tabOrder_.size()) {
        tabOrder_[static_cast<std::size_t>(previousTabCursor_)]->OnLostFocus();
    }
    tabOrder_[static_cast<std::size_t>(tabCursor_)]->OnFocus();
}

void Control::TabNext()
{
    if (AdvanceTab()) {
        FocusCurrentTab();
    }
}

void Control::SetVisible(bool visible)
{
    visible_ = visible;
    if (parent_ != nullptr && focused_ && GetEnabled()) {
        MoveFocusOn();
    }
}

void Control::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    // Moves the focus on when this control was disabled or its parent is disabled in effect.
    if (parent_ != nullptr && focused_ && (!enabled || !parent_->GetEnabled())) {
        MoveFocusOn();
        // The lost-focus handler ignores a disabled control, which would otherwise
        // stay focused and take the Enter key.
        if (focused_ && !GetEnabled()) {
            focused_ = false;
            if (HUD* hud = HUD::GetInstance(); hud != nullptr && hud->GetFocusedControl() == this) {
                hud->SetFocusedControl(nullptr);
            }
        }
    }
    ApplyEnabled();
    // Children run SetEnabled again with their own flag, so they hand on their focus and re-apply
    // their looks under the new effective state.
    for (const Core::SmartPointer<Control>& child : children_) {
        child->SetEnabled(child->enabled_);
    }
}

void Control::MoveFocusOn()
{
    // Precondition: parent_ is non-null, and both callers check it.
    if (parent_->AdvanceTab()) {
        parent_->FocusCurrentTab();
    }
}

// ---- Children and deletion ----

void Control::AddControl(Control* child)
{
    // An ancestor would make the tree a loop.
    if (child == nullptr || IsSelfOrAncestor(child)) {
        return;
    }
    // The parent link is raw. The child's held reference is its entry in children_.
    child->parent_ = this;
    children_.push_back(child);
    if (child->tabStop_) {
        tabOrder_.push_back(child);
    }
    // Renumbers every tab entry, the new one included.
    SortTabOrder();
    child->UpdatePosition();
    lastAddedChild_ = child;
    if (HUD* hud = HUD::GetInstance()) {
        hud->RegisterControl(child);
    }
}

Control* Control::GetChild(std::size_t index) const
{
    return index < children_.size() ? children_[index].Get() : nullptr;
}

Control* Control::FindChild(const Core::String& name) const
{
    for (const Core::SmartPointer<Control>& child : children_) {
        if (child->name_ == name) {
            return child.Get();
        }
    }
    return nullptr;
}

void Control::RemoveChildLater(Control* child)
{
    // The reference is held until this control's next Update removes the child. The HUD forgets
    // the child at once.
    childrenToRemove_.push_back(child);
    if (HUD* hud = HUD::GetInstance()) {
        hud->ForgetControl(child);
    }
}

void Control::UnregisterTree()
{
    // Depth first, so descendants are unregistered before this control.
    for (const Core::SmartPointer<Control>& child : children_) {
        child->UnregisterTree();
    }
    if (HUD* hud = HUD::GetInstance()) {
        hud->UnregisterControl(this);
    }
    // The children may go with their last reference; they must not find a parent.
    ControlList released;
    released.swap(children_);
    for (const Core::SmartPointer<Control>& child : released) {
        ForgetChild(child.Get());
    }
}

void Control::Delete()
{
    // Held until the end: leaving the parent or the form list may release the last reference.
    const Core::SmartPointer<Control> self(this);
    UnregisterTree();
    // After UnregisterTree, children_ is empty but parent_ is still set. The control therefore
    // leaves its parent through that parent's removal queue.
    HUD* hud = HUD::GetInstance();
    if (parent_ != nullptr) {
        parent_->RemoveChildLater(this);
    } else if (hud != nullptr) {
        hud->RemoveForm(this);
    }
    if (hud != nullptr) {
        hud->ForgetControl(this);
    }
}

void Control::Destroy()
{
    if (HUD* hud = HUD::GetInstance()) {
        hud->DeleteControlLater(this);
    }
}

// Clears the tab entry and each raw or held link this control keeps to the child, but not its
// children_ entry; callers remove that.
void Control::ForgetChild(const Control* child)
{
    EraseAll(tabOrder_, child);
    if (lastAddedChild_ == child) {
        lastAddedChild_ = nullptr;
    }
    if (clickedChild_ == child) {
        clickedChild_ = nullptr;
    }
    if (childToRaise_ == child) {
        childToRaise_ = nullptr;
    }
    // Only the parent link of a child that this control still parents is cleared.
    if (child->parent_ == this) {
        const_cast<Control*>(child)->parent_ = nullptr;
    }
}

// ---- The per-frame step ----

void Control::TakeZOrder() { zOrder_ = zOrderCounter; }

void Control::Update(float dt)
{
    // Handlers may drop the last reference to this control.
    const Core::SmartPointer<Control> self(this);
    // The raise happens before children update, so the raised child updates and draws last in this
    // frame.
    RaisePendingChild();
    // The counter is incremented before it is taken, so this control's number is below every
    // descendant's.
    zOrderCounter += 1.0f;
    TakeZOrder();
    RemovePendingChildren();
    RenewTabOrder();
    HUD* hud = HUD::GetInstance();
    // Read before key handling. The HUD is read again below, after handlers that keys may have
    // run.
    mouseOver_ = hud != nullptr && hud->GetHoveredControl() == this;
    mousePosition_ = GUI::GetMousePosition();
    HandleKeys();
    if (hud != nullptr) {
        const bool hovered = hud->GetHoveredControl() == this;
        const bool pressed = hud->GetPressedControl() == this;
        const bool free = hud->GetPressedControl() == nullptr;
        RaiseMouseEvents(hovered, pressed, free);
        // The timer advances before RaiseMouseUp, so a release this frame is measured with this
        // frame's dt included.
        AdvanceClickTimer(dt);
        // Only the HUD's pressed control can complete a click.
        if (pressed) {
            RaiseMouseUp();
        }
    } else {
        // Without a HUD no mouse events run, but a pending click still expires.
        AdvanceClickTimer(dt);
    }
    // Stored before the children update, so the next frame can tell whether the mouse rested.
    previousMousePosition_ = mousePosition_;
    // Own update, then the children, then the own Draw. Each child's Draw is therefore called
    // before this control's.
    OnUpdate(dt);
    UpdateChildren(dt);
    Draw(dt);
}

void Control::RaisePendingChild()
{
    if (!childToRaise_) {
        return;
    }
    auto found = std::find(children_.begin(), children_.end(), childToRaise_.Get());
    // A child no longer among the children leaves the request set, so it is tried again on each
    // update.
    if (found == children_.end()) {
        return;
    }
    children_.erase(found);
    children_.push_back(childToRaise_);
    childToRaise_ = nullptr;
}

void Control::RemovePendingChildren()
{
    if (childrenToRemove_.empty()) {
        return;
    }
    ControlList removals;
    // Swapping empties the queue first, so removals queued during this loop wait for the next
    // update.
    removals.swap(childrenToRemove_);
    for (const Core::SmartPointer<Control>& child : removals) {
        // Null entries and this control itself are skipped.
        if (!child || child == this) {
            continue;
        }
        EraseAll(children_, child.Get());
        ForgetChild(child.Get());
        SortTabOrder();
        if (HUD* hud = HUD::GetInstance()) {
            hud->UnregisterControl(child.Get());
        }
    }
}

void Control::RenewTabOrder()
{
    // tabOrderDirty_ starts true, so each control's first update focuses its first eligible tab
    // and checks its radio group. It is cleared here, and Load restores it from the record.
    if (!tabOrderDirty_) {
        return;
    }
    FocusFirstTab();
    CheckRadioGroup();
    tabOrderDirty_ = false;
}

// With no radio-button child checked, the first one enabled in effect is.
void Control::CheckRadioGroup()
{
    RadioButton* firstEnabled = nullptr;
    for (const Core::SmartPointer<Control>& child : children_) {
        // Only direct children are checked. Any checked radio button among them leaves the group
        // alone.
        auto* radio = dynamic_cast<RadioButton*>(child.Get());
        if (radio != nullptr && radio->GetChecked()) {
            return;
        }
        if (radio != nullptr && firstEnabled == nullptr && radio->GetEnabled()) {
            firstEnabled = radio;
        }
    }
    if (firstEnabled != nullptr) {
        firstEnabled->SetChecked(true);
    }
}

bool Control::PassesModalRule() const
{
    const HUD* hud = HUD::GetInstance();
    const Control* modal = hud != nullptr ? hud->GetModalForm() : nullptr;
    // With no HUD there is no modal form, so every control passes.
    return modal == nullptr || modal == this || modal == parent_;
}

void Control::HandleKeys()
{
    // Tab is handled only by the active top-level form, stepping through that form's own tab
    // order.
    if (parent_ == nullptr && IsActiveForm() && KeyTriggered(Input::KEY_TAB)) {
        TabNext();
    }
    // Enter raises Click, not MouseClick, on the focused control when it opts in and passes the
    // modal rule.
    if (PassesModalRule() && focused_ && enterClicks_ && KeyTriggered(Input::KEY_RETURN)) {
        OnClick();
    }
}

// Events of this frame go to the hovered and pressed controls that the HUD found at
// the end of the last update; while a button is held only the pressed control hears.
void Control::RaiseMouseEvents(bool hovered, bool pressed, bool free)
{
    // listening is false while another control holds the press.
    const bool listening = pressed || free;
    const bool modalPass = PassesModalRule();
    if (hovered && listening && modalPass && mouseOver_ && GetEnabled()) {
        if (CursorManager* cursors = GetCursorManager()) {
            cursors->SetCursor(cursor_);
        }
    }
    if (hovered && listening && modalPass && mouseOver_ && !mouseInside_) {
        mouseInside_ = true;
        OnMouseEnter();
    }
    // Entering needs the HUD's hover, but leaving does not, so mouseInside_ is cleared even after
    // the HUD hovers another control.
    if (listening && modalPass && !mouseOver_ && mouseInside_) {
        mouseInside_ = false;
        OnMouseLeave();
    }
    if (!hovered || !listening) {
        return;
    }
    // Resting means the same position as last frame. Hover then repeats each still frame, and a
    // move event fires each frame the mouse moves.
    const bool resting = mousePosition_ == previousMousePosition_;
    if (modalPass && mouseOver_ && resting) {
        OnMouseHover();
    }
    if (modalPass && mouseOver_ && !resting) {
        MouseEventArgs args;
        args.button = MoveButton(Input::GetMainMouse());
        args.x = mousePosition_.x;
        args.y = mousePosition_.y;
        OnMouseMove(&args);
    }
    // Mouse-down is checked only for the hovered control, and only while no other control holds
    // the press.
    RaiseMouseDown();
}

void Control::RaiseMouseDown()
{
    Input::Mouse* mouse = Input::GetMainMouse();
    // AnyButton also rules out a missing mouse, so ChangedButton below always gets a device.
    if (!mouseOver_ || !AnyButton(mouse, &Input::Mouse::IsDown)) {
        return;
    }
    // A modal form exists here only when the HUD does, so GetInstance is non-null. The blocked
    // press flashes the modal form instead.
    if (!PassesModalRule()) {
        HUD::GetInstance()->FlashModalForm();
        return;
    }
    // Marks the press for RaiseMouseUp, which completes only presses that began on this control.
    pressedOn_ = true;
    MouseEventArgs args;
    args.button = ChangedButton(mouse, &Input::Mouse::IsDown);
    args.x = mousePosition_.x;
    args.y = mousePosition_.y;
    OnMouseDown(&args);
}

void Control::AdvanceClickTimer(float dt)
{
    // The timer runs only while a click is pending. Past the maximum the pending click expires and
    // the timer resets.
    if (clickTimer_ > doubleClickMaximum_) {
        clickPending_ = false;
        clickTimer_ = 0.0f;
    } else if (clickPending_) {
        clickTimer_ += dt;
    }
}

void Control::RaiseMouseUp()
{
    Input::Mouse* mouse = Input::GetMainMouse();
    if (!PassesModalRule() || !pressedOn_ || !AnyButton(mouse, &Input::Mouse::IsUp)) {
        return;
    }
    pressedOn_ = false;
    // A release outside the control raises MouseUp only, with no click, and leaves the timer as it
    // is.
    if (mouseInside_) {
        // With the defaults 0.1 and 0.5, a second release at a timer of 0.3 is a double click. At
        // 0.05 it counts as a new single click that restarts the window.
        if (clickPending_ && doubleClickMinimum_ <= clickTimer_ && clickTimer_ <= doubleClickMaximum_) {
            clickPending_ = false;
            OnDoubleClick();
            OnMouseDoubleClick();
        } else {
            clickPending_ = true;
            OnClick();
            OnMouseClick();
        }
        clickTimer_ = 0.0f;
    }
    MouseEventArgs args;
    args.button = ChangedButton(mouse, &Input::Mouse::IsUp);
    args.x = mousePosition_.x;
    args.y = mousePosition_.y;
    OnMouseUp(&args);
}

// By index with a reference held: a handler may add children, or drop one.
void Control::UpdateChildren(float dt)
{
    for (std::size_t index = 0; index < children_.size(); ++index) {
        const Core::SmartPointer<Control> child = children_[index];
        child->Update(dt);
    }
}

// ---- Saved record ----

namespace {

// A list of references without the null ones a damaged record may hold.
void ReadControls(Core::File& file, ControlList& controls)
{
    Core::ReadVector(file, controls);
    EraseAll(controls, nullptr);
}

} // namespace

void Control::Save(Core::File& file)
{
    // Load reads exactly this sequence, so any field added, removed or reordered here must change
    // there too.
    file << position_.x << position_.y;
    file << rectangle_ << clientRectangle_ << visibleRectangle_ << visibleClientRectangle_;
    Core::WriteVector(file, children_);
    Core::WriteVector(file, childrenToRemove_);
    // Raw links are written as object references. Load reads the parent into a local and drops it.
    file.WriteObject(parent_);
    file.WriteObject(lastAddedChild_);
    file.WriteObject(clickedChild_);
    file << name_;
    file.WriteObject(cursor_);
    file << modulationColor_ << textModulationColor_ << opacity_;
    file << visible_ << enabled_ << tabStop_ << focused_ << tabOrderDirty_ << tabIndex_;
    file << text_ << fontName_ << skinName_ << zOrder_;
    file << clipMode_ << tabCursor_ << previousTabCursor_;
    file.WriteObject(userData_);
    Core::WriteVector(file, tabOrder_);
    file << width_ << height_ << previousMousePosition_.x << previousMousePosition_.y;
    file << mouseInside_ << pressedOn_ << arrow_ << clickPending_;
    file << doubleClickMinimum_ << doubleClickMaximum_ << clickTimer_;
    file << enterClicks_ << mouseOver_ << mousePosition_.x << mousePosition_.y;
    file.WriteObject(childToRaise_);
}

void Control::Load(Core::File& file)
{
    file >> position_.x >> position_.y;
    file >> rectangle_ >> clientRectangle_ >> visibleRectangle_ >> visibleClientRectangle_;
    ReadControls(file, children_);
    ReadControls(file, childrenToRemove_);
    // The parent is the control whose children list this one (see AdoptLoadedChildren).
    Control* recordedParent = nullptr;
    file.ReadObjectPointer(recordedParent);
    // These raw links are not followed by the loop check in ForEachHeldControl.
    file.ReadObjectPointer(lastAddedChild_);
    file.ReadObjectPointer(clickedChild_);
    file >> name_;
    file.ReadObject(cursor_);
    file >> modulationColor_ >> textModulationColor_ >> opacity_;
    file >> visible_ >> enabled_ >> tabStop_ >> focused_ >> tabOrderDirty_ >> tabIndex_;
    file >> text_ >> fontName_ >> skinName_ >> zOrder_;
    file >> clipMode_ >> tabCursor_ >> previousTabCursor_;
    // The loaded object is held by loadedUserData_ and mirrored in the raw userData_.
    file.ReadObject(loadedUserData_);
    userData_ = loadedUserData_.Get();
    ReadControls(file, tabOrder_);
    file >> width_ >> height_ >> previousMousePosition_.x >> previousMousePosition_.y;
    file >> mouseInside_ >> pressedOn_ >> arrow_ >> clickPending_;
    file >> doubleClickMinimum_ >> doubleClickMaximum_ >> clickTimer_;
    file >> enterClicks_ >> mouseOver_ >> mousePosition_.x >> mousePosition_.y;
    file.ReadObject(childToRaise_);
    // Checks the whole record. On failure it clears every reference read above.
    AdoptLoadedChildren(file);
    // The font is looked up by name afresh, even when the record failed.
    font_ = Engine::GetFontCache()->GetFont(GetFontPath(fontName_));
}

bool Control::IsSelfOrAncestor(const Control* control) const
{
    // The first step is this control itself, so passing this gives true.
    for (const Control* ancestor = this; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == control) {
            return true;
        }
    }
    return false;
}

// The children are ours whatever their own records said; parents are only ever set
// here and by AddControl, which both refuse a loop. A child that is this control or
// one of its ancestors fails the record.
void Control::AdoptLoadedChildren(Core::File& file)
{
    bool loop = false;
    // Any held control from which a chain of held references leads back here marks a loop.
    ForEachHeldControl([&](const Control& held) { loop = loop || LiesBelow(held); });
    if (loop || std::any_of(children_.begin(), children_.end(),
                            [this](const Core::SmartPointer<Control>& child) { return IsSelfOrAncestor(child.Get()); })) {
        file.SetError();
    }
    // Also catches errors the stream reported earlier in Load.
    if (file.HasError()) {
        children_.clear();
        tabOrder_.clear();
        childrenToRemove_.clear();
        childToRaise_ = nullptr;
        loadedUserData_ = nullptr;
        userData_ = nullptr;
        parent_ = lastAddedChild_ = clickedChild_ = nullptr;
        return;
    }
    for (const Core::SmartPointer<Control>& child : children_) {
        // Children point back here only when the record passed.
        child->parent_ = this;
    }
}

// Every control this one holds a reference to: while the record is read, ids can name
// controls read before, ancestors still being read among them, so held references can
// close a loop that no parent link shows yet.
template <class Visit>
void Control::ForEachHeldControl(Visit visit) const
{
    // Raw links (parent, last added child, clicked child) are not followed.
    for (const ControlList* list : {&children_, &childrenToRemove_, &tabOrder_}) {
        for (const Core::SmartPointer<Control>& control : *list) {
            if (control) {
                visit(*control);
            }
        }
    }
    if (childToRaise_) {
        visit(*childToRaise_);
    }
    // User data counts only when it is a control.
    if (const auto* userControl = dynamic_cast<const Control*>(loadedUserData_.Get())) {
        visit(*userControl);
    }
    // Virtual, so subclasses add the references they keep.
    if (const Control* recordHeld = GetRecordHeldControl()) {
        visit(*recordHeld);
    }
}

// A walk with a list of controls seen: a loop among the others, which a control still
// being read may hold, must not make it endless.
bool Control::LiesBelow(const Control& holder) const
{
    // seen stops revisits. pending is an explicit stack, so a long chain does not deepen the call
    // stack.
    std::unordered_set<const Control*> seen;
    std::vector<const Control*> pending{&holder};
    while (!pending.empty()) {
        const Control* control = pending.back();
        pending.pop_back();
        // If A holds B and B's record names A, then A.LiesBelow(B) pops B, pushes A, then pops A
        // and returns true.
        if (control == this) {
            return true;
        }
        if (seen.insert(control).second) {
            control->ForEachHeldControl([&](const Control& held) { pending.push_back(&held); });
        }
    }
    return false;
}

} // namespace GUI
