#include "script/Lua_ScriptPaths.h"

#include "pal/PAL_Path.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace Lua {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The canonical absolute path (links followed), or empty when it does not exist.
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

bool IsInside(const std::string& path, const std::string& folder)
{
    return !path.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

bool Exists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

} // namespace

bool IsBareFileName(std::string_view name)
{
    return !name.empty() && name.find('\\') == std::string_view::npos && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

bool IsPlainRelativePath(std::string_view path)
{
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) {
            ++end;
        }
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        if (end == path.size()) {
            return true;
        }
        start = end + 1;
    }
}

std::string ResolveInsideFolder(const std::string& folder, std::string_view relativePath, bool mustExist)
{
    const std::string base = RealPath(PAL::ToNativePath(folder.c_str()));
    if (base.empty() || !IsPlainRelativePath(relativePath)) {
        return {};
    }
    const std::string joined = base + "/" + PAL::ToNativePath(std::string(relativePath).c_str());
    if (mustExist || Exists(joined)) {
        const std::string resolved = RealPath(joined);
        return IsInside(resolved, base) ? resolved : std::string();
    }
    const std::string parent = PAL::GetDirectoryPart(joined);
    const std::string resolvedParent = RealPath(parent);
    if (resolvedParent.empty() || (resolvedParent != base && !IsInside(resolvedParent, base))) {
        return {};
    }
    return resolvedParent + "/" + PAL::GetFileNamePart(joined);
}

} // namespace Lua
