#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "gui/Gui_Cursor.h"

namespace GUI {

// Holds the cursor shown now and draws it at the mouse position every frame. The last
// manager made is the process-wide one that the HUD and the controls address.
class CursorManager : public Core::Object {
public:
    CursorManager();
    // The process-wide manager is forgotten when it is this one.
    ~CursorManager() override;

    // Null shows no pointer.
    void SetCursor(const Core::SmartPointer<Cursor>& cursor) { cursor_ = cursor; }
    const Core::SmartPointer<Cursor>& GetCursor() const { return cursor_; }
    // Queues the current cursor at the mouse; the frame time is not used.
    void Draw(float dt);

    // The cursor as an object reference, so a cursor shared with controls is written once.
    void Save(Core::File& file) override;
    // A reference of another class fails the stream and leaves no cursor.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "GUI::CursorManager"; }
    std::uint32_t GetSize() const override { return sizeof(CursorManager); }

private:
    Core::SmartPointer<Cursor> cursor_;
};

// The process-wide cursor manager, null when none exists.
CursorManager* GetCursorManager();

} // namespace GUI
