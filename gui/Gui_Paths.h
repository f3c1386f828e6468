#pragma once

#include "core/Core_String.h"

namespace GUI {

// The GUI's resource folders under the executable's folder, as engine paths with
// backslashes and no trailing separator.
Core::String GetResourcesFolderName();
Core::String GetSkinsFolder();
Core::String GetOverlaysFolder();
Core::String GetFontsFolder();
Core::String GetCursorsFolder();

// Each skin and font lives in a folder of its own name: <folder>\<name>\<name>, to
// which the readers append their extensions.
Core::String GetSkinPath(const Core::String& name);
Core::String GetFontPath(const Core::String& name);
// A file directly in the skins, overlays or cursors folder.
Core::String GetSkinFilePath(const Core::String& name);
Core::String GetOverlayPath(const Core::String& name);
Core::String GetCursorPath(const Core::String& name);

} // namespace GUI
