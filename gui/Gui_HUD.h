#pragma once

#include "core/Core_Base.h"
#include "core/Core_SmartPointer.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_CursorManager.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_Graphics.h"

#include <memory>
#include <vector>

struct luaL_Reg;

namespace Core {
class File;
}

namespace GUI {

// The root of the GUI: owns the top-level controls (forms, bottom first), knows every
// registered control, finds once per frame the control under the mouse and the one
// holding the pressed button, keeps the focused, active and modal controls, owns the
// graphics object, the cursor manager and the default arrow cursor, and decides every
// frame which pointer is visible: the system cursor while the mouse is outside the
// window, else the GUI's own.
//
// The form list holds a reference to each form; the control lists and the seven control
// pointers hold none, and a control forgets itself here when it is destroyed.
//
// The game makes one HUD first, calls Update once per frame after the input poll and
// Draw at the very end of the frame, Clear at level switches and before loading, and
// Write and Read in saves. The last HUD made is the process-wide one; its destructor
// forgets it, its graphics object and its cursor manager. Main thread only.
class HUD : public Core::Base {
public:
    using FormList = std::vector<Core::SmartPointer<Form>>;

    // Hides the system cursor and loads "Arrow.png" of the cursors folder with its
    // hotspot at the picture's top-left corner.
    HUD();
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;
    ~HUD() override;

    // The process-wide HUD, null while none exists.
    static HUD* GetInstance();

    // Whether the arrow is drawn while no control is under the mouse. A change shows
    // one update later: each frame draws the cursor the previous update chose.
    void SetCursorVisible(bool visible) { showCursor_ = visible; }
    bool IsCursorVisible() const { return showCursor_; }
    // Shows the system cursor while the mouse is outside the window and hides it while
    // inside; the mouse is told only when that changes.
    void SyncSystemCursor();
    // The per-frame step: syncs the system cursor, drops closed forms, raises the form
    // asked for, updates and lays out every form (events, focus, drawing), queues this
    // frame's pointer, finds the hovered and pressed controls for the next frame and
    // carries out the deletions asked for.
    void Update(float dt);
    // Draws and empties the render queue's screen objects: everything the GUI queued.
    void Draw();
    // Level switch: forgets every form and control, the queued screen objects, and
    // hides the system cursor again. The show-cursor flag, the cursors and the
    // z-order counter stay.
    void Clear();

    // The form list takes a reference; the form is registered, told and activated.
    void AddForm(Form* form);
    // A form leaves the form list at the next update; the control is unregistered now.
    void RemoveForm(Control* form);
    void RegisterControl(Control* control);
    // Removes every listing of the control and forgets it.
    void UnregisterControl(Control* control);
    // Clears each of the seven control pointers that points at the control.
    void ForgetControl(const Control* control);
    // Called by a control's destructor: nothing here may reach it any more.
    void ForgetDestroyedControl(const Control* control);
    // Deleted at the end of the next update; null is ignored.
    void DeleteControlLater(Control* control);
    // Moved to the top of the form list at the next update.
    void RaiseForm(Control* form) { formToRaise_ = form; }
    // Raises the control, makes it the active and the modal form; null clears all three.
    void SetModalForm(Control* form);
    Control* GetModalForm() const { return modalForm_; }
    // Flashes the modal form when a press lands on a control it blocks.
    void FlashModalForm();

    void SetActiveForm(Control* form) { activeForm_ = form; }
    Control* GetActiveForm() const { return activeForm_; }
    void SetLastClickedControl(Control* control) { lastClickedControl_ = control; }
    Control* GetLastClickedControl() const { return lastClickedControl_; }
    void SetFocusedControl(Control* control) { focusedControl_ = control; }
    Control* GetFocusedControl() const { return focusedControl_; }
    Control* GetPressedControl() const { return pressedControl_; }
    Control* GetHoveredControl() const { return hoveredControl_; }
    Control* GetFormToRaise() const { return formToRaise_; }

    // Null when the index is not below the number of forms, or no form has the name.
    Form* GetForm(std::size_t index) const;
    Form* GetFormByName(const Core::String& name) const;
    std::size_t GetFormCount() const { return forms_.size(); }
    const std::vector<Control*>& GetControls() const { return controls_; }
    // The enabled, visible control under the mouse drawn on top; null if none.
    Control* FindHoveredControl() const;
    // The enabled, visible registered top-level control drawn on top; null if none.
    Control* GetTopForm() const;

    // The lists, pointers, flags, z-order counter, graphics and cursor state, and the
    // mouse position. Read appends to the lists (the caller clears the HUD first) and
    // moves the pointer to the stored position; a reference of another class fails the
    // stream and is never used.
    void Write(Core::File& file);
    void Read(Core::File& file);

    // Pushes the HUD as a script object of class "HUD".
    int PushToScript(lua_State* state) override;
    static const luaL_Reg* ScriptMethods();

    Graphics& GetGraphics() { return *graphics_; }
    CursorManager& GetCursorManager() { return *cursorManager_; }
    const Core::SmartPointer<Cursor>& GetDefaultCursor() const { return defaultCursor_; }
    bool IsLoading() const { return loading_; }

private:
    void HideSystemCursor();
    void DropClosedForms();
    void RaiseRequestedForm();
    void UpdateForms(float dt);
    void ChooseNextCursor();
    void TrackPressedControl();
    void DeleteRequestedControls();
    void ForgetAllControls();

    FormList forms_;
    FormList formsToClose_;
    std::vector<Control*> controls_;
    std::vector<Control*> controlsToDelete_;

    std::unique_ptr<Graphics> graphics_;
    Core::SmartPointer<CursorManager> cursorManager_;
    Core::SmartPointer<Cursor> defaultCursor_;
    Control* activeForm_ = nullptr;
    Control* lastClickedControl_ = nullptr;
    Control* focusedControl_ = nullptr;
    Control* pressedControl_ = nullptr;
    Control* hoveredControl_ = nullptr;
    Control* formToRaise_ = nullptr;
    Control* modalForm_ = nullptr;
    bool showCursor_ = true;
    bool systemCursorShown_ = false;
    bool loading_ = false;
};

// A colour from four bytes, each divided by 255.
Math::Color MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

} // namespace GUI
