// The bytes a layer puts on the wire in fixed exchanges, against transcripts kept in
// fixtures/: in HostWireBytes.txt two clients of plain sockets join a hosting layer,
// the host replicates two objects, sends text and data both ways, runs one network
// tick and removes an object; in ClientWireBytes.txt a joining layer sends a host of
// plain sockets its join request, text and data both ways, a group's creation and
// end, its level-ready message, a ping's answer and one tick's input states. Each
// line is one message, header included, in hex.
//
// What is not deterministic is normalised, and only that:
// - player and object ids come from process-wide counters: the counters are first
//   moved to a round number so that the ids are distinctive, and every id (and a
//   pair of owner id and object id) is written as its name in braces;
// - the ports of the sockets are the system's choice: an address (family, port and
//   IPv4 address, 8 bytes) is written as its owner's name in braces;
// - pings follow the clock (one per second while unanswered): only the first a
//   client receives is kept;
// - the cursor flag of a mouse state follows the display a game made by an earlier
//   test left behind: it is written as hidden, as a process without a window has it.
// When a transcript differs, the one made is written beside the test program
// (HostWireBytes.actual.txt, ClientWireBytes.actual.txt).

#include "tests/zorvex/network/NetLayerSupport.h"

#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using NetLayerTest::Append;
using NetLayerTest::Bytes;
using NetLayerTest::Int32s;
using Clock = std::chrono::steady_clock;

// Ids start past this multiple, far from the small numbers of types, lengths and counts.
constexpr std::int32_t kIdRound = 10000;

// A name for a pattern of bytes that the transcript shows instead of the bytes.
struct Token {
    Bytes pattern;
    std::string name;
};

// Lets the counters of player and object ids reach the next multiple of kIdRound.
void RoundTheIdCounters()
{
    for (std::int32_t id = 1; id % kIdRound != 0;) {
        const Core::SmartPointer<Zorvex::QelPlayer> player = QEL_NEW Zorvex::QelPlayer();
        player->AssignNewID();
        id = player->GetID();
    }
    for (std::int32_t id = 1; id % kIdRound != 0;) {
        id = Core::SmartPointer<Zorvex::NetObjectID>(QEL_NEW Zorvex::NetObjectID(0, true))->GetID();
    }
}

Bytes AddressBytes(const Network::Address& address)
{
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&address.GetSocketAddress());
    return Bytes(raw, raw + 8);
}

// The bytes in hex, each token's pattern replaced by its name (longest patterns first).
std::string Normalised(const Bytes& bytes, const std::vector<Token>& tokens)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto match = std::find_if(tokens.begin(), tokens.end(), [&](const Token& token) {
            const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
            return at + token.pattern.size() <= bytes.size() &&
                   std::equal(token.pattern.begin(), token.pattern.end(), from);
        });
        if (match != tokens.end()) {
            text += "{" + match->name + "}";
            at += match->pattern.size();
        } else {
            text += kDigits[bytes[at] >> 4];
            text += kDigits[bytes[at] & 15];
            ++at;
        }
    }
    return text;
}

std::int32_t TypeOf(const Bytes& message)
{
    std::int32_t type = -1;
    if (message.size() >= 4) {
        std::memcpy(&type, message.data(), 4);
    }
    return type;
}

bool Readable(int handle)
{
    pollfd entry{handle, POLLIN, 0};
    return poll(&entry, 1, 1) == 1;
}

// The next datagram of the socket, whole.
Bytes ReceiveDatagram(int handle)
{
    Bytes datagram(65536);
    const ssize_t count = recv(handle, datagram.data(), datagram.size(), 0);
    datagram.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return datagram;
}

// A client of plain sockets that keeps every message the host sends it, whole.
class RecordingClient {
public:
    explicit RecordingClient(std::string name) : name_(std::move(name)) {}
    ~RecordingClient()
    {
        if (datagram_ >= 0) {
            close(datagram_);
        }
    }
    RecordingClient(const RecordingClient&) = delete;
    RecordingClient& operator=(const RecordingClient&) = delete;

    // Connects, binds its datagram socket to the stream's address, sends the join
    // request and runs the host's frames until the answer came.
    bool Join(Zorvex::QelNet& host)
    {
        if (!stream_.Connect(host.GetHostAddress())) {
            return false;
        }
        datagram_ = socket(AF_INET, SOCK_DGRAM, 0);
        const Network::Address local = GetAddress();
        if (datagram_ < 0 || bind(datagram_, reinterpret_cast<const sockaddr*>(&local.GetSocketAddress()),
                                  sizeof(sockaddr_in)) != 0) {
            return false;
        }
        const Bytes request = Append(NetLayerTest::Text(""), NetLayerTest::PlayerRecord(0, 0, local, name_));
        return stream_.Write(NetworkTest::Frame(Zorvex::kJoinRequest, request)) &&
               ReadStreamUntil(Zorvex::kJoinAnswer, &host);
    }

    // Reads stream messages until one of the type came, running the host's frames
    // while waiting when a host is given.
    bool ReadStreamUntil(std::int32_t type, Zorvex::QelNet* host = nullptr)
    {
        const auto deadline = Clock::now() + NetworkTest::kDeadline;
        while (Clock::now() < deadline) {
            if (!Readable(stream_.GetHandle())) {
                if (host != nullptr) {
                    NetLayerTest::Frame(*host);
                }
                continue;
            }
            const Bytes message = NetLayerTest::ReadWholeMessage(stream_);
            if (message.empty()) {
                return false;
            }
            streamMessages_.push_back(message);
            if (TypeOf(message) == type) {
                return true;
            }
        }
        return false;
    }

    // Reads datagrams until one equal to the last one is read.
    bool ReadDatagramsUntil(const Bytes& last)
    {
        const auto deadline = Clock::now() + NetworkTest::kDeadline;
        while (Clock::now() < deadline) {
            if (!Readable(datagram_)) {
                continue;
            }
            const Bytes datagram = ReceiveDatagram(datagram_);
            const bool ping = TypeOf(datagram) == Zorvex::kPing;
            if (!ping || !pinged_) {
                datagrams_.push_back(datagram);
            }
            pinged_ = pinged_ || ping;
            if (datagram == last) {
                return true;
            }
        }
        return false;
    }

    void Transcribe(std::ostream& out, const std::vector<Token>& tokens) const
    {
        for (const Bytes& message : streamMessages_) {
            out << name_ << " stream " << Normalised(message, tokens) << '\n';
        }
        for (const Bytes& datagram : datagrams_) {
            out << name_ << " datagram " << Normalised(datagram, tokens) << '\n';
        }
    }

    Network::Address GetAddress() const { return stream_.GetLocalAddress(); }
    bool SendDatagram(const Bytes& bytes, const Network::Address& host) const
    {
        const auto* target = reinterpret_cast<const sockaddr*>(&host.GetSocketAddress());
        return sendto(datagram_, bytes.data(), bytes.size(), 0, target, sizeof(sockaddr_in)) ==
               static_cast<ssize_t>(bytes.size());
    }
    bool SendStream(const Bytes& bytes) { return stream_.Write(bytes); }

private:
    std::string name_;
    NetworkTest::RawStream stream_;
    int datagram_ = -1;
    bool pinged_ = false;
    std::vector<Bytes> streamMessages_;
    std::vector<Bytes> datagrams_;
};

// A host of plain sockets that keeps every message a joining layer sends it, whole,
// and speaks only as far as a join needs.
class RecordingHost : public NetLayerTest::RawHost {
public:
    // Answers the join (on a thread of its own while the joining layer waits).
    bool AnswerJoin()
    {
        const Bytes request = RawHost::AnswerJoin();
        if (request.empty()) {
            return false;
        }
        streamMessages_.push_back(request);
        return true;
    }

    // Reads the datagrams waiting; true once one of the type has come.
    bool ReadDatagramsFor(std::int32_t type)
    {
        for (Bytes datagram = TakeDatagram(); !datagram.empty(); datagram = TakeDatagram()) {
            datagrams_.push_back(datagram);
        }
        return std::any_of(datagrams_.begin(), datagrams_.end(),
                           [&](const Bytes& datagram) { return TypeOf(datagram) == type; });
    }

    // Reads stream messages until one equal to the last one is read.
    bool ReadStreamUntil(const Bytes& last)
    {
        const auto deadline = Clock::now() + NetworkTest::kDeadline;
        while (Clock::now() < deadline) {
            if (!Readable(GetStream().GetHandle())) {
                continue;
            }
            streamMessages_.push_back(NetLayerTest::ReadWholeMessage(GetStream()));
            if (streamMessages_.back() == last) {
                return true;
            }
        }
        return false;
    }

    // Reads datagrams until one equal to the last one is read.
    bool ReadDatagramsUntil(const Bytes& last)
    {
        const auto deadline = Clock::now() + NetworkTest::kDeadline;
        while (Clock::now() < deadline) {
            Bytes datagram = TakeDatagram();
            if (datagram.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            datagrams_.push_back(datagram);
            if (datagrams_.back() == last) {
                return true;
            }
        }
        return false;
    }

    // The cursor flag of the mouse states, as a process that never had a window has it.
    void HideCursorFlags()
    {
        constexpr std::size_t kFlag = 12 + offsetof(Input::MouseTransferBlock, cursorVisible);
        for (Bytes& datagram : datagrams_) {
            if (TypeOf(datagram) == Zorvex::kMouseState && datagram.size() > kFlag) {
                datagram[kFlag] = 0;
            }
        }
    }

    void Transcribe(std::ostream& out, const std::vector<Token>& tokens) const
    {
        for (const Bytes& message : streamMessages_) {
            out << "host stream " << Normalised(message, tokens) << '\n';
        }
        for (const Bytes& datagram : datagrams_) {
            out << "host datagram " << Normalised(datagram, tokens) << '\n';
        }
    }

private:
    std::vector<Bytes> streamMessages_;
    std::vector<Bytes> datagrams_;
};

// Compares the transcript with the fixture of the name, writing it beside the test
// program when it differs.
void ExpectFixture(const std::string& transcript, const std::string& name)
{
    std::ifstream fixture(QUIVALA_NETWORK_FIXTURES "/" + name + ".txt");
    std::stringstream text;
    text << fixture.rdbuf();
    EXPECT_EQ(transcript, text.str());
    if (transcript != text.str()) {
        std::ofstream(name + ".actual.txt") << transcript;
    }
}

class WireBytes : public NetLayerTest::LayerFixture {
protected:
    Core::SmartPointer<Zorvex::GameObject> MakeObject(const char* name, float x, float y)
    {
        Core::SmartPointer<Zorvex::GameObject> object = QEL_NEW Zorvex::GameObject();
        object->SetName(name);
        object->SetPosition(x, y);
        return object;
    }

    void AddIdToken(std::int32_t id, const std::string& name)
    {
        tokens.push_back({Int32s({id}), name});
        tokens.push_back({Int32s({-id}), "-" + name});
    }

    void AddObjectToken(const Zorvex::GameObject& object, const std::string& name)
    {
        const Zorvex::NetObjectID* id = object.GetNetObjectID();
        tokens.insert(tokens.begin(), Token{Int32s({id->GetOwnerID(), id->GetID()}), name});
    }

    std::vector<Token> tokens;
};

} // namespace

TEST_F(WireBytes, HostSendsTheSameBytesAsTheFixture)
{
    RoundTheIdCounters();
    ASSERT_TRUE(net.Initialize(true, &NetLayerTest::RecordMessage, "Room", "", 5, 3, 60, 3000, 0));
    ASSERT_TRUE(net.HostSession("host", 4, 3, 0.25f));
    RecordingClient ann("ann");
    RecordingClient bob("bob");
    ASSERT_TRUE(ann.Join(net));
    ASSERT_TRUE(bob.Join(net));
    Zorvex::QelPlayer* annPlayer = net.FindPlayerByName("ann");
    Zorvex::QelPlayer* bobPlayer = net.FindPlayerByName("bob");
    ASSERT_NE(annPlayer, nullptr);
    ASSERT_NE(bobPlayer, nullptr);

    // Ann's text to everybody, reliable and then unreliable, reaches bob through the host.
    const Bytes annText = Int32s({annPlayer->GetID(), 1});
    ASSERT_TRUE(ann.SendStream(NetworkTest::Frame(Zorvex::kText, Append(annText, NetLayerTest::Text("hello")))));
    ASSERT_TRUE(bob.ReadStreamUntil(Zorvex::kText, &net));
    ASSERT_TRUE(ann.SendDatagram(NetworkTest::Frame(Zorvex::kText, Append(annText, NetLayerTest::Text("psst"))),
                                 net.GetHostAddress()));
    const std::string relayed = "text " + std::to_string(annPlayer->GetID()) + ":ann psst";
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return NetLayerTest::CountMessages(relayed) == 1; }));

    const auto first = MakeObject("first", 1.5f, -2.0f);
    const auto second = MakeObject("second", 300.0f, 40.25f);
    ASSERT_TRUE(net.AddNetObject(first, 0, nullptr));
    ASSERT_TRUE(net.AddNetObject(second, 0, annPlayer));
    const char blob[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(net.SendTextMessage(true, "welcome", false));
    ASSERT_TRUE(net.SendTextMessage(false, "quick", false));
    ASSERT_TRUE(net.SendDataMessage(true, 42, sizeof(blob), blob, false));
    ASSERT_TRUE(net.SendDataMessageToPlayer(false, 43, sizeof(blob), blob, bobPlayer, false));
    first->SetPosition(2.5f, -1.0f);
    // Whatever the frames before it left in the accumulator, a frame this long ticks.
    net.Update(1.0f / 30.0f);
    ASSERT_TRUE(net.RemoveNetObject(second));
    // The last messages of each kind, by which the clients know they have read everything.
    ASSERT_TRUE(net.SendDataMessage(false, 99, 0, nullptr, false));

    const Bytes last = NetworkTest::Frame(
        Zorvex::kData, Int32s({net.GetLocalPlayer()->GetID(), Zorvex::QelGroup::kAllPlayersId, 99, 0}));
    for (RecordingClient* client : {&ann, &bob}) {
        EXPECT_TRUE(client->ReadStreamUntil(Zorvex::kObjectRemoved));
        EXPECT_TRUE(client->ReadDatagramsUntil(last));
    }

    AddObjectToken(*first.Get(), "first");
    AddObjectToken(*second.Get(), "second");
    tokens.push_back({AddressBytes(net.GetHostAddress()), "host address"});
    tokens.push_back({AddressBytes(ann.GetAddress()), "ann address"});
    tokens.push_back({AddressBytes(bob.GetAddress()), "bob address"});
    AddIdToken(net.GetLocalPlayer()->GetID(), "host");
    AddIdToken(annPlayer->GetID(), "ann");
    AddIdToken(bobPlayer->GetID(), "bob");
    std::ostringstream transcript;
    ann.Transcribe(transcript, tokens);
    bob.Transcribe(transcript, tokens);
    ExpectFixture(transcript.str(), "HostWireBytes");
}

TEST_F(WireBytes, ClientSendsTheSameBytesAsTheFixture)
{
    ASSERT_TRUE(net.Initialize(false, &NetLayerTest::RecordMessage, "", "", 5, 3, 60, 0, 0));
    RecordingHost host;
    std::thread answering([&] { EXPECT_TRUE(host.AnswerJoin()); });
    const bool joined = net.JoinSession("cli", host.GetAddress(), "pw");
    answering.join();
    ASSERT_TRUE(joined);
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return net.FindPlayerByName("host") != nullptr; }));
    Zorvex::QelPlayer* hostPlayer = net.FindPlayerByName("host");

    const char blob[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(net.SendTextMessage(true, "hello", false));
    ASSERT_TRUE(net.SendTextMessage(false, "psst", false));
    ASSERT_TRUE(net.SendDataMessage(true, 42, sizeof(blob), blob, false));
    ASSERT_TRUE(net.SendDataMessageToPlayer(false, 43, sizeof(blob), blob, hostPlayer, false));
    Core::SmartPointer<Zorvex::QelGroup> group = QEL_NEW Zorvex::QelGroup("team", nullptr);
    group->AddPlayer(hostPlayer);
    group->AddPlayer(net.GetLocalPlayer());
    ASSERT_TRUE(net.CreateGroup(group.Get()));
    ASSERT_TRUE(net.DestroyGroup(group.Get()));
    ASSERT_TRUE(net.SendLevelReady());
    ASSERT_TRUE(host.Ping());
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return host.ReadDatagramsFor(Zorvex::kPingAnswer); }));

    // One tick with a key held and the mouse: the input states go out once.
    const Core::SmartPointer<Input::Keyboard> keyboard = Input::CreateMainKeyboard();
    const Core::SmartPointer<Input::Mouse> mouse = Input::CreateMainMouse();
    Input::ButtonState held;
    held.Advance(true);
    keyboard->SetFrameEvents({Input::KEY_A}, {held});
    net.Update(1.0f / 30.0f);
    ASSERT_TRUE(net.SendDataMessage(true, 98, 0, nullptr, false));
    ASSERT_TRUE(net.SendDataMessage(false, 99, 0, nullptr, false));

    const std::int32_t clientId = RecordingHost::kClientId;
    const std::int32_t all = Zorvex::QelGroup::kAllPlayersId;
    EXPECT_TRUE(host.ReadStreamUntil(NetworkTest::Frame(Zorvex::kData, Int32s({clientId, all, 98, 0}))));
    EXPECT_TRUE(host.ReadDatagramsUntil(NetworkTest::Frame(Zorvex::kData, Int32s({clientId, all, 99, 0}))));

    tokens.push_back({AddressBytes(host.GetAddress()), "host address"});
    tokens.push_back({AddressBytes(net.GetLocalPlayer()->GetAddress()), "client address"});
    tokens.push_back({Int32s({group->GetID()}), "group"});
    AddIdToken(RecordingHost::kHostId, "host");
    AddIdToken(RecordingHost::kClientId, "client");
    std::ostringstream transcript;
    host.HideCursorFlags();
    host.Transcribe(transcript, tokens);
    ExpectFixture(transcript.str(), "ClientWireBytes");
}
