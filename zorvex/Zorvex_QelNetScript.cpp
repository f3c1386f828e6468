/*
 * Binds QelNet's methods to Lua. Each binding reads self and its arguments, calls the matching
 * QelNet method, and returns how many values it pushed, where 0 means nothing. Create and destroy
 * share one template that is given a member pointer. The null-terminated kQelNetImp table maps
 * script names to these bindings, and ScriptMethods hands the table out. The two data-message
 * names map to Lua::DoNothing.
 */
#include "core/Core_ScriptMethods.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_QelNet.h"

// The script methods of "QelNet". Arguments by position; a method given too few
// of them returns nothing. A flag argument is any value (nil and false are
// false); a player, group or object argument of another class counts as none.
namespace Zorvex {

namespace QelNetScript {

using Self = QelNet;

// Lua's own truth rule applies, so 0 and the empty string are true.
bool ToFlag(lua_State* state, int stackIndex)
{
    return lua_toboolean(state, stackIndex) != 0;
}

template <class T>
T* ArgumentObject(lua_State* state, int position)
{
    return Lua::ToObject<T>(state, Lua::Argument(position));
}

// Needs two arguments. If the first is not a GameObject, a null object is passed on.
int AddBaseNetObject(lua_State* state)
{
    QelNet* net = Lua::ToSelf<QelNet>(state);
    if (net == nullptr || !Lua::HasArguments(state, 2)) {
        return 0;
    }
    GameObject* object = ArgumentObject<GameObject>(state, 1);
    return Lua::PushBoolean(state, net->AddBaseNetObject(object, Lua::ToString(state, Lua::Argument(2))));
}

// Pushes no result, even when the call runs.
int RemoveNetObjectsControlledBy(lua_State* state)
{
    QelNet* net = Lua::ToSelf<QelNet>(state);
    if (net != nullptr && Lua::HasArguments(state, 1)) {
        net->RemoveNetObjectsControlledBy(ArgumentObject<QelPlayer>(state, 1));
    }
    return 0;
}

// Operation is a pointer to a QelNet member that takes a group and returns bool. CreateGroup and
// DestroyGroup both use this one wrapper.
template <auto Operation>
int GroupOperation(lua_State* state)
{
    QelNet* net = Lua::ToSelf<QelNet>(state);
    if (net == nullptr || !Lua::HasArguments(state, 1)) {
        return 0;
    }
    return Lua::PushBoolean(state, (net->*Operation)(ArgumentObject<QelGroup>(state, 1)));
}

// reliable, text: to everybody without echo; reliable, text, echo: to everybody;
// reliable, text, group, echo: to the group.
int SendTextMessage(lua_State* state)
{
    QelNet* net = Lua::ToSelf<QelNet>(state);
    if (net == nullptr || !Lua::HasArguments(state, 2)) {
        return 0;
    }
    const bool reliable = ToFlag(state, Lua::Argument(1));
    const Core::String text = Lua::ToString(state, Lua::Argument(2));
    // A fourth argument alone selects the group form, and the third is then read as the group. For
    // example, (true, "hi", true) has three arguments and goes to everybody with echo.
    if (Lua::HasArguments(state, 4)) {
        return Lua::PushBoolean(state, net->SendTextMessageToGroup(reliable, text, ArgumentObject<QelGroup>(state, 3),
                                                                   ToFlag(state, Lua::Argument(4))));
    }
    // With only two arguments, echo is false.
    const bool echo = Lua::HasArguments(state, 3) && ToFlag(state, Lua::Argument(3));
    return Lua::PushBoolean(state, net->SendTextMessage(reliable, text, echo));
}

// reliable, text, player [, echo].
int SendTextMessageToPlayer(lua_State* state)
{
    QelNet* net = Lua::ToSelf<QelNet>(state);
    if (net == nullptr || !Lua::HasArguments(state, 3)) {
        return 0;
    }
    // Echo is false unless a fourth argument is given and is true.
    const bool echo = Lua::HasArguments(state, 4) && ToFlag(state, Lua::Argument(4));
    return Lua::PushBoolean(state, net->SendTextMessageToPlayer(ToFlag(state, Lua::Argument(1)),
                                                                Lua::ToString(state, Lua::Argument(2)),
                                                                ArgumentObject<QelPlayer>(state, 3), echo));
}

int QueryPlayer(lua_State* state)
{
    const QelNet* net = Lua::ToSelf<QelNet>(state);
    if (net == nullptr || !Lua::HasArguments(state, 1)) {
        return 0;
    }
    // A string argument is looked up by name; anything else is read as an int32 id.
    const int argument = Lua::Argument(1);
    return Lua::PushObjectOrNil(state, Lua::IsString(state, argument)
                                           ? net->FindPlayerByName(Lua::ToString(state, argument))
                                           : net->QueryPlayer(Lua::ToInt32(state, argument)));
}

// id or name [, owner player].
int QueryGroup(lua_State* state)
{
    const QelNet* net = Lua::ToSelf<QelNet>(state);
    if (net == nullptr || !Lua::HasArguments(state, 1)) {
        return 0;
    }
    // A missing second argument leaves the owner null, so QueryGroup falls back to the local
    // player.
    QelPlayer* owner = Lua::HasArguments(state, 2) ? ArgumentObject<QelPlayer>(state, 2) : nullptr;
    const int argument = Lua::Argument(1);
    return Lua::PushObjectOrNil(state, Lua::IsString(state, argument)
                                           ? net->QueryGroupByName(Lua::ToString(state, argument), owner)
                                           : net->QueryGroup(Lua::ToInt32(state, argument), owner));
}

// Nil without players, else a table of them under the keys 1, 2, 3 ... in id order.
int GetSessionPlayers(lua_State* state)
{
    const QelNet* net = Lua::ToSelf<QelNet>(state);
    if (net == nullptr) {
        return 0;
    }
    const std::vector<QelPlayer*> players = net->GetSessionPlayers();
    if (players.empty()) {
        lua_pushnil(state);
        return 1;
    }
    // Pre-sizes the array part for players.size() entries.
    lua_createtable(state, static_cast<int>(players.size()), 0);
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i]->PushToScript(state);
        // lua_rawseti pops the pushed player into the table at the 1-based index i + 1, which
        // keeps the table at stack index -2 for the next player.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int GetLocalPlayer(lua_State* state)
{
    const QelNet* net = Lua::ToSelf<QelNet>(state);
    // Without a self, nothing is pushed.
    return net != nullptr ? Lua::PushObjectOrNil(state, net->GetLocalPlayer()) : 0;
}

// The {nullptr, nullptr} entry ends the list for the Lua registration that walks it.
const luaL_Reg kQelNetImp[] = {
    {"AddBaseNetObject", AddBaseNetObject},
    {"RemoveNetObjectsControlledBy", RemoveNetObjectsControlledBy},
    {"CreateGroup", GroupOperation<&Self::CreateGroup>},
    {"DestroyGroup", GroupOperation<&Self::DestroyGroup>},
    {"SendTextMessage", SendTextMessage},
    {"SendTextMessageToPlayer", SendTextMessageToPlayer},
    {"SendDataMessage", Lua::DoNothing},
    {"SendDataMessageToPlayer", Lua::DoNothing},
    {"QueryPlayer", QueryPlayer},
    {"QueryGroup", QueryGroup},
    {"GetSessionPlayers", GetSessionPlayers},
    {"GetSessionPlayersNumber", Lua::GetNumberMethod<Self, &Self::GetSessionPlayersNumber>},
    {"GetLocalPlayer", GetLocalPlayer},
    {"GetBroadcastTimeOut", Lua::GetNumberMethod<Self, &Self::GetBroadcastTimeOut>},
    {nullptr, nullptr},
};

} // namespace QelNetScript

const luaL_Reg* QelNet::ScriptMethods()
{
    return QelNetScript::kQelNetImp;
}

} // namespace Zorvex
