#pragma once

#include <cstdint>
#include <vector>

struct lua_State;

// Compiled Lua 5.1 chunks as bytes.
namespace Lua {

// The function at the top of the stack as a precompiled chunk without debug
// information (no source name, line numbers, local or upvalue names): the same bytes
// as "luac5.1 -s". The stack is left as it was. Empty when the value is no Lua
// function.
std::vector<char> DumpStripped(lua_State* state);

// The chunk without its debug information. Expects a chunk of this Lua library's
// layout (as lua_dump writes it: 4-byte int and instruction, 8-byte size_t and
// number); anything else, or a chunk cut short, gives an empty result.
std::vector<char> StripChunk(const std::vector<char>& chunk);

// Loads a precompiled chunk kept by the engine onto the stack under the chunk name;
// the lua_load status (an empty chunk fails with an error message on the stack).
int LoadChunk(lua_State* state, const std::vector<char>& chunk, const char* chunkName);

} // namespace Lua
