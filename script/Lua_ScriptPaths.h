#pragma once

#include <string>
#include <string_view>

// The rules for file paths that scripts name. Scripts are outside input: a path
// they give must stay inside the game's folder.
namespace Lua {

// A file name without any folder: not empty, no '\' or '/', no "..".
bool IsBareFileName(std::string_view name);

// A path resolved inside a folder: its native path, or why there is none.
struct FolderPath {
    // Empty when refused.
    std::string path;
    // Null when resolved.
    const char* refusal = nullptr;
};

// The native path of a plain relative path ('\' and '/' both separate, and no
// component is empty, "." or "..") taken from the folder (an engine or native
// path), when it resolves inside that folder with every symbolic link
// followed; otherwise the reason. A file that must exist is resolved whole; one that
// may not exist yet needs its parent folder to exist, and if it exists it is
// resolved whole too.
FolderPath ResolvePathInsideFolder(const std::string& folder, std::string_view relativePath, bool mustExist);
// The same path, or empty when refused.
std::string ResolveInsideFolder(const std::string& folder, std::string_view relativePath, bool mustExist);

} // namespace Lua
