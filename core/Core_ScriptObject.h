#pragma once

#include <cstddef>

struct lua_State;

namespace Core {

class Base;

// Makes a userdata of the given size whose first field is the held object pointer,
// gives it the metatable stored in the script registry under the class's script
// name (none when nothing is registered there) and marks it as an engine object.
// The userdata is left on top of the stack.
void* NewScriptUserdata(lua_State* state, std::size_t size, const char* scriptClassName);

// Pushes a userdata of one pointer holding the object. Returns the number of values
// pushed (1), or 0 without a state.
int PushScriptObject(lua_State* state, Base* object, const char* scriptClassName);

// The object held by a userdata made by NewScriptUserdata; null for any other value,
// so a foreign userdata (a file handle, say) is never taken for an engine object.
Base* ToScriptObject(lua_State* state, int stackIndex);

// The same stack slot counted from the bottom, so that it stays valid while more
// values are pushed; positive indices and pseudo-indices come back as they are.
int AbsoluteStackIndex(lua_State* state, int stackIndex);

} // namespace Core
