#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;

namespace Core {

class Base;
class Object;

// What every userdata that holds an engine object starts with. A reference-counted
// object carries the serial it was given at its first push; the userdata holds the
// object only while that object lives (serial 0: a shape or a copy owned by the
// userdata itself, held as long as the userdata).
struct ScriptObjectBlock {
    Base* object;
    std::uint64_t serial;
};

// Makes a userdata of the given size (at least a ScriptObjectBlock) that starts with
// a block holding no object, gives it the metatable stored in the script registry
// under the class's script name (none when nothing is registered there) and marks it
// as an engine object. The userdata is left on top of the stack.
void* NewScriptUserdata(lua_State* state, std::size_t size, const char* scriptClassName);

// Pushes the userdata holding the object under the script class name. One object
// pushed twice under one name into one script universe gives the same userdata, so
// scripts can compare objects with ==. Returns the number of values pushed (1), or 0
// without a state.
int PushScriptObject(lua_State* state, Base* object, const char* scriptClassName);

// The object held by a userdata made by NewScriptUserdata; null for any other value,
// so a foreign userdata (a file handle, say) is never taken for an engine object, and
// null once a reference-counted object held there has been destroyed.
Base* ToScriptObject(lua_State* state, int stackIndex);

// Pushes an object that is not reference-counted but whose destructor calls
// ForgetScriptObject: like a counted object's, its userdata becomes empty once the
// object is destroyed. For objects that die while scripts may still hold them: the
// collision actors, animations and frames the game deletes at every level switch,
// the collision layers' objects, tiles and cells, and rigid bodies' mass properties.
int PushForgettableScriptObject(lua_State* state, Base* object, const char* scriptClassName);

// The serial of a reference-counted object pushed to scripts, given at its first push.
// Objects handed to scripts are pushed and destroyed on the thread that runs the
// scripts (the main thread): the table of live serials has no lock.
std::uint64_t ScriptSerialOf(Object& object);
// Called by a pushed object's destructor: every userdata holding it becomes empty.
// An object never pushed costs one lookup.
void ForgetScriptObject(const Base& object);

// Ties something to the lifetime of the userdata at the index: once the script's
// collector frees that userdata (at the latest when the state closes), release is
// called with target, once. Used for values the engine hands to scripts and that
// nothing else owns: a copy living as long as its userdata, or a reference that
// keeps an object alive while the script holds it. A userdata that already has
// something tied to it releases the new target at once. The stack is left as it was.
void TieToUserdata(lua_State* state, int stackIndex, void (*release)(void* target), void* target);

// The same stack slot counted from the bottom, so that it stays valid while more
// values are pushed; positive indices and pseudo-indices come back as they are.
int AbsoluteStackIndex(lua_State* state, int stackIndex);

} // namespace Core
