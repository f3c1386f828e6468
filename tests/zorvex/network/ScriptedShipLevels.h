#pragma once

#include "core/Core_SmartPointer.h"
#include "zorvex/Zorvex_Game.h"

// What the scripted-replication test and its host peer share: two levels and the
// script of the replicated ship.
namespace ScriptedShip {

// The script the ship runs, written by the test into the game's scripts folder
// before either game loads it. Every synchronisation record the host sends carries
// a count that grows by one per tick and the text "x"; every record a client
// receives appends "<count> <text>" to the shared global table "received".
constexpr const char* kScriptName = "NetShip.lua";
constexpr const char* kScript = R"(
sent = 0
function NetworkSyncSend()
    sent = sent + 1
    self:SaveNetworkData(sent, "x")
end
function NetworkSyncReceive()
    local count, text = self:LoadNetworkData()
    table.insert(received, tostring(count) .. " " .. tostring(text))
end
)";

// The network name under which the ship's template is registered.
constexpr const char* kNetworkName = "Ship";

// A game with scripts switched on over the levels "lobby" (index 0, one empty layer)
// and "arena" (index 1, one layer holding the ship's scripted template, registered
// as the base object "Ship"), on its first frame in the lobby.
Core::SmartPointer<Zorvex::Game> MakeGame();

} // namespace ScriptedShip
