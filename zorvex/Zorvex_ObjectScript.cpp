#include "zorvex/Zorvex_ObjectScript.h"

#include "zorvex/Zorvex_Game.h"

#include <lua.hpp>

#include <string_view>

namespace Zorvex {

namespace {

bool IsBareFileName(const Core::String& name)
{
    const std::string_view text(name.data(), name.size());
    return !text.empty() && text.find('\\') == std::string_view::npos && text.find('/') == std::string_view::npos &&
           text.find("..") == std::string_view::npos;
}

} // namespace

Core::String GetScriptPath(const Core::String& fileName)
{
    if (!IsBareFileName(fileName)) {
        return Core::String();
    }
    const Game* game = GetGame();
    return (game != nullptr ? game->GetDirectory() : Core::String()) + "\\Resources\\Scripts\\" + fileName;
}

void CallGlobal(lua_State* state, const char* name, int argumentCount)
{
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    lua_insert(state, -argumentCount - 1);
    if (lua_pcall(state, argumentCount, 0, 0) != 0) {
        lua_pop(state, 1);
    }
}

} // namespace Zorvex
