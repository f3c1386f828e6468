/*
 * Builds the GUI's resource paths by joining the executable's folder, the resources folder name
 * and fixed subfolder names with backslashes. Every folder path goes through ResourcesSubfolder,
 * and each name-based path is built on one of those folders, so changing GetResourcesFolderName
 * moves all of them.
 */
#include "gui/Gui_Paths.h"

#include "pal/PAL_Path.h"

namespace GUI {

namespace {

Core::String ResourcesSubfolder(const char* subfolder)
{
    // The subfolder must start with its own backslash: "\\Skins" gives <exe>\Resources\Skins.
    return Core::String(PAL::GetExecutableDirectory()) + "\\" + GetResourcesFolderName() + subfolder;
}

Core::String InFolder(const Core::String& folder, const Core::String& name)
{
    return folder + "\\" + name;
}

} // namespace

Core::String GetResourcesFolderName() { return "Resources"; }
Core::String GetSkinsFolder() { return ResourcesSubfolder("\\Skins"); }
Core::String GetOverlaysFolder() { return GetSkinsFolder() + "\\Overlays"; }
Core::String GetFontsFolder() { return ResourcesSubfolder("\\Fonts"); }
Core::String GetCursorsFolder() { return ResourcesSubfolder("\\Cursors"); }

// A skin named "Gold" gives <skins>\Gold\Gold, with no extension.
Core::String GetSkinPath(const Core::String& name) { return InFolder(InFolder(GetSkinsFolder(), name), name); }
Core::String GetFontPath(const Core::String& name) { return InFolder(InFolder(GetFontsFolder(), name), name); }
Core::String GetSkinFilePath(const Core::String& name) { return InFolder(GetSkinsFolder(), name); }
Core::String GetOverlayPath(const Core::String& name) { return InFolder(GetOverlaysFolder(), name); }
Core::String GetCursorPath(const Core::String& name) { return InFolder(GetCursorsFolder(), name); }

} // namespace GUI
