#include "core/Core_ScriptMethods.h"
#include "zorvex/Zorvex_QelGroup.h"

// The script methods of "QelGroup". A player argument is a pushed player; a
// player named by its id is the number truncated, or by its name a string.
namespace Zorvex {

namespace QelGroupScript {

using Self = QelGroup;

int GetOwner(lua_State* state)
{
    const QelGroup* group = Lua::ToSelf<QelGroup>(state);
    return group != nullptr ? Lua::PushObjectOrNil(state, group->GetOwner()) : 0;
}

// Nothing when the argument is missing or not a player.
int AddPlayer(lua_State* state)
{
    QelGroup* group = Lua::ToSelf<QelGroup>(state);
    QelPlayer* player = Lua::HasArguments(state, 1) ? Lua::ToObject<QelPlayer>(state, Lua::Argument(1)) : nullptr;
    return group != nullptr && player != nullptr ? Lua::PushBoolean(state, group->AddPlayer(player)) : 0;
}

int RemovePlayer(lua_State* state)
{
    QelGroup* group = Lua::ToSelf<QelGroup>(state);
    if (group == nullptr || !Lua::HasArguments(state, 1)) {
        return 0;
    }
    const int argument = Lua::Argument(1);
    return Lua::PushBoolean(state, Lua::IsString(state, argument) ? group->RemovePlayer(Lua::ToString(state, argument))
                                                           : group->RemovePlayer(Lua::ToInt32(state, argument)));
}

int QueryPlayer(lua_State* state)
{
    const QelGroup* group = Lua::ToSelf<QelGroup>(state);
    if (group == nullptr || !Lua::HasArguments(state, 1)) {
        return 0;
    }
    const int argument = Lua::Argument(1);
    return Lua::PushObjectOrNil(state, Lua::IsString(state, argument)
                                           ? group->FindPlayerByName(Lua::ToString(state, argument))
                                           : group->QueryPlayer(Lua::ToInt32(state, argument)));
}

const luaL_Reg kQelGroupImp[] = {
    {"GetName", Lua::GetStringMethod<Self, &Self::GetName>},
    {"GetID", Lua::GetNumberMethod<Self, &Self::GetID>},
    {"GetOwner", GetOwner},
    {"AddPlayer", AddPlayer},
    {"RemovePlayer", RemovePlayer},
    {"QueryPlayer", QueryPlayer},
    {"GetSize", Lua::GetNumberMethod<Self, &Self::GetSize>},
    {nullptr, nullptr},
};

} // namespace QelGroupScript

const luaL_Reg* QelGroup::ScriptMethods()
{
    return QelGroupScript::kQelGroupImp;
}

} // namespace Zorvex
