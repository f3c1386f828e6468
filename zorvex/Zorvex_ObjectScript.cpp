#include "zorvex/Zorvex_ObjectScript.h"

#include "script/Lua_Script.h"
#include "script/Lua_ScriptPaths.h"
#include "zorvex/Zorvex_Game.h"

#include <lua.hpp>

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

void CallGlobal(lua_State* state, const char* name, int argumentCount)
{
    LuaScript* script = LuaScript::FromCoroutine(state);
    if (script == nullptr) {
        lua_pop(state, argumentCount);
        return;
    }
    LuaScript::FunctionCall call(*script, argumentCount);
    call.Invoke(name, 0);
}

} // namespace Zorvex
