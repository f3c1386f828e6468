/*
 * Builds a discovered-session record from a received advertisement and hands it to script through
 * the Lua push helper.
 */
#include "zorvex/Zorvex_QelBroadcast.h"

#include "zorvex/Zorvex_NetPayload.h"
#include "zorvex/Zorvex_ScriptPush.h"

namespace Zorvex {

QelBroadcast::QelBroadcast(const Advertisement& advertisement)
    : sessionName_(advertisement.name),
      networkId_(advertisement.networkId),
      sessionAddress_(advertisement.address),
      maxPlayers_(advertisement.maxPlayers),
      players_(advertisement.players),
      passwordFlag_(advertisement.passwordFlag != 0 ? 1 : 0)
{
}

int QelBroadcast::PushToScript(lua_State* state)
{
    return Lua::PushQelBroadcast(state, this);
}

} // namespace Zorvex
