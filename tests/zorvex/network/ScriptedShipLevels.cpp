/*
 * Builds the game that the scripted-replication test and its host peer share. The level factory
 * calls BuildLevel for each index. Each level gets one layer, and the arena's layer also holds a
 * scripted ship template registered with the network engine. MakeGame turns scripts on and runs
 * one update.
 */
#include "tests/zorvex/network/ScriptedShipLevels.h"

#include "script/Lua_ScriptEngine.h"
#include "tests/zorvex/TestLevels.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Network.h"
#include "zorvex/Zorvex_Sprite.h"

namespace ScriptedShip {

namespace {

constexpr std::int32_t kArena = 1;

Zorvex::Level* BuildLevel(std::int32_t index)
{
    auto* level = QEL_NEW Zorvex::Level();
    auto* layer = QEL_NEW Zorvex::Layer(0.0f);
    level->AddLayer(layer);
    if (index == kArena) {
        auto* ship = QEL_NEW Zorvex::Sprite(Lua::GetGlobalState());
        ship->SetName("ship template");
        ship->SetScript(kScriptName);
        ship->RunScript(false);
        layer->AddGameObject(ship);
        // kNetworkName is the name that AddNetworkGameObject('Ship') asks for.
        Zorvex::GetGameNetworkEngine()->AddBaseNetObject(ship, kNetworkName);
    }
    return level;
}

} // namespace

Core::SmartPointer<Zorvex::Game> MakeGame()
{
    Core::SmartPointer<Zorvex::Game> game = QEL_NEW Zorvex::Game(QEL_NEW ZorvexTests::BuilderLevelFactory({"lobby", "arena"}, BuildLevel),
                                      Engine::ApplicationSettings(800, 600), 0);
    game->EnableScripts();
    game->Update();
    return game;
}

} // namespace ScriptedShip
