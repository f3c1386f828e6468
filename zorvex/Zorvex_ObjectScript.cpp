/*
 * Builds the paths under which scripts, and the files scripts name, are found, and calls a
 * script's global functions. Both path helpers give an empty string when a name fails their
 * checks, so callers test for "" rather than for an error.
 */
#include "zorvex/Zorvex_ObjectScript.h"

#include "script/Lua_Script.h"
#include "script/Lua_ScriptPaths.h"
#include "zorvex/Zorvex_Game.h"

#include <lua.hpp>

#include <string>
#include <string_view>

namespace Zorvex {

Core::String GetScriptPath(const Core::String& fileName)
{
    if (!Lua::IsBareFileName(std::string_view(fileName.data(), fileName.size()))) {
        return Core::String();
    }
    const Game* game = GetGame();
    return (game != nullptr ? game->GetDirectory() : Core::String()) + "\\Resources\\Scripts\\" + fileName;
}

Core::String GetGameFilePath(const Core::String& path)
{
    const Game* game = GetGame();
    if (game == nullptr) {
        return Core::String();
    }
    const std::string folder(game->GetDirectory().c_str());
    std::string_view relative(path.data(), path.size());
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    // The separator test keeps a sibling folder whose name only starts with the game folder's name
    // from being stripped: with folder Game, the path Game2\a.txt is left whole.
    if (relative.size() > folder.size() && relative.substr(0, folder.size()) == folder &&
        isSeparator(relative[folder.size()])) {
        relative.remove_prefix(folder.size());
    }
    if (!relative.empty() && isSeparator(relative.front())) {
        relative.remove_prefix(1);
    }
    return Core::String(Lua::ResolveInsideFolder(folder, relative, true).c_str());
}

void CallGlobal(LuaScript& script, const char* name, int argumentCount)
{
    LuaScript::FunctionCall call(script, argumentCount);
    call.Invoke(name, 0);
}

} // namespace Zorvex
