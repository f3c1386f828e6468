#pragma once

#include "core/Core_Base.h"
#include "core/Core_SmartPointer.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_CursorManager.h"
#include "gui/Gui_Graphics.h"

#include <memory>

namespace GUI {

// The root of the GUI: owns the graphics object, the cursor manager and the default
// arrow cursor, and decides every frame which pointer is visible: the system cursor
// while the mouse is outside the window, else the GUI's own.
//
// The game makes one HUD first, calls Update once per frame after the input poll and
// Draw at the very end of the frame, and Clear at level switches. The last HUD made is
// the process-wide one; its destructor forgets it and its graphics object. Main thread
// only.
class HUD : public Core::Base {
public:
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
    // The per-frame step: syncs the system cursor, queues this frame's pointer and
    // chooses the next one.
    void Update(float dt);
    // Draws and empties the render queue's screen objects: everything the GUI queued.
    void Draw();
    // Level switch: forgets the queued screen objects and hides the system cursor
    // again. The show-cursor flag and the cursors stay.
    void Clear();

    Graphics& GetGraphics() { return *graphics_; }
    CursorManager& GetCursorManager() { return *cursorManager_; }
    const Core::SmartPointer<Cursor>& GetDefaultCursor() const { return defaultCursor_; }
    bool IsLoading() const { return loading_; }

private:
    void HideSystemCursor();
    void ChooseNextCursor();

    std::unique_ptr<Graphics> graphics_;
    Core::SmartPointer<CursorManager> cursorManager_;
    Core::SmartPointer<Cursor> defaultCursor_;
    bool showCursor_ = true;
    bool systemCursorShown_ = false;
    bool loading_ = false;
};

} // namespace GUI
