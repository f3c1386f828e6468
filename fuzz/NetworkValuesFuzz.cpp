// Typed script values of network records read from any bytes, block after block, and
// pushed into a script state as the reading hook's call would push them, with the
// value constructors a game's scripts define.

#include "core/Core_MemoryFile.h"
#include "script/Lua_NetworkValues.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* kConstructors = R"(
function CreatePoint() return { className = 'Point2D' } end
function CreateVector() return { className = 'Vector2D' } end
function CreateColor() return { className = 'Color' } end
)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > UINT32_MAX) {
        return 0;
    }
    static lua_State* state = [] {
        lua_State* created = luaL_newstate();
        luaL_openlibs(created);
        luaL_dostring(created, kConstructors);
        return created;
    }();
    Core::MemoryFile record(data, static_cast<std::uint32_t>(size));
    std::vector<Lua::NetworkValue> values;
    while (record.GetRemaining() > 0 && Lua::ReadNetworkValues(record, values)) {
        Lua::PushNetworkValues(state, values);
        lua_settop(state, 0);
    }
    return 0;
}
