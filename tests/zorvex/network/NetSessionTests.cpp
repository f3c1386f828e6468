/*
 * Tests a layer hosting in this process against clients that are raw sockets, which speak the
 * frame format byte by byte, or peer processes driven by NetPeer's text commands. The Host helper
 * starts the session, and JoinRaw admits a raw client and waits until the host knows its id.
 * Frames are built with NetworkTest::Frame from int32 fields and text. The host's messages are
 * recorded as lines and counted with CountMessages, so checks compare those lines and what the
 * clients read. The tests cover the order in which join refusals are judged, replicated input and
 * pings, malformed or forged frames, private texts, leaving, whole sessions between processes, and
 * group limits.
 */
#include "tests/zorvex/network/NetLayerSupport.h"

#include "input/Input_KeyCodes.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using NetLayerTest::Append;
using NetLayerTest::Bytes;
using NetLayerTest::Int32s;
using NetLayerTest::RawClient;
using NetLayerTest::Text;
using NetworkTest::Frame;

// A host layer in this process; clients are plain sockets or peer processes.
class NetSession : public NetLayerTest::LayerFixture {
protected:
    void Host(const char* password, std::int32_t maxPlayers)
    {
        // The network id is set before Initialize. The peers' listed session line expects
        // "quivala", and an empty password means none.
        net.SetNetworkID("quivala");
        ASSERT_TRUE(net.Initialize(true, &NetLayerTest::RecordMessage, "Room", password, 5, 3, 60, 3000, 0));
        ASSERT_TRUE(net.HostSession("host", maxPlayers, 3, 0.25f));
    }

    // A raw client joined under the name; its player records read.
    std::unique_ptr<RawClient> JoinRaw(const std::string& name)
    {
        // Connects, joins with no password, then pumps the host until QueryPlayer finds the new
        // id. The EXPECTs let the client be returned even when a step failed.
        auto client = std::make_unique<RawClient>(net);
        EXPECT_TRUE(client->Connect(net.GetHostAddress()));
        EXPECT_GT(client->Join(name, ""), 0) << name;
        EXPECT_TRUE(NetLayerTest::PumpUntil(net, [&] { return net.QueryPlayer(client->GetID()) != nullptr; }));
        return client;
    }

    Bytes TextFrom(const RawClient& client, const std::string& text, std::int32_t recipient = 1)
    {
        // The payload is the sender id, the recipient and the text. Recipient 1 is the all-players
        // group. A negative player id sends privately, so bob with id 3 is addressed as -3.
        return Frame(Zorvex::kText, Append(Int32s({client.GetID(), recipient}), Text(text)));
    }

    std::string TextLine(const RawClient& client, const std::string& name, const std::string& text)
    {
        // Matches the host's recorded form "text id:name text", which is also how NetPeer prints a
        // text.
        return "text " + std::to_string(client.GetID()) + ":" + name + " " + text;
    }

    // Texts of type 10 that reach the client: waits for the first (a short while
    // when none is expected), then for copies.
    // A group made by the client, as its layer sends it.
    static Bytes GroupFrame(const RawClient& client, std::int32_t id, const std::string& name,
                            const std::vector<std::int32_t>& members)
    {
        // Fills a group payload with the client as creator, serializes it with PayloadWriter, and
        // frames it as a group creation.
        Zorvex::GroupPayload group;
        group.creator = client.GetID();
        group.groupId = id;
        group.name = name;
        group.members = members;
        std::vector<std::uint8_t> buffer;
        Zorvex::PayloadWriter writer(buffer);
        group.Write(writer);
        return Frame(Zorvex::kGroupCreated, buffer);
    }

    // The groups the player owns among the ids.
    std::int32_t GroupsOwnedBy(Zorvex::QelPlayer* player, std::int32_t firstId, std::int32_t lastId)
    {
        // Counts the ids from firstId to lastId, both included, under which QueryGroup finds a
        // group owned by the player. For example, 200 to 299 covers 100 ids.
        std::int32_t owned = 0;
        for (std::int32_t id = firstId; id <= lastId; ++id) {
            const Zorvex::QelGroup* group = net.QueryGroup(id, player);
            owned += group != nullptr && group->GetOwner() == player ? 1 : 0;
        }
        return owned;
    }

    std::int32_t TextsArriving(RawClient& client, const std::string& text, bool expected = true)
    {
        // Messages the client had not read yet may come first: until the text came,
        // the wait ends only at the deadline, however many others arrive meanwhile.
        using Clock = std::chrono::steady_clock;
        // Uses the full test deadline when a text is expected, but only 200 ms when none is, so
        // negative checks stay short.
        const auto deadline = Clock::now() + (expected ? NetworkTest::kDeadline : std::chrono::milliseconds(200));
        std::int32_t count = 0;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Before the first match, a read may wait the time left, clamped at zero once the
            // deadline has passed. After a match, each read waits only 20 ms, just long enough to
            // count copies.
            const auto [type, payload] = client.ReadMessage(
                count > 0 ? std::chrono::milliseconds(20) : std::max(left, std::chrono::milliseconds(0)));
            // A negative type means nothing arrived in the wait, and this ends the count.
            if (type < 0) {
                return count;
            }
            // A text payload starts with two int32 ids. The text is read from byte 8 up to its
            // first zero byte, so payloads of 8 bytes or fewer never match.
            count += type == Zorvex::kText && payload.size() > 8 &&
                             std::string(reinterpret_cast<const char*>(payload.data()) + 8) == text
                         ? 1
                         : 0;
        }
    }

};

TEST_F(NetSession, JoinRequestsAreJudgedFullPasswordNameGameInThatOrder)
{
    // Maximum 3 players, counting the host.
    Host("pw", 3);
    RawClient ann(net);
    ASSERT_TRUE(ann.Connect(net.GetHostAddress()));
    const std::int32_t annId = ann.Join("ann", "pw");
    ASSERT_GT(annId, 0);
    // The joiner gets every member's record, the host's first, and never its own.
    bool found = false;
    const Bytes hostRecord = ann.ReadUntil(Zorvex::kPlayerRecord, found);
    ASSERT_TRUE(found);
    Zorvex::QelPlayer read;
    // The record read back names the host and marks it as host.
    ASSERT_TRUE(read.ReadRecord(hostRecord.data(), static_cast<std::uint32_t>(hostRecord.size())));
    EXPECT_EQ(read.GetName(), "host");
    EXPECT_TRUE(read.IsHost());
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return net.GetSessionPlayersNumber() == 2; }));
    // Its address is its connection's, whatever its record claimed.
    EXPECT_EQ(net.QueryPlayer(annId)->GetAddress(), ann.GetAddress());

    struct Attempt {
        const char* name;
        const char* password;
        bool gameAccepts;
        std::int32_t answer;
    };
    // Each row fails on a different check. A taken name with the right password gives kNameInUse,
    // and "PW" against "pw" gives kWrongPassword, so case matters. A game refusal comes only when
    // name and password pass.
    const Attempt attempts[] = {
        {"ann", "pw", true, Zorvex::kNameInUse},
        {"bob", "PW", true, Zorvex::kWrongPassword},
        {"bob", "pw", false, Zorvex::kRefusedByGame},
    };
    for (const Attempt& attempt : attempts) {
        NetLayerTest::SetAcceptJoins(attempt.gameAccepts);
        RawClient joiner(net);
        ASSERT_TRUE(joiner.Connect(net.GetHostAddress()));
        EXPECT_EQ(joiner.Join(attempt.name, attempt.password), attempt.answer) << attempt.name;
    }
    // Turned back on so that dan's join is accepted.
    NetLayerTest::SetAcceptJoins(true);
    RawClient dan(net);
    ASSERT_TRUE(dan.Connect(net.GetHostAddress()));
    // Host, ann and dan now fill the 3 places, so eve's wrong password is never reached.
    EXPECT_GT(dan.Join("dan", "pw"), annId);
    // Full: refused before the password is looked at.
    RawClient eve(net);
    ASSERT_TRUE(eve.Connect(net.GetHostAddress()));
    EXPECT_EQ(eve.Join("eve", "wrong"), Zorvex::kSessionFull);

    // The first joiner hears of the second once.
    const Bytes danRecord = ann.ReadUntil(Zorvex::kPlayerRecord, found);
    ASSERT_TRUE(found);
    ASSERT_TRUE(read.ReadRecord(danRecord.data(), static_cast<std::uint32_t>(danRecord.size())));
    EXPECT_EQ(read.GetName(), "dan");
    // A second read of 200 ms finds no further record: ann was told of dan once.
    EXPECT_EQ(ann.ReadUntil(Zorvex::kPlayerRecord, found, std::chrono::milliseconds(200)).size(), 0u);
    EXPECT_FALSE(found);
    EXPECT_EQ(NetLayerTest::CountMessages("request 0:bob"), 0u);
}

TEST_F(NetSession, ClientInputAndPingAnswersReachItsPlayerOnTheHost)
{
    Host("", 4);
    auto client = JoinRaw("ann");
    Zorvex::QelPlayer* player = net.QueryPlayer(client->GetID());
    // A joined raw client's player has a mouse on the host.
    ASSERT_NE(player->GetMouse(), nullptr);

    Input::MouseTransferBlock mouse;
    mouse.x = 120;
    mouse.y = 45;
    Bytes block(sizeof(mouse));
    std::memcpy(block.data(), &mouse, sizeof(mouse));
    // The mouse block's bytes follow the client's id in a datagram.
    ASSERT_TRUE(client->SendDatagram(Frame(Zorvex::kMouseState, Append(Int32s({client->GetID()}), block))));
    EXPECT_TRUE(NetLayerTest::PumpUntil(net, [&] { return player->GetMouse()->GetPositionX() == 120; }));
    EXPECT_EQ(player->GetMouse()->GetPositionY(), 45);

    Input::KeyTransferRecord key;
    key.state.pressed = 1;
    key.virtualKey = Input::GetVirtualKey(Input::KEY_A);
    Bytes record(sizeof(key));
    std::memcpy(record.data(), &key, sizeof(key));
    ASSERT_TRUE(client->SendDatagram(Frame(Zorvex::kKeyboardState, Append(Int32s({client->GetID()}), record))));
    Input::Keyboard* keyboard = player->GetKeyboard();
    bool seen = false;
    // The press is latched in seen because a frame clears replicated keys, so it may be gone by a
    // later check.
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] {
        seen = seen || keyboard->IsPressed(Input::KEY_A);
        return seen;
    }));
    // The next frame clears a replicated keyboard.
    NetLayerTest::Frame(net);
    EXPECT_FALSE(keyboard->IsPressed(Input::KEY_A));

    // Pings answered 30 ms late read about 30 ms.
    for (int answered = 0; answered < 3; ++answered) {
        auto [type, payload] = client->ReadDatagram();
        // Skips other datagrams until a ping. A negative type ends the wait, and the assert then
        // fails.
        while (type >= 0 && type != Zorvex::kPing) {
            std::tie(type, payload) = client->ReadDatagram();
        }
        ASSERT_EQ(type, Zorvex::kPing);
        // The host runs 30 ms before the answer is sent, so the measured time is at least 30 ms.
        // The upper bound of 1000 guards against a time that never settles.
        NetLayerTest::PumpFor(net, std::chrono::milliseconds(30));
        ASSERT_TRUE(client->SendDatagram(Frame(Zorvex::kPingAnswer, Int32s({client->GetID()}))));
        ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return player->GetPingTime() >= 30.0; }));
        EXPECT_LT(player->GetPingTime(), 1000.0);
    }
}

// Each row: bytes that must change nothing, sent by the stranger's connection, by
// client A over its connection, or by A as a datagram.
enum class From { kStranger, kStream, kDatagram };

TEST_F(NetSession, MalformedFramesAndWrongSendersChangeNothing)
{
    Host("", 4);
    auto a = JoinRaw("ann");
    auto b = JoinRaw("bob");
    const std::int32_t aId = a->GetID();
    const std::int32_t bId = b->GetID();
    struct Row {
        const char* what;
        From from;
        Bytes bytes;
    };
    std::vector<Row> rows;
    for (std::int32_t type = 0; type <= 18; ++type) {
        // Covers every type from 0 to 18 with a 2-byte stream payload and a 1-byte datagram
        // payload.
        rows.push_back({"truncated payload", From::kStream, Frame(type, Bytes{1, 0})});
        rows.push_back({"truncated datagram payload", From::kDatagram, Frame(type, Bytes{1})});
    }
    // Types outside 0 to 18, on both sides and at the int32 maximum.
    rows.push_back({"type 19", From::kStream, Frame(19, Int32s({aId}))});
    rows.push_back({"type -5", From::kStream, Frame(-5, Int32s({aId}))});
    rows.push_back({"type 0x7FFFFFFF", From::kStream, Frame(0x7FFFFFFF, Int32s({aId}))});
    rows.push_back({"data n past the end", From::kStream, Frame(Zorvex::kData, Int32s({aId, 1, 0, 100, 7}))});
    rows.push_back({"data n -1", From::kStream, Frame(Zorvex::kData, Int32s({aId, 1, 0, -1}))});
    rows.push_back({"advertisement n -1", From::kStream,
                    Frame(Zorvex::kAdvertisement, Append(Bytes(25), Append(Int32s({-1}), Text("x"))))});
    rows.push_back({"text naming the other client", From::kDatagram,
                    Frame(Zorvex::kText, Append(Int32s({bId, 1}), Text("forged")))});
    rows.push_back({"keyboard naming the other client", From::kDatagram, Frame(Zorvex::kKeyboardState, Int32s({bId}))});
    rows.push_back({"object of another owner", From::kStream, Frame(Zorvex::kObjectRemoved, Int32s({bId, 1}))});
    rows.push_back({"ping answer on the stream", From::kStream, Frame(Zorvex::kPingAnswer, Int32s({aId}))});
    rows.push_back({"a second join request", From::kStream,
                    Frame(Zorvex::kJoinRequest, Append(Text(""), NetLayerTest::PlayerRecord(0, 0, a->GetAddress(), "x")))});
    rows.push_back({"text from a stranger", From::kStranger, Frame(Zorvex::kText, Append(Int32s({aId, 1}), Text("forged")))});
    rows.push_back({"group from a stranger", From::kStranger, Frame(Zorvex::kGroupCreated, Append(Int32s({aId, 9}), Text("g")))});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A stranger is made for every row but connects only on stranger rows.
        RawClient stranger(net);
        if (row.from == From::kStranger) {
            ASSERT_TRUE(stranger.Connect(net.GetHostAddress()));
            ASSERT_TRUE(stranger.SendStream(row.bytes));
        } else if (row.from == From::kStream) {
            ASSERT_TRUE(a->SendStream(row.bytes));
        } else {
            ASSERT_TRUE(a->SendDatagram(row.bytes));
        }
        // Each row is followed by a probe: ann's "after" must reach bob once and be recorded once,
        // no forged text may appear, there must still be three players, and ann must have no group
        // 9. A row that broke ann's connection or changed state fails here.
        NetLayerTest::ReceivedMessages().clear();
        ASSERT_TRUE(a->SendStream(TextFrom(*a, "after")));
        EXPECT_EQ(TextsArriving(*b, "after"), 1);
        EXPECT_EQ(NetLayerTest::CountMessages(TextLine(*a, "ann", "after")), 1u);
        EXPECT_EQ(NetLayerTest::CountMessages("text " + std::to_string(bId) + ":bob forged"), 0u);
        EXPECT_EQ(net.GetSessionPlayersNumber(), 3);
        EXPECT_EQ(net.QueryGroup(9, net.QueryPlayer(aId)), nullptr);
    }

    // A bad length closes that connection alone.
    RawClient stranger(net);
    ASSERT_TRUE(stranger.Connect(net.GetHostAddress()));
    // The header claims a length of 4 MiB + 1 = 4194305 bytes. Only the stranger's connection
    // closes, and the two players keep talking.
    ASSERT_TRUE(stranger.SendStream(NetworkTest::Header(Zorvex::kText, 4 * 1024 * 1024 + 1)));
    EXPECT_TRUE(stranger.WaitForClose());
    ASSERT_TRUE(a->SendStream(TextFrom(*a, "still")));
    EXPECT_EQ(TextsArriving(*b, "still"), 1);
    EXPECT_EQ(net.GetSessionPlayersNumber(), 3);
}

TEST_F(NetSession, PrivateTextsReachTheirPlayerAlone)
{
    Host("", 4);
    auto a = JoinRaw("ann");
    auto b = JoinRaw("bob");
    auto c = JoinRaw("cid");
    // The recipient is the negated id of bob, so bob gets the text once, cid gets none within 200
    // ms, and the host records nothing.
    ASSERT_TRUE(a->SendStream(TextFrom(*a, "to bob", -b->GetID())));
    EXPECT_EQ(TextsArriving(*b, "to bob"), 1);
    EXPECT_EQ(TextsArriving(*c, "to bob", false), 0);
    EXPECT_EQ(NetLayerTest::CountMessages(TextLine(*a, "ann", "to bob")), 0u);
    // Addressed privately to the host: the host records it once, and bob sees nothing.
    ASSERT_TRUE(a->SendStream(TextFrom(*a, "to host", -net.GetLocalPlayer()->GetID())));
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return NetLayerTest::CountMessages(TextLine(*a, "ann", "to host")) == 1; }));
    EXPECT_EQ(TextsArriving(*b, "to host", false), 0);
}

// A joining connection may send only a join request's worth until it is admitted;
// a player that speaks the moment its answer arrives must not meet that limit.
TEST_F(NetSession, APlayerMaySendALongTextTheMomentItsJoinIsAnswered)
{
    Host("", 4);
    // A 6000-byte text, far more than a join request's worth.
    const std::string longText(6000, 'x');
    NetworkTest::RawStream stream;
    ASSERT_TRUE(stream.Connect(net.GetHostAddress()));
    std::atomic<std::int32_t> id{0};
    // The client runs in its own thread while the main thread pumps the host, so the host answers
    // and reads in its frames.
    std::thread client([&] {
        // The request is an empty password text followed by a player record.
        const Bytes request = Append(Text(""), NetLayerTest::PlayerRecord(0, 0, stream.GetLocalAddress(), "ann"));
        const Bytes answer = stream.Write(Frame(Zorvex::kJoinRequest, request))
                                 ? NetLayerTest::ReadWholeMessage(stream)
                                 : Bytes();
        std::int32_t type = 0;
        std::int32_t joined = 0;
        // The answer must be exactly 12 bytes. Its type is read from bytes 0 to 3 and the new id
        // from bytes 8 to 11.
        if (answer.size() == 12) {
            std::memcpy(&type, answer.data(), 4);
            std::memcpy(&joined, answer.data() + 8, 4);
        }
        if (type == Zorvex::kJoinAnswer && joined > 0 &&
            stream.Write(Frame(Zorvex::kText, Append(Int32s({joined, 1}), Text(longText))))) {
            // id is published only after the long text was written, so the pump can't look for a
            // line before it was sent.
            id = joined;
        }
    });
    const std::string line = "ann " + longText;
    const bool heard = NetLayerTest::PumpUntil(net, [&] {
        return id > 0 && NetLayerTest::CountMessages("text " + std::to_string(id) + ":" + line) == 1;
    });
    // The thread is joined before the expectation, so it never outlives the objects it captures.
    client.join();
    EXPECT_TRUE(heard);
}

TEST_F(NetSession, LeavingClientIsRemovedAndAnnounced)
{
    Host("", 4);
    auto a = JoinRaw("ann");
    auto b = JoinRaw("bob");
    const std::int32_t aId = a->GetID();
    // Destroying the raw client closes its connection.
    a.reset();
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return net.QueryPlayer(aId) == nullptr; }));
    EXPECT_EQ(NetLayerTest::CountMessages("removed " + std::to_string(aId) + ":ann"), 1u);
    bool found = false;
    // The remaining client is told of the removal.
    b->ReadUntil(Zorvex::kPlayerRemoved, found);
    EXPECT_TRUE(found);
}

TEST_F(NetSession, TwoClientsFindTheSessionJoinAndTalkThroughTheHost)
{
    Host("secret", 4);
    NetLayerTest::PeerProcess first;
    NetLayerTest::PeerProcess second;
    ASSERT_TRUE(first.IsRunning() && second.IsRunning());
    for (NetLayerTest::PeerProcess* peer : {&first, &second}) {
        peer->Send("client");
        ASSERT_EQ(peer->Expect("client", &net), "client ok");
    }
    // Host name, port, 1 player (only the host so far), maximum 4, and network id.
    const std::string listed = "session Room " + std::to_string(net.GetHostAddress().GetPort()) + " 1 4 quivala";
    for (NetLayerTest::PeerProcess* peer : {&first, &second}) {
        // Asks again on every check until the peer has heard the broadcast. rfind(..., 0) == 0
        // tests for a prefix.
        ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] {
            peer->Send("sessions");
            return peer->Expect("session", &net).rfind("sessions 1", 0) == 0 && peer->Expect("session ", &net) == listed;
        }));
    }
    first.Send("joinlisted ann secret");
    const std::string annJoined = first.Expect("joined", &net);
    ASSERT_EQ(annJoined.rfind("joined ", 0), 0u);
    // substr(7) strips "joined ", leaving the id.
    const std::string ann = annJoined.substr(7) + ":ann";
    // The join answer line carries the same id.
    EXPECT_EQ(first.Expect("answer", &net), "answer " + annJoined.substr(7));
    second.Send("joinlisted bob secret");
    const std::string bobJoined = second.Expect("joined", &net);
    ASSERT_EQ(bobJoined.rfind("joined ", 0), 0u);
    const std::string bob = bobJoined.substr(7) + ":bob";
    const std::string host = std::to_string(net.GetLocalPlayer()->GetID()) + ":host";
    // Each learns of the members in id order, never of itself; the first of the second once.
    EXPECT_EQ(second.Expect("added " + host, &net), "added " + host);
    EXPECT_EQ(second.Expect("added " + ann, &net), "added " + ann);
    EXPECT_EQ(first.Expect("added " + bob, &net), "added " + bob);
    first.Send("players");
    EXPECT_EQ(first.Expect("players", &net), "players " + host + " " + ann + " " + bob);
    // bob is never told of itself.
    EXPECT_EQ(second.Count("added " + bob), 0u);

    second.Send("text hello all");
    EXPECT_EQ(first.Expect("text", &net), "text " + bob + " hello all");
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return NetLayerTest::CountMessages("text " + bob + " hello all") == 1; }));
    second.Send("data 7 0");
    EXPECT_EQ(first.Expect("data", &net), "data " + bob + " 7 0 null");
    // After 100 ms more, each count must still be one: no duplicates, and bob gets no copy of its
    // own text.
    NetLayerTest::PumpFor(net, std::chrono::milliseconds(100));
    EXPECT_EQ(first.Count("text " + bob + " hello all"), 1u);
    EXPECT_EQ(second.Count("text " + bob + " hello all"), 0u);
    EXPECT_EQ(NetLayerTest::CountMessages("data " + bob + " 7 0 null"), 1u);
    EXPECT_EQ(NetLayerTest::CountMessages("text " + bob + " hello all"), 1u);
}

TEST_F(NetSession, FailedJoinDoesNotEndTheNextJoinOfTheSameFrame)
{
    Host("", 4);
    NetLayerTest::PeerProcess peer;
    ASSERT_TRUE(peer.IsRunning());
    peer.Send("client");
    ASSERT_EQ(peer.Expect("client", &net), "client ok");
    // One write, so both joins run before the peer's next frame: the failed join's
    // socket closes after the second join has opened its own under the same ids.
    peer.Send("join 1 ann -\njoin " + std::to_string(net.GetHostAddress().GetPort()) + " ann -");
    EXPECT_EQ(peer.Expect("join", &net), "join failed");
    const std::string joined = peer.Expect("joined", &net);
    ASSERT_FALSE(joined.empty());
    const std::string ann = joined.substr(7) + ":ann";
    // Pumps 200 ms so that a late removal of ann would show up in the players line or as a
    // "removed" line.
    NetLayerTest::PumpFor(net, std::chrono::milliseconds(200));
    peer.Send("players");
    EXPECT_EQ(peer.Expect("players", &net),
              "players " + std::to_string(net.GetLocalPlayer()->GetID()) + ":host " + ann);
    EXPECT_EQ(peer.Count("removed " + ann), 0u);
}

TEST_F(NetSession, RefusedJoinGivesTheCodeThenRemovesTheLocalPlayer)
{
    Host("secret", 4);
    NetLayerTest::PeerProcess peer;
    ASSERT_TRUE(peer.IsRunning());
    peer.Send("client");
    ASSERT_EQ(peer.Expect("client", &net), "client ok");
    peer.Send("join " + std::to_string(net.GetHostAddress().GetPort()) + " ann wrong");
    // The refusal code is printed before the join reports failure.
    EXPECT_EQ(peer.Expect("answer", &net), "answer -2");
    EXPECT_EQ(peer.Expect("join", &net), "join failed");
    // The local player, which never got an id, is removed with id 0.
    EXPECT_EQ(peer.Expect("removed", &net), "removed 0:ann");
    // A silent address: the join fails within its time-out.
    peer.Send("join 1 ann secret");
    EXPECT_EQ(peer.Expect("join", &net), "join failed");
}

// A joined player that makes groups without end: names past the limit are dropped,
// a group made again under its id replaces the old one, at most the limit per player
// are kept, and they all go when the player leaves (which also leaves the others').
TEST_F(NetSession, APlayersGroupsAreBoundedAndLeaveWithIt)
{
    Host("", 4);
    auto a = JoinRaw("ann");
    auto b = JoinRaw("bob");
    const std::int32_t aId = a->GetID();
    const std::int32_t bId = b->GetID();
    // Holds the player so it outlives its removal, which lets GroupsOwnedBy still query with it
    // after ann leaves.
    const Core::SmartPointer<Zorvex::QelPlayer> ann(net.QueryPlayer(aId));
    // Memory is measured before eight 1 MiB names arrive.
    const std::size_t residentBefore = NetworkTest::ResidentBytes();
    // The host plays its frames while the player sends.
    std::atomic<bool> sent{false};
    std::atomic<bool> failed{false};
    std::thread sender([&] {
        const std::string huge(1024 * 1024, 'g');
        // Eight groups, ids 100 to 107, each with a 1 MiB name.
        for (std::int32_t id = 100; id < 108; ++id) {
            failed = failed || !a->SendStream(GroupFrame(*a, id, huge, {aId, bId}));
        }
        // 100 small groups, ids 200 to 299. Only kMaxGroupsPerPlayer of them are to be kept.
        for (std::int32_t id = 200; id < 300; ++id) {
            failed = failed || !a->SendStream(GroupFrame(*a, id, "g", {aId}));
        }
        // Makes group 200 again, with a new name and two members.
        failed = failed || !a->SendStream(GroupFrame(*a, 200, "again", {aId, bId}));
        sent = true;
    });
    // The host pumps until the sender thread has written everything. The thread is joined before
    // the asserts.
    const bool allSent = NetLayerTest::PumpUntil(net, [&] { return sent.load(); });
    sender.join();
    ASSERT_TRUE(allSent);
    ASSERT_FALSE(failed);
    ASSERT_TRUE(b->SendStream(GroupFrame(*b, 7, "bob's", {aId, bId})));
    // ann's text comes after her groups on the same stream, so once it reaches bob they were
    // handled.
    ASSERT_TRUE(a->SendStream(TextFrom(*a, "after")));
    EXPECT_EQ(TextsArriving(*b, "after"), 1);

    EXPECT_EQ(GroupsOwnedBy(ann.Get(), 100, 107), 0);
    EXPECT_EQ(GroupsOwnedBy(ann.Get(), 200, 299), Zorvex::QelNet::kMaxGroupsPerPlayer);
    const Zorvex::QelGroup* again = net.QueryGroup(200, ann.Get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), "again");
    EXPECT_EQ(again->GetSize(), 2u);
    // Growth must stay under 32 MiB although 8 MiB of names were sent.
    EXPECT_TRUE(NetworkTest::ResidentGrowthWithin(residentBefore, 32u * 1024 * 1024));

    a.reset();
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return net.QueryPlayer(aId) == nullptr; }));
    // None of ann's groups are left after she leaves.
    EXPECT_EQ(GroupsOwnedBy(ann.Get(), 100, 299), 0);
    const Zorvex::QelGroup* bobs = net.QueryGroup(7, net.QueryPlayer(bId));
    ASSERT_NE(bobs, nullptr);
    // bob's group loses ann and keeps bob alone.
    EXPECT_EQ(bobs->GetSize(), 1u);
}

// A group whose member list is longer than the session's players is refused whole,
// however many of its ids name players; one as long is taken.
TEST_F(NetSession, AGroupWithMoreMembersThanTheSessionHoldsIsRefused)
{
    Host("", 3);
    auto a = JoinRaw("ann");
    const std::int32_t aId = a->GetID();
    const std::int32_t hostId = net.GetLocalPlayer()->GetID();
    // Four ids against a maximum of 3 players, so the group is refused even though each id names a
    // player.
    ASSERT_TRUE(a->SendStream(GroupFrame(*a, 100, "crowd", {aId, hostId, aId, hostId})));
    // Three ids, as many as the maximum, so it is taken. Its size is 2, because ann's repeated id
    // counts once.
    ASSERT_TRUE(a->SendStream(GroupFrame(*a, 101, "full", {aId, hostId, aId})));
    Zorvex::QelPlayer* ann = net.QueryPlayer(aId);
    ASSERT_TRUE(NetLayerTest::PumpUntil(net, [&] { return net.QueryGroup(101, ann) != nullptr; }));
    EXPECT_EQ(net.QueryGroup(100, ann), nullptr);
    EXPECT_EQ(net.QueryGroup(101, ann)->GetSize(), 2u);
}

} // namespace
