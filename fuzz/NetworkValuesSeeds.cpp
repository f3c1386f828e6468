// Seeds: typed-value blocks as the script method "SaveNetworkData" writes them, one
// of every kind and a record of two blocks.

#include "core/Core_MemoryFile.h"
#include "fuzz/support/FuzzSeeds.h"
#include "script/Lua_NetworkValues.h"

#include <lua.hpp>

namespace NetworkValuesSeeds {

// The blocks of the values each chunk returns, one after the other.
FuzzSeeds::Bytes Written(std::initializer_list<const char*> chunks)
{
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    Core::MemoryFile record;
    for (const char* chunk : chunks) {
        lua_settop(state, 0);
        if (luaL_dostring(state, chunk) == 0) {
            Lua::WriteNetworkValues(state, record, 1, lua_gettop(state));
        }
    }
    lua_close(state);
    return FuzzSeeds::Bytes(record.GetData(), record.GetData() + record.GetSize());
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    return {
        {"plain", Written({"return true, 2.5, 'abc', nil"})},
        {"tables", Written({"return { className = 'Point2D', X = 1, Y = 2 }, { className = 'Vector2D', X = 3, Y = 4 }, "
                            "{ className = 'Color', R = 1, G = 0.5, B = 0.25, A = 1 }, { className = 'Matrix' }"})},
        {"untravelled", Written({"return print, io.stdout, coroutine.create(function() end), false"})},
        {"two_blocks", Written({"return 1, 'x'", "return 'tick', 2"})},
    };
}

} // namespace NetworkValuesSeeds

QUIVALA_FUZZ_SEEDS(network_values, NetworkValuesSeeds::MakeSeeds)
