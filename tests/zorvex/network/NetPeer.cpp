// A peer of the network layer tests: one network layer in a process of its own
// (the layer is one per process), driven line by line through stdin and telling
// what it does and receives line by line on stdout. It runs frames of about 5 ms
// between commands. Only addresses in 127.0.0.0/8 are reachable.
#include "tests/zorvex/network/PeerLoop.h"
#include "zorvex/Zorvex_Network.h"

#include <sstream>
#include <string>

namespace {

using NetLayerTest::Say;

// Points at the one layer that main creates, so that the command handlers and OnMessage, which are
// plain functions, can reach it. It is set before ServeCommands runs any handler.
Zorvex::QelNet* layer = nullptr;

// Formats a player as "id:name", or as "none" when there is no player. For example, a player with
// id 3 named ann gives "3:ann". The session tests match the peer's lines against this form.
std::string PlayerText(const Zorvex::QelPlayer* player)
{
    return player != nullptr ? std::to_string(player->GetID()) + ":" + player->GetName().ToStd() : "none";
}

// Message callback given to Initialize. It turns each message into one stdout line that names its
// type and returns true for every type.
bool OnMessage(Zorvex::NetMessage* message)
{
    switch (message->GetType()) {
    case Zorvex::NetMessage::kJoinAnswer: {
        const auto* answer = static_cast<Zorvex::NetDataMessage*>(message);
        // The answer's data is read as a single int32. The refused-join test expects the line
        // "answer -2".
        Say("answer " + std::to_string(*static_cast<const std::int32_t*>(answer->GetData())));
        break;
    }
    case Zorvex::NetMessage::kPlayerAdded:
        Say("added " + PlayerText(static_cast<Zorvex::NetPlayerMessage*>(message)->GetPlayer()));
        break;
    case Zorvex::NetMessage::kPlayerRemoved:
        Say("removed " + PlayerText(static_cast<Zorvex::NetPlayerMessage*>(message)->GetPlayer()));
        break;
    case Zorvex::NetMessage::kText: {
        const auto* text = static_cast<Zorvex::NetTextMessage*>(message);
        Say("text " + PlayerText(text->GetSender()) + " " + text->GetText().ToStd());
        break;
    }
    case Zorvex::NetMessage::kData: {
        const auto* data = static_cast<Zorvex::NetDataMessage*>(message);
        Say("data " + PlayerText(data->GetSender()) + " " + std::to_string(data->GetDataType()) + " " +
            std::to_string(data->GetDataSize()) + (data->GetData() == nullptr ? " null" : " bytes"));
        break;
    }
    case Zorvex::NetMessage::kSessionLost:
        Say("lost");
        break;
    default:
        // Any other type is printed by its number, so no message goes unreported.
        Say("message " + std::to_string(message->GetType()));
        break;
    }
    return true;
}

// Takes the rest of the line after the words already read and drops its first character, the
// separating space. For example, " hello all" gives "hello all". An empty rest stays empty, and
// only one leading space is dropped.
std::string Rest(std::istringstream& words)
{
    std::string rest;
    std::getline(words, rest);
    return rest.empty() ? rest : rest.substr(1);
}

// A command word can't be empty, so "-" stands for no password, as in "join 1 ann -".
std::string PasswordOf(const std::string& word)
{
    return word == "-" ? std::string() : word;
}

// On success it prints the local player's id, which the tests take as this player's id in
// "id:name" lines. A failure prints one fixed line.
void Join(const Network::Address& address, const std::string& player, const std::string& password)
{
    if (layer->JoinSession(player.c_str(), address, PasswordOf(password).c_str())) {
        Say("joined " + std::to_string(layer->GetLocalPlayer()->GetID()));
    } else {
        Say("join failed");
    }
}

// Prints the count first, then one line per entry: host name, port, players, maximum and network
// id. The session test waits for "session Room <port> 1 4 quivala".
void ListSessions(std::istringstream&)
{
    const auto& sessions = layer->GetSessionList();
    Say("sessions " + std::to_string(sessions.size()));
    for (const Zorvex::QelBroadcast& entry : sessions) {
        Say("session " + entry.GetHostName().ToStd() + " " + std::to_string(entry.GetSessionAddress().GetPort()) +
            " " + std::to_string(entry.GetPlayersNumber()) + " " + std::to_string(entry.GetMaxPlayers()) + " " +
            entry.GetNetworkID().ToStd());
    }
}

// Lists every player on one line, in the order GetSessionPlayers gives them. The tests expect the
// host first, then the joiners by id.
void ListPlayers(std::istringstream&)
{
    std::string line = "players";
    for (const Zorvex::QelPlayer* player : layer->GetSessionPlayers()) {
        line += " " + PlayerText(player);
    }
    Say(line);
}

void StartClient(std::istringstream&)
{
    const bool started = layer->Initialize(false, &OnMessage, "", "", 5, 3, 60, 3000, 0);
    // The listed sessions in the tests end with this network id, "quivala".
    layer->SetNetworkID("quivala");
    Say(started ? "client ok" : "client failed");
}

void Host(std::istringstream& words)
{
    std::string name, password, player;
    std::int32_t maxPlayers = 0;
    // The words are read with >>, so a name, password or player can't hold spaces. A missing
    // maxPlayers stays 0.
    words >> name >> password >> player >> maxPlayers;
    layer->SetNetworkID("quivala");
    // HostSession runs only if Initialize succeeded, because of the &&. The reply carries the
    // host's port, which other peers join by.
    const bool hosted =
        layer->Initialize(true, &OnMessage, name.c_str(), PasswordOf(password).c_str(), 5, 3, 60, 3000, 0) &&
        layer->HostSession(player.c_str(), maxPlayers, 3, 0.25f);
    Say(hosted ? "hosted " + std::to_string(layer->GetHostAddress().GetPort()) : "host failed");
}

void JoinPort(std::istringstream& words)
{
    // Read as uint16_t. The tests pass port 1 as an address that never answers.
    std::uint16_t port = 0;
    std::string player, password;
    words >> port >> player >> password;
    Join(Network::Address("127.0.0.1", port), player, password);
}

void JoinListed(std::istringstream& words)
{
    std::string player, password;
    words >> player >> password;
    // With no listed session it prints the same line as a failed join, without calling
    // JoinSession. Otherwise it joins the first entry.
    if (layer->GetSessionList().empty()) {
        Say("join failed");
    } else {
        Join(layer->GetSessionList().front().GetSessionAddress(), player, password);
    }
}

void SendText(std::istringstream& words)
{
    // The rest of the line is sent whole, so the text keeps its inner spaces.
    Say(layer->SendTextMessage(true, Rest(words).c_str(), false) ? "sent" : "send failed");
}

void SendTextTo(std::istringstream& words)
{
    std::int32_t id = 0;
    words >> id;
    // The player id is read first, and the remainder of the line is the text.
    Say(layer->SendTextMessageToPlayer(true, Rest(words).c_str(), layer->QueryPlayer(id), false) ? "sent"
                                                                                                 : "send failed");
}

void SendData(std::istringstream& words)
{
    std::int32_t type = 0, size = 0;
    words >> type >> size;
    // Builds a buffer of size bytes, each 'd'. A size of 0 sends a null pointer rather than an
    // empty buffer.
    std::string bytes(static_cast<std::size_t>(size), 'd');
    Say(layer->SendDataMessage(true, type, size, size > 0 ? bytes.data() : nullptr, false) ? "sent" : "send failed");
}

} // namespace

int main()
{
    NetLayerTest::PeerProgram program;
    Zorvex::QelNet net;
    layer = &net;
    // Maps a command's first word to its handler.
    const NetLayerTest::Commands commands = {
        {"client", StartClient},   {"host", Host},          {"join", JoinPort},
        {"joinlisted", JoinListed}, {"sessions", ListSessions}, {"players", ListPlayers},
        {"text", SendText},         {"textto", SendTextTo},   {"data", SendData},
    };
    // Each frame reads player input first, then updates the layer by dt. Shutdown runs only after
    // ServeCommands returns.
    program.ServeCommands(commands, [&net](float dt) {
        net.UpdatePlayerInput();
        net.Update(dt);
    });
    net.Shutdown();
    return 0;
}
