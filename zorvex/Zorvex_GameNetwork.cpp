// The game's session interface over its network layer, and the callback that
// turns the layer's messages into the game's network hooks.
#include "zorvex/Zorvex_Game.h"

#include <algorithm>

namespace Zorvex {

namespace {

// The game's network settings: event pump budget and idle limit (ms), network
// ticks per second, advertisement port, game port (0: chosen by the system),
// advertisement to the local subnet every 0.25 s.
constexpr std::int32_t kEventTimeBudget = 5;
constexpr std::int32_t kEventIdleLimit = 3;
constexpr std::int32_t kTicksPerSecond = 60;
constexpr std::uint16_t kBroadcastPort = 3000;
constexpr std::uint16_t kGamePort = 0;
constexpr std::int32_t kBroadcastMode = 1;
constexpr float kBroadcastInterval = 0.25f;

} // namespace

bool Game::NetworkStart(const Core::String& gameIdentifier)
{
    networkEngine_->Shutdown();
    if (!networkEngine_->Initialize(false, &Game::OnNetworkMessage, "", "", kEventTimeBudget, kEventIdleLimit,
                                    kTicksPerSecond, kBroadcastPort, kGamePort)) {
        return false;
    }
    networkEngine_->SetNetworkID(gameIdentifier);
    return true;
}

bool Game::HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                           const Core::String& password, std::int32_t maxPlayers)
{
    if (!networkEngine_->Shutdown() ||
        !networkEngine_->Initialize(true, &Game::OnNetworkMessage, sessionName, password, kEventTimeBudget,
                                    kEventIdleLimit, kTicksPerSecond, kBroadcastPort, kGamePort)) {
        return false;
    }
    return networkEngine_->HostSession(playerName, maxPlayers, kBroadcastMode, kBroadcastInterval);
}

bool Game::JoinNetworkGame(const Core::String& playerName, const QelBroadcast& session, const Core::String& password)
{
    return networkEngine_->JoinSession(playerName, session.GetSessionAddress(), password);
}

bool Game::NetworkShutdown()
{
    return networkEngine_->Shutdown();
}

bool Game::OnNetworkMessage(NetMessage* message)
{
    Game* game = GetGame();
    if (game == nullptr || message == nullptr) {
        return false;
    }
    auto player = [message] { return static_cast<NetPlayerMessage*>(message)->GetPlayer(); };
    switch (message->GetType()) {
    case NetMessage::kSessionHosted:
        game->OnSessionHosted();
        break;
    case NetMessage::kSessionJoined:
        game->OnSessionJoined();
        break;
    case NetMessage::kJoinRequest:
        return game->OnPlayerJoinRequest(player());
    case NetMessage::kJoinAnswer: {
        // Refusals are negative; any other answer accepts, and the game hears 0.
        const auto* answer = static_cast<const std::int32_t*>(static_cast<NetDataMessage*>(message)->GetData());
        game->OnJoinAnswer(answer != nullptr ? std::min(*answer, 0) : 0);
        break;
    }
    case NetMessage::kPlayerAdded:
        game->OnPlayerAdded(player());
        break;
    case NetMessage::kPlayerRemoved:
        game->OnPlayerRemoved(player());
        break;
    case NetMessage::kText: {
        const auto* text = static_cast<NetTextMessage*>(message);
        game->OnTextMessage(text->GetSender(), text->GetText());
        break;
    }
    case NetMessage::kData: {
        const auto* data = static_cast<NetDataMessage*>(message);
        game->OnDataMessage(data->GetSender(), data->GetDataType(), data->GetDataSize(), data->GetData());
        break;
    }
    case NetMessage::kSessionLost:
        game->OnNetworkSessionLost();
        break;
    default:
        break;
    }
    return true;
}

// A client drops its copies, tells the game, then looks for sessions again.
void Game::OnNetworkSessionLost()
{
    const bool client = !networkEngine_->IsHost();
    if (client) {
        networkEngine_->RemoveAllNetObjects();
    }
    OnSessionLost();
    if (client) {
        networkEngine_->SearchSessions();
    }
}

} // namespace Zorvex
