#pragma once

#include <vector>

struct lua_State;
struct luaL_Reg;

namespace Lua {
struct PropertyEntry;
}

namespace Zorvex {

// One script class: the name its objects are pushed under, its method table (null:
// none) and its property table (null: none), both ended by a null entry.
struct ScriptClass {
    const char* name;
    const luaL_Reg* methods;
    const Lua::PropertyEntry* properties;
};

// The 55 scriptable classes with a method table, in this order: the game objects,
// the level, layer and game, the jukebox, viewport and sprite animation, the particle
// emitters, the network classes, the input devices, collision, physics, the GUI and
// the geometry values. Every table is complete by itself: a subclass repeats the
// base's rows it keeps.
const std::vector<ScriptClass>& GetScriptClasses();

// Script names that are not classes of their own there: the rectangle that only has
// properties, and the subclasses that push under their own name (joints, the contact,
// forces) with their base class's tables.
const std::vector<ScriptClass>& GetScriptClassAliases();

// Installs every table above in the script state (Lua::RegisterScriptClass), under
// the names their objects are pushed with, so that every pushed object gets its
// metatable.
void InstallScriptClasses(lua_State* state);

} // namespace Zorvex
