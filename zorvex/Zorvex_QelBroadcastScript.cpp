/*
 * Lists the read-only accessors a script can call on a QelBroadcast. Each entry is a generic
 * getter template bound to one member function. The table ends with the nullptr pair that luaL_Reg
 * lists need. ScriptMethods returns the static array itself, with no copy built.
 */
#include "core/Core_ScriptMethods.h"
#include "zorvex/Zorvex_QelBroadcast.h"

// The script methods of "QelBroadcast": what a discovered session advertised.
namespace Zorvex {

namespace QelBroadcastScript {

using Self = QelBroadcast;

const luaL_Reg kQelBroadcastImp[] = {
    {"GetNetworkID", Lua::GetStringMethod<Self, &Self::GetNetworkID>},
    {"GetHostName", Lua::GetStringMethod<Self, &Self::GetHostName>},
    {"GetSessionMaxPlayers", Lua::GetNumberMethod<Self, &Self::GetMaxPlayers>},
    {"GetSessionPlayersNumber", Lua::GetNumberMethod<Self, &Self::GetPlayersNumber>},
    {"IsPasswordProtected", Lua::GetBooleanMethod<Self, &Self::IsPasswordProtected>},
    {nullptr, nullptr},
};

} // namespace QelBroadcastScript

const luaL_Reg* QelBroadcast::ScriptMethods()
{
    return QelBroadcastScript::kQelBroadcastImp;
}

} // namespace Zorvex
