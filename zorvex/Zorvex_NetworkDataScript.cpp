// The script methods through which a game object's script adds values to the network
// records of its object ("SaveNetworkData", "LoadNetworkData").

#include "core/Core_File.h"
#include "script/Lua_NetworkValues.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_ScriptBinding.h"

#include <lua.hpp>

#include <vector>

namespace Zorvex::Script {

int SaveNetworkData(lua_State* state)
{
    const GameObject* self = ToSelf<GameObject>(state);
    Core::File* file = self != nullptr ? self->GetNetworkDataStream() : nullptr;
    if (file != nullptr) {
        Lua::WriteNetworkValues(state, *file, Argument(1), lua_gettop(state));
    }
    return 0;
}

int LoadNetworkData(lua_State* state)
{
    const GameObject* self = ToSelf<GameObject>(state);
    Core::File* file = self != nullptr ? self->GetNetworkDataStream() : nullptr;
    if (file == nullptr) {
        return 0;
    }
    // Scripts run on the main thread only: one list serves every call.
    static std::vector<Lua::NetworkValue> values;
    Lua::ReadNetworkValues(*file, values);
    return Lua::PushNetworkValues(state, values);
}

} // namespace Zorvex::Script
