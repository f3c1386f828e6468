#pragma once

struct lua_State;

namespace Zorvex {

// Installs the method and property tables of every scriptable class in the script
// state (Lua::RegisterScriptClass), under the script names their objects are
// pushed with: geometry, input devices, collision, physics and the framework's
// game objects. A subclass whose objects push under a name of their own (the
// joints and forces; sprites, texts, cameras and particle systems until their own
// tables come) gets its base class's table there.
void InstallScriptClasses(lua_State* state);

} // namespace Zorvex
