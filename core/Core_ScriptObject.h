#pragma once

struct lua_State;

namespace Core {

class Base;

// Pushes a userdata of one pointer holding the object and gives it the metatable
// stored in the script registry under the class's script name (none when nothing
// is registered there). Returns the number of values pushed (1), or 0 without a state.
int PushScriptObject(lua_State* state, Base* object, const char* scriptClassName);

// The object held by a userdata pushed with PushScriptObject, or null for any other value.
Base* ToScriptObject(lua_State* state, int stackIndex);

} // namespace Core
