/*
 * Checks the network hooks of Game through a RecordingGame that appends a short line to heard for
 * each hook call. The fixture builds the game after the layer fixture's setup and shuts its
 * network down before the layer fixture's teardown. The tests cover three things: hosting only
 * after NetworkStart, messages passed to Game::OnNetworkMessage reaching the hooks, and the
 * session list showing only sessions whose network id matches the game's.
 */
#include "tests/support/RendererFixture.h"
#include "tests/zorvex/GameFixture.h"
#include "tests/zorvex/network/NetLayerSupport.h"

#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <gtest/gtest.h>

namespace {

// A game that writes down what its network hooks hear.
class RecordingGame : public Zorvex::Game {
public:
    RecordingGame()
        : Zorvex::Game(QEL_NEW ZorvexTests::TestLevelFactory(2), Engine::ApplicationSettings(800, 600), 0)
    {
    }

    void OnJoinAnswer(std::int32_t code) override { heard.push_back("answer " + std::to_string(code)); }
    void OnSessionHosted() override { heard.push_back("hosted"); }
    void OnSessionLost() override { heard.push_back("lost"); }
    void OnTextMessage(Zorvex::QelPlayer*, const Core::String& text) override
    {
        heard.push_back("text " + text.ToStd());
    }
    // Join requests are refused only for a player named "refused"; MessagesReachTheHooks expects
    // OnNetworkMessage to return false for such a request.
    bool OnPlayerJoinRequest(Zorvex::QelPlayer* player) override { return player->GetName() != "refused"; }

    std::vector<std::string> heard;
};

class GameNetwork : public NetLayerTest::LayerFixture {
protected:
    void SetUp() override
    {
        NetLayerTest::LayerFixture::SetUp();
        // Game construction needs a window, so without a display the test is skipped before any
        // game exists.
        if (!TestSupport::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        game = QEL_NEW RecordingGame();
    }
    void TearDown() override
    {
        // The network is shut down while the game is still held, before the pointer is dropped and
        // the layer fixture tears down.
        if (game) {
            game->NetworkShutdown();
        }
        game = nullptr;
        NetLayerTest::LayerFixture::TearDown();
    }

    Core::SmartPointer<RecordingGame> game;
};

TEST_F(GameNetwork, HostingNeedsNetworkStartFirst)
{
    // Hosting before NetworkStart fails without initialising the engine or calling any hook.
    EXPECT_FALSE(game->HostNetworkGame("Room", "host", "", 4));
    EXPECT_FALSE(game->GetNetworkEngine()->IsInitialized());
    EXPECT_TRUE(game->heard.empty());

    ASSERT_TRUE(game->NetworkStart("quivala"));
    ASSERT_TRUE(game->HostNetworkGame("Room", "host", "", 4));
    EXPECT_TRUE(game->IsServer());
    EXPECT_TRUE(game->IsNetworkGame());
    EXPECT_EQ(game->heard, (std::vector<std::string>{"hosted"}));
    EXPECT_EQ(game->GetNetworkEngine()->GetNetworkID(), "quivala");
}

TEST_F(GameNetwork, MessagesReachTheHooks)
{
    const std::int32_t codes[] = {7, -2};
    // The game is expected to hear code 7 as "answer 0", while -2 passes through unchanged.
    for (std::int32_t code : codes) {
        Core::SmartPointer<Zorvex::NetMessage> answer =
            QEL_NEW Zorvex::NetDataMessage(Zorvex::NetMessage::kJoinAnswer, 0, 0, &code, nullptr);
        // The message goes through the qualified Game::OnNetworkMessage with no game object given,
        // yet it reaches the game made in SetUp.
        EXPECT_TRUE(Zorvex::Game::OnNetworkMessage(answer.Get()));
    }
    EXPECT_EQ(game->heard, (std::vector<std::string>{"answer 0", "answer -2"}));

    Core::SmartPointer<Zorvex::QelPlayer> refused = QEL_NEW Zorvex::QelPlayer("refused", false, false, {});
    Core::SmartPointer<Zorvex::NetMessage> request =
        QEL_NEW Zorvex::NetPlayerMessage(Zorvex::NetMessage::kJoinRequest, refused.Get());
    EXPECT_FALSE(Zorvex::Game::OnNetworkMessage(request.Get()));
    Core::SmartPointer<Zorvex::NetMessage> text = QEL_NEW Zorvex::NetTextMessage("hi", refused.Get());
    EXPECT_TRUE(Zorvex::Game::OnNetworkMessage(text.Get()));
    EXPECT_EQ(game->heard.back(), "text hi");
}

TEST_F(GameNetwork, OnlySessionsOfTheGamesIdentifierAreListed)
{
    ASSERT_TRUE(game->NetworkStart("quivala"));
    Zorvex::QelNet& network = *game->GetNetworkEngine();
    Zorvex::Advertisement ours;
    ours.address = Network::Address("127.0.0.1", 4000);
    ours.networkId = "quivala";
    Zorvex::Advertisement other = ours;
    other.address = Network::Address("127.0.0.1", 4001);
    other.networkId = "another game";
    network.AddDiscoveredSession(Zorvex::QelBroadcast(ours));
    network.AddDiscoveredSession(Zorvex::QelBroadcast(other));
    // Discovered sessions appear in the game's list only after a frame has run.
    game->UpdateFrame(1.0f / 60.0f);
    ASSERT_EQ(game->GetOnlineSessionsCount(), 1);
    Zorvex::QelBroadcast listed;
    ASSERT_TRUE(game->GetOnlineSession(0, listed));
    EXPECT_EQ(listed.GetSessionAddress().GetPort(), 4000);
    Zorvex::QelBroadcast untouched(other);
    // Indices past the end and below zero both return false and leave the output broadcast as it
    // was.
    EXPECT_FALSE(game->GetOnlineSession(1, untouched));
    EXPECT_FALSE(game->GetOnlineSession(-1, untouched));
    EXPECT_EQ(untouched.GetNetworkID(), "another game");
}

} // namespace
