#include "core/Core_ScriptMethods.h"
#include "zorvex/Zorvex_QelBroadcast.h"

// The script methods of "QelBroadcast": what a discovered session advertised.
namespace Zorvex {

namespace {

using Self = QelBroadcast;

const luaL_Reg kQelBroadcastImp[] = {
    {"GetNetworkID", Lua::GetStringMethod<Self, &Self::GetNetworkID>},
    {"GetHostName", Lua::GetStringMethod<Self, &Self::GetHostName>},
    {"GetSessionMaxPlayers", Lua::GetNumberMethod<Self, &Self::GetMaxPlayers>},
    {"GetSessionPlayersNumber", Lua::GetNumberMethod<Self, &Self::GetPlayersNumber>},
    {"IsPasswordProtected", Lua::GetBooleanMethod<Self, &Self::IsPasswordProtected>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* QelBroadcast::ScriptMethods()
{
    return kQelBroadcastImp;
}

} // namespace Zorvex
