#include "core/Core_ScriptMethods.h"
#include "zorvex/Zorvex_QelPlayer.h"

// The script methods of "QelPlayer": read-only views of the player.
namespace Zorvex {

namespace QelPlayerScript {

using Self = QelPlayer;

const luaL_Reg kQelPlayerImp[] = {
    {"GetName", Lua::GetStringMethod<Self, &Self::GetName>},
    {"IsLocal", Lua::GetBooleanMethod<Self, &Self::IsLocal>},
    {"IsHost", Lua::GetBooleanMethod<Self, &Self::IsHost>},
    {"GetID", Lua::GetNumberMethod<Self, &Self::GetID>},
    {"GetPingTime", Lua::GetNumberMethod<Self, &Self::GetPingTime>},
    {nullptr, nullptr},
};

} // namespace QelPlayerScript

const luaL_Reg* QelPlayer::ScriptMethods()
{
    return QelPlayerScript::kQelPlayerImp;
}

} // namespace Zorvex
