/*
 * Turns a path relative to a folder into a canonical path that stays inside that folder, or gives
 * the reason it is refused. The text is checked first: it must be non-empty, not start with a
 * separator, and contain no '..', '.' or empty parts. Then the folder is canonicalized with
 * realpath and the path is joined to it. An existing or required target is canonicalized whole; a
 * new one only through its parent folder. Either result must lie inside the canonical folder,
 * which catches a link that leads out.
 */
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
    // The prefix must end at a separator: folder "/g" does not contain "/games/x", since the next
    // character is 'a'.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

// A resolved path (empty when it does not exist) that must be the folder or lie
// inside it; missing is the reason when it does not exist.
FolderPath Inside(const std::string& resolved, const std::string& folder, const char* missing)
{
    if (resolved.empty()) {
        return {{}, missing};
    }
    // The folder itself passes here; each caller decides whether to accept it.
    if (resolved != folder && !IsInside(resolved, folder)) {
        return {{}, "the path leads out of the game's folder through a link"};
    }
    return {resolved, nullptr};
}

bool Exists(const std::string& path)
{
    struct stat status {};
    // lstat counts a dangling link as existing, so the link goes through realpath, fails, and is
    // refused as missing.
    return lstat(path.c_str(), &status) == 0;
}

// Why the path is not made of plain components; null when it is.
const char* PlainRelativePathRefusal(std::string_view path)
{
    if (path.empty()) {
        return "the path is empty";
    }
    // Only a leading separator marks a path as absolute here.
    if (IsSeparator(path.front())) {
        return "an absolute path, where a path relative to the game's folder is wanted";
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) {
            ++end;
        }
        const std::string_view component = path.substr(start, end - start);
        if (component == "..") {
            return "a path with a '..' part, which could lead out of the game's folder";
        }
        // A trailing separator also ends in an empty part: with "a/", the part after the '/' is
        // empty and the path is refused.
        if (component.empty() || component == ".") {
            return "a path with an empty or '.' part";
        }
        if (end == path.size()) {
            return nullptr;
        }
        start = end + 1;
    }
}

} // namespace

bool IsBareFileName(std::string_view name)
{
    // Any ".." anywhere is rejected, so "x..lua" is not a bare name either.
    return !name.empty() && name.find('\\') == std::string_view::npos && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

FolderPath ResolvePathInsideFolder(const std::string& folder, std::string_view relativePath, bool mustExist)
{
    if (const char* refusal = PlainRelativePathRefusal(relativePath)) {
        return {{}, refusal};
    }
    const std::string base = RealPath(PAL::ToNativePath(folder.c_str()));
    if (base.empty()) {
        return {{}, "the game's folder cannot be found"};
    }
    const std::string joined = base + "/" + PAL::ToNativePath(std::string(relativePath).c_str());
    if (mustExist || Exists(joined)) {
        const FolderPath file = Inside(RealPath(joined), base, "no such file in the game's folder");
        // A path that resolves back to the folder itself, for example through a link, is refused.
        return file.path != base ? file : FolderPath{{}, "the path leads to the game's folder itself"};
    }
    const FolderPath parent =
        Inside(RealPath(PAL::GetDirectoryPart(joined)), base, "no such folder in the game's folder");
    if (parent.refusal != nullptr) {
        return parent;
    }
    // For a new file only the parent must exist; the last component is appended unresolved.
    return {parent.path + "/" + PAL::GetFileNamePart(joined), nullptr};
}

std::string ResolveInsideFolder(const std::string& folder, std::string_view relativePath, bool mustExist)
{
    // A refusal gives an empty path, and its reason is dropped.
    return ResolvePathInsideFolder(folder, relativePath, mustExist).path;
}

} // namespace Lua
