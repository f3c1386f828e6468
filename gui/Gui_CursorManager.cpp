/*
 * Keeps a global pointer to the most recently built manager. The destructor clears that pointer
 * only if it still points at this manager, so destroying an older manager leaves the newer one
 * reachable. Draw passes the mouse position to the current cursor, if there is one.
 */
#include "gui/Gui_CursorManager.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_Mouse.h"

namespace GUI {

QEL_REGISTER_CLASS(CursorManager, "GUI::CursorManager")

namespace {

CursorManager* currentManager = nullptr;

} // namespace

CursorManager* GetCursorManager() { return currentManager; }

CursorManager::CursorManager()
{
    currentManager = this;
}

CursorManager::~CursorManager()
{
    if (currentManager == this) {
        currentManager = nullptr;
    }
}

void CursorManager::Draw(float)
{
    if (cursor_) {
        cursor_->Draw(GetMousePosition());
    }
}

void CursorManager::Save(Core::File& file)
{
    file.WriteObject(cursor_);
}

void CursorManager::Load(Core::File& file)
{
    file.ReadObject(cursor_);
}

} // namespace GUI
