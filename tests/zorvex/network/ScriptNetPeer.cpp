// The host of the scripted-replication test: a game with scripts switched on in a
// process of its own (the network layer is one per process), driven line by line
// through stdin and answering on stdout. It runs frames of about 5 ms between
// commands. Only addresses in 127.0.0.0/8 are reachable. Needs an X display.
//
//   host -> "hosted <port>": hosts a session and goes to the arena
//   add  -> "copy object" or "copy none": what the arena layer's script method
//           "AddNetworkGameObject" gives for the ship
//   quit
#include "script/Lua_ScriptEngine.h"
#include "tests/zorvex/network/PeerLoop.h"
#include "tests/zorvex/network/ScriptedShipLevels.h"
#include "zorvex/Zorvex_Network.h"

#include <lua.hpp>

#include <sstream>
#include <string>

namespace {

using NetLayerTest::Say;

void Host(Zorvex::Game& game)
{
    if (!game.NetworkStart("quivala") || !game.HostNetworkGame("Room", "host", "", 4)) {
        Say("host failed");
        return;
    }
    game.GoToLevel(1);
    game.UpdateFrame(1.0f / 60.0f);
    Say("hosted " + std::to_string(game.GetNetworkEngine()->GetHostAddress().GetPort()));
}

void AddShip(Zorvex::Game& game)
{
    lua_State* state = Lua::GetGlobalState();
    game.PushToScript(state);
    lua_setglobal(state, "game");
    const int status = luaL_dostring(state, "return game:GetCurrentLevel():GetLayer(0):AddNetworkGameObject('Ship')");
    Say(status == 0 && lua_isuserdata(state, -1) ? "copy object" : "copy none");
    lua_settop(state, 0);
}

} // namespace

int main()
{
    NetLayerTest::PeerProgram program;
    Core::SmartPointer<Zorvex::Game> game = ScriptedShip::MakeGame();
    const NetLayerTest::Commands commands = {
        {"host", [&game](std::istringstream&) { Host(*game.Get()); }},
        {"add", [&game](std::istringstream&) { AddShip(*game.Get()); }},
    };
    program.ServeCommands(commands, [&game](float dt) { game->UpdateFrame(dt); });
    game->NetworkShutdown();
    game->Exit();
    return 0;
}
