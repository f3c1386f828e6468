// Switching the game's scripts on and off.

#include "zorvex/Zorvex_Game.h"

#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_ScriptClasses.h"

namespace Zorvex {

void Game::EnableScripts()
{
    if (scriptsEnabled_ || Lua::GetGlobalState() != nullptr) {
        return;
    }
    Lua::InitializeScriptEngine();
    InstallScriptClasses(Lua::GetGlobalState());
    scriptsEnabled_ = true;
}

// After the level's objects have deleted their scripts.
void Game::ShutdownScripts()
{
    if (scriptsEnabled_) {
        Lua::ShutdownScriptEngine();
        scriptsEnabled_ = false;
    }
}

} // namespace Zorvex
