#include "tests/support/RendererFixture.h"
#include "tests/zorvex/TestLevels.h"
#include "tests/zorvex/network/NetLayerSupport.h"

#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_NetPayload.h"
#include "zorvex/Zorvex_NetworkFile.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

using NetLayerTest::Append;
using NetLayerTest::Bytes;
using NetLayerTest::Int32s;
using NetworkTest::Frame;

constexpr std::int32_t kHostId = NetLayerTest::RawHost::kHostId;
constexpr std::int32_t kObjectId = 77;

// Levels "first" and "second" of one layer each, holding the base object that
// copies are made from, registered under "Template" while connected.
Zorvex::Level* MakeLevel(std::int32_t)
{
    auto* level = QEL_NEW Zorvex::Level();
    auto* layer = QEL_NEW Zorvex::Layer(0.0f);
    level->AddLayer(layer);
    auto* base = QEL_NEW Zorvex::GameObject();
    base->SetName("template");
    layer->AddGameObject(base);
    Zorvex::GetGameNetworkEngine()->AddBaseNetObject(base, "Template");
    return level;
}

class ClientGame : public Zorvex::Game {
public:
    ClientGame()
        : Zorvex::Game(QEL_NEW ZorvexTests::BuilderLevelFactory({"first", "second"}, MakeLevel),
                       Engine::ApplicationSettings(800, 600), 0)
    {
    }
};

// The host's object as its records carry it.
Core::SmartPointer<Zorvex::GameObject> HostObject(float x, float y)
{
    Core::SmartPointer<Zorvex::GameObject> object = QEL_NEW Zorvex::GameObject();
    object->SetName("copy");
    object->SetNetObjectID(QEL_NEW Zorvex::NetObjectID(kHostId, kObjectId));
    object->SetPosition(x, y);
    return object;
}

Bytes FileBytes(const Zorvex::NetworkFile& file)
{
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// A full object list of one entry: layer 0, "Template", the creation record.
Bytes FullList()
{
    Zorvex::NetworkFile file;
    file << std::int32_t{1} << std::int32_t{0};
    file.WriteString("Template");
    HostObject(10.0f, 20.0f)->NetworkSave(file);
    return FileBytes(file);
}

Bytes State(float x, float y)
{
    Zorvex::NetworkFile file;
    file << std::int32_t{1} << kHostId << kObjectId;
    HostObject(x, y)->NetworkSyncSend(file);
    return FileBytes(file);
}

// The raw host, read while the client game runs its frames.
class ReplicationHost : public NetLayerTest::RawHost {
public:
    bool Send(std::int32_t type, const Bytes& payload) { return SendStream(Frame(type, payload)); }

    // The next message's type, running the game's frames while waiting.
    std::int32_t NextType(Zorvex::Game& game)
    {
        const auto deadline = std::chrono::steady_clock::now() + NetworkTest::kDeadline;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry{GetStream().GetHandle(), POLLIN, 0};
            if (poll(&entry, 1, 0) == 1) {
                const Bytes message = NetLayerTest::ReadWholeMessage(GetStream());
                std::int32_t type = -1;
                std::memcpy(&type, message.data(), std::min<std::size_t>(message.size(), 4));
                return type;
            }
            game.UpdateFrame(1.0f / 60.0f);
        }
        return -1;
    }

    // How many messages of the counted type come before the first of the end type;
    // -1 when that one does not come.
    std::int32_t CountBefore(std::int32_t counted, std::int32_t end, Zorvex::Game& game)
    {
        std::int32_t count = 0;
        for (std::int32_t type = NextType(game); type != end; type = NextType(game)) {
            if (type == -1) {
                return -1;
            }
            count += type == counted ? 1 : 0;
        }
        return count;
    }
};

// A client game on its level "first", joined to the raw host as "ann".
class GameReplication : public NetLayerTest::LayerFixture {
protected:
    void SetUp() override
    {
        NetLayerTest::LayerFixture::SetUp();
        if (!TestSupport::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        game = QEL_NEW ClientGame();
        // The first frame makes level "first".
        game->Update();
        ASSERT_TRUE(game->NetworkStart("quivala"));
        std::thread answering([this] { EXPECT_FALSE(host.AnswerJoin().empty()); });
        Zorvex::Advertisement advertisement;
        advertisement.address = host.GetAddress();
        const bool joined = game->JoinNetworkGame("ann", Zorvex::QelBroadcast(advertisement), "");
        answering.join();
        ASSERT_TRUE(joined);
    }

    void TearDown() override
    {
        if (game) {
            game->NetworkShutdown();
        }
        game = nullptr;
        NetLayerTest::LayerFixture::TearDown();
    }

    Core::SmartPointer<ClientGame> game;
    ReplicationHost host;
};

TEST_F(GameReplication, ClientFollowsTheHostsLevelAndItsObjects)
{
    Zorvex::QelNet& network = *game->GetNetworkEngine();

    // The host names another level: the client switches and reports ready.
    ASSERT_TRUE(host.Send(Zorvex::kLevelName, NetLayerTest::Text("second")));
    std::int32_t type = host.NextType(*game);
    while (type == Zorvex::kPingAnswer || type == Zorvex::kMouseState) {
        type = host.NextType(*game);
    }
    ASSERT_EQ(type, Zorvex::kLevelReady);
    ASSERT_NE(game->GetCurrentLevel(), nullptr);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), "second");
    EXPECT_FALSE(network.GetLocalPlayer()->IsSynchronised());

    // A state for an object the client does not hold yet is dropped; the full list
    // makes the copy and the client synchronised.
    ASSERT_TRUE(host.Send(Zorvex::kObjectState, State(1.0f, 2.0f)));
    ASSERT_TRUE(host.Send(Zorvex::kFullObjectList, FullList()));
    ASSERT_TRUE(NetLayerTest::PumpUntil(network, [&] { return network.FindNetObject(kHostId, kObjectId) != nullptr; }));
    EXPECT_TRUE(network.GetLocalPlayer()->IsSynchronised());
    Zorvex::GameObject* copy = network.FindNetObject(kHostId, kObjectId);
    EXPECT_EQ(copy->GetNetworkName(), "Template");
    EXPECT_EQ(copy->GetPosition().x, 10.0f);

    ASSERT_TRUE(host.Send(Zorvex::kObjectState, State(50.0f, 60.0f)));
    ASSERT_TRUE(NetLayerTest::PumpUntil(network, [&] { return copy->GetNetworkTargetPosition().x == 50.0f; }));
    EXPECT_EQ(copy->GetNetworkTargetPosition().y, 60.0f);

    ASSERT_TRUE(host.Send(Zorvex::kObjectRemoved, Int32s({kHostId, kObjectId})));
    ASSERT_TRUE(NetLayerTest::PumpUntil(network, [&] { return network.FindNetObject(kHostId, kObjectId) == nullptr; }));
}

// One level-ready per switch, so the host sends one full list per switch (a second
// list would make every replicated object again on the client). The client's
// text, sent after the switch on the same stream, marks where its messages of the
// switch end.
TEST_F(GameReplication, EachLevelSwitchSendsOneLevelReady)
{
    for (const char* level : {"second", "first"}) {
        ASSERT_TRUE(host.Send(Zorvex::kLevelName, NetLayerTest::Text(level)));
        ASSERT_TRUE(NetLayerTest::RunGameFramesUntil(*game, [&] {
            return game->GetCurrentLevel() != nullptr && game->GetCurrentLevel()->GetName() == level;
        }));
        ASSERT_TRUE(game->GetNetworkEngine()->SendTextMessage(true, "switched", false));
        EXPECT_EQ(host.CountBefore(Zorvex::kLevelReady, Zorvex::kText, *game), 1) << level;
    }
}

} // namespace
