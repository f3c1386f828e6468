// A replicated scripted sprite between two games on 127.0.0.1: the host runs in the
// script peer program, the client is this process's game.
#include "tests/support/RendererFixture.h"
#include "tests/zorvex/network/NetLayerSupport.h"
#include "tests/zorvex/network/ScriptedShipLevels.h"

#include "pal/PAL_Path.h"
#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Writes the ship's script before either game loads it, keeps the client game in client and shuts
// the client down in TearDown.
class ScriptReplication : public NetLayerTest::LayerFixture {
protected:
    void SetUp() override
    {
        NetLayerTest::LayerFixture::SetUp();
        // TearDown still runs after a skip; client is null then, which the check in TearDown
        // allows for.
        if (!TestSupport::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        std::filesystem::create_directories(ScriptFile().parent_path());
        // Binary mode keeps the script's bytes as they are; create_directories above makes the
        // folder if it is missing.
        std::ofstream(ScriptFile(), std::ios::binary) << ScriptedShip::kScript;
    }

    void TearDown() override
    {
        // Stays null when an assertion fails before the client game is made.
        if (client) {
            client->NetworkShutdown();
            client->Exit();
        }
        client = nullptr;
        std::filesystem::remove(ScriptFile());
        NetLayerTest::LayerFixture::TearDown();
    }

    // Both programs read the script from the folder beside them.
    static std::filesystem::path ScriptFile()
    {
        return std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts" /
               ScriptedShip::kScriptName;
    }

    // The chunk's results, as tostring gives them, separated by spaces.
    static std::string Evaluate(const char* chunk)
    {
        lua_State* state = Lua::GetGlobalState();
        std::string text;
        // On error the message is on top of the stack; text is then non-empty, so the loop below
        // is skipped.
        if (luaL_dostring(state, chunk) != 0) {
            text = std::string("error: ") + lua_tostring(state, -1);
        }
        for (int i = 1; text.empty() && i <= lua_gettop(state); ++i) {
            // Uses Lua's own tostring, so nil, booleans and userdata print as Lua shows them; for
            // example results 1 and "a" give "1 a".
            lua_getglobal(state, "tostring");
            lua_pushvalue(state, i);
            lua_call(state, 1, 1);
            text += (i > 1 ? " " : "") + std::string(lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        // Empties the stack so the next call reads only its own chunk's results from index 1.
        lua_settop(state, 0);
        return text;
    }

    // What the client's ship heard, "<count> <text>" per record.
    static std::vector<std::string> Received()
    {
        // If received is not a table, concat fails and the result is one "error: ..." line.
        std::istringstream lines(Evaluate("return table.concat(received, '\\n')"));
        std::vector<std::string> received;
        for (std::string line; std::getline(lines, line);) {
            received.push_back(line);
        }
        return received;
    }

    bool ClientIsInTheArena() const
    {
        // The client counts as arrived only when the arena is loaded and its local player is
        // synchronised.
        const Zorvex::QelPlayer* player = client->GetNetworkEngine()->GetLocalPlayer();
        return client->GetCurrentLevel() != nullptr && client->GetCurrentLevel()->GetName() == "arena" &&
               player != nullptr && player->IsSynchronised();
    }

    Core::SmartPointer<Zorvex::Game> client;
};

TEST_F(ScriptReplication, TheHostsShipFeedsTheClientsHookTickAfterTick)
{
    NetLayerTest::PeerProcess host(QUIVALA_SCRIPT_NET_PEER);
    ASSERT_TRUE(host.IsRunning());
    host.Send("host");
    const std::string hosted = host.Expect("host");
    // The host answers "hosted <port>"; rfind at 0 checks that prefix.
    ASSERT_EQ(hosted.rfind("hosted ", 0), 0u) << hosted;

    client = ScriptedShip::MakeGame();
    // An empty result means the chunk ran and returned nothing; the table must exist before any
    // record arrives.
    ASSERT_EQ(Evaluate("received = {}"), "");
    client->PushToScript(Lua::GetGlobalState());
    lua_setglobal(Lua::GetGlobalState(), "game");
    ASSERT_TRUE(client->NetworkStart("quivala"));
    Zorvex::Advertisement advertisement;
    // substr(7) skips "hosted ", so "hosted 40123" gives port 40123.
    advertisement.address = Network::Address("127.0.0.1", static_cast<std::uint16_t>(std::stoi(hosted.substr(7))));
    ASSERT_TRUE(client->JoinNetworkGame("guest", Zorvex::QelBroadcast(advertisement), ""));
    // The host's level name brings the client to the arena; its objects follow.
    ASSERT_TRUE(NetLayerTest::RunGameFramesUntil(*client.Get(), [this] { return ClientIsInTheArena(); }));
    // select('#') counts the returned values; "0" means the call on the client returned nothing,
    // while the host's call gives userdata.
    EXPECT_EQ(Evaluate("return select('#', game:GetCurrentLevel():GetLayer(0):AddNetworkGameObject('Ship'))"), "0")
        << "a client adds no network object";

    host.Send("add");
    EXPECT_EQ(host.Expect("copy"), "copy object");
    // Three records are enough for the order check below.
    ASSERT_TRUE(NetLayerTest::RunGameFramesUntil(*client.Get(), [] { return Received().size() >= 3; }));
    // The script sends 1, 2, 3 and so on, so counts must strictly increase from 0, for example "1
    // x", "2 x", "3 x".
    int previous = 0;
    for (const std::string& record : Received()) {
        std::istringstream words(record);
        int count = 0;
        std::string text;
        words >> count >> text;
        EXPECT_GT(count, previous) << record;
        EXPECT_EQ(text, "x") << record;
        previous = count;
    }
}

} // namespace
