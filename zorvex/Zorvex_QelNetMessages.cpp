// Incoming messages of the network layer, host and client side, and the text,
// data, ping and discovery operations. Every payload is read within its bytes
// and every message is taken only from the peer and socket that may send it.
#include "zorvex/Zorvex_QelNet.h"

#include "core/Core_Time.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "network/Network_Session.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <algorithm>

namespace Zorvex {

namespace {

// A host pings a player again once the last ping is answered or this old (ms).
constexpr double kPingRetryMilliseconds = 1000.0;

// Types the host may send a client on its datagram socket.
bool IsHostDatagramType(std::int32_t type)
{
    return type == kObjectState || type == kText || type == kData || type == kLevelName || type == kPing;
}

// Types a client may send the host only over its connection, or only as datagrams.
bool IsClientStreamType(std::int32_t type)
{
    return type == kGroupCreated || type == kGroupDestroyed || type == kObjectRemoved || type == kLevelReady;
}

bool IsClientDatagramType(std::int32_t type)
{
    return type == kKeyboardState || type == kMouseState || type == kPingAnswer;
}

// The payload starts with this player's id.
bool NamesPlayer(const std::uint8_t* payload, std::int32_t size, const QelPlayer& player)
{
    std::int32_t id = 0;
    // ReadInt32Fields fails on a payload too short for one field, so a truncated message is
    // dropped. A message whose leading id names any player other than the one it came from is also
    // dropped.
    return ReadInt32Fields(payload, size, &id, 1) && id == player.GetID();
}

} // namespace

// Sorts host-side network events. Messages go to HandleHostMessage, and closes remove players.
// Events of any other kind are ignored.
void QelNet::HandleHostEvent(const Network::NetworkEvent& event)
{
    switch (event.kind) {
    case Network::NetworkEvent::MessageReceived:
        HandleHostMessage(event);
        break;
    case Network::NetworkEvent::SocketClosed:
        // The host's own listening socket closing ends the local player's session. A close left
        // over from an earlier attempt is skipped, as IsStaleClose decides.
        if (event.socketId == kListeningSocket && localPlayer_.Get() != nullptr && !IsStaleClose(event)) {
            RemovePlayer(localPlayer_.Get());
        }
        break;
    case Network::NetworkEvent::ConnectionClosed:
        // Only connections on the listening socket count. The player is found by the peer's
        // address, and the host's own player is never removed this way.
        if (QelPlayer* player = event.socketId == kListeningSocket ? SenderOf(event) : nullptr) {
            if (player != localPlayer_.Get()) {
                RemovePlayer(player);
            }
        }
        break;
    default:
        break;
    }
}

void QelNet::HandleClientEvent(const Network::NetworkEvent& event)
{
    // A client handles only messages and the close of its connection to the host. It leaves its
    // session only when that stream closes and the close is not stale.
    if (event.kind == Network::NetworkEvent::MessageReceived) {
        HandleClientMessage(event);
    } else if (event.kind == Network::NetworkEvent::SocketClosed && event.socketId == kHostStream &&
               localPlayer_.Get() != nullptr && !IsStaleClose(event)) {
        RemovePlayer(localPlayer_.Get());
    }
}

bool QelNet::IsStaleClose(const Network::NetworkEvent& event) const
{
    // A failed host or join closes its socket and a new attempt may open one under
    // the same id before the close is served; that close must not end the new one.
    return session_->HasSocket(event.socketId);
}

QelPlayer* QelNet::SenderOf(const Network::NetworkEvent& event) const
{
    // A peer is identified only by the address the event came from, never by an id inside its
    // payload.
    return allPlayers_->FindPlayerByAddress(event.address);
}

bool QelNet::IsFromHost(const Network::NetworkEvent& event) const
{
    // Anything on the host stream is accepted. A datagram counts only if it arrives on the client
    // datagram socket, from the stored host address, and with a type the host sends as a datagram.
    return event.socketId == kHostStream ||
           (event.socketId == kClientDatagrams && event.address == hostAddress_ && IsHostDatagramType(event.messageType));
}

void QelNet::HandleHostMessage(const Network::NetworkEvent& event)
{
    const std::int32_t type = event.messageType;
    // Each sender type is bound to one socket. For example, a kKeyboardState arriving on the
    // listening socket is dropped because it is a datagram-only type.
    const bool onStream = event.socketId == kListeningSocket;
    const bool onDatagrams = event.socketId == kHostDatagrams;
    QelPlayer* sender = SenderOf(event);
    if (type == kJoinRequest) {
        // A join request is served only while hosting, only over the listening connection, and
        // only from an address that is not yet a player.
        if (onStream && sender == nullptr && hosting_) {
            HandleJoinRequest(event);
        }
        return;
    }
    // Past this point the sender is a known remote player, and the message arrived on a host
    // socket that its type allows.
    if (sender == nullptr || sender == localPlayer_.Get() || !(onStream || onDatagrams) ||
        (IsClientStreamType(type) && !onStream) || (IsClientDatagramType(type) && !onDatagrams)) {
        return;
    }
    const std::uint8_t* payload = event.payload;
    const std::int32_t size = event.payloadSize;
    switch (type) {
    case kGroupCreated:
        HandleGroupCreated(*sender, payload, size);
        break;
    case kGroupDestroyed:
        HandleGroupDestroyed(*sender, payload, size);
        break;
    case kObjectRemoved:
        // The sender is passed as a pointer so that HandleObjectRemoved lets a client remove only
        // the objects its own player owns.
        HandleObjectRemoved(sender, payload, size);
        break;
    case kText:
        HandleHostText(*sender, payload, size);
        break;
    case kData:
        HandleHostData(*sender, payload, size);
        break;
    case kKeyboardState:
    case kMouseState:
        HandleInput(*sender, type, payload, size);
        break;
    case kLevelReady:
        // The host sends the full object list only when the ready message names its own sender. It
        // goes to that one player.
        if (NamesPlayer(payload, size, *sender)) {
            SendFullObjectList(sender);
        }
        break;
    case kPingAnswer:
        HandlePingAnswer(*sender, payload, size);
        break;
    default:
        break;
    }
}

void QelNet::HandleClientMessage(const Network::NetworkEvent& event)
{
    const std::int32_t type = event.messageType;
    const std::uint8_t* payload = event.payload;
    const std::int32_t size = event.payloadSize;
    // Advertisements are read only on the discovery socket and only until the client has joined.
    // After that, the socket is closed in HandleJoinAnswer.
    if (type == kAdvertisement) {
        if (event.socketId == kDiscoverySocket && !joined_) {
            HandleAdvertisement(payload, size);
        }
        return;
    }
    if (!IsFromHost(event)) {
        return;
    }
    // Any accepted host message resets the silence timer, including types that the switch below
    // ignores.
    hostSilence_ = 0.0f;
    switch (type) {
    case kJoinAnswer:
        // A join answer that arrives when none is expected is ignored. This keeps a repeated
        // answer from reassigning the local player's id.
        if (awaitingJoinAnswer_) {
            HandleJoinAnswer(payload, size);
        }
        break;
    case kPlayerRecord:
        HandlePlayerRecord(payload, size);
        break;
    case kPlayerRemoved:
        HandlePlayerRemoved(payload, size);
        break;
    case kObjectCreated:
        HandleObjectCreated(payload, size);
        break;
    case kObjectRemoved:
        HandleObjectRemoved(nullptr, payload, size);
        break;
    case kObjectState:
        HandleObjectState(payload, size);
        break;
    case kText:
        HandleClientText(payload, size);
        break;
    case kData:
        HandleClientData(payload, size);
        break;
    case kLevelName:
        HandleLevelName(payload, size);
        break;
    case kFullObjectList:
        HandleFullObjectList(payload, size);
        break;
    case kPing:
        HandlePing(payload, size);
        break;
    default:
        break;
    }
}

void QelNet::HandleAdvertisement(const std::uint8_t* payload, std::int32_t size)
{
    Advertisement advertisement;
    // Advertisements whose session name or network id is longer than kMaxSessionNameBytes are
    // discarded, not truncated.
    if (advertisement.Read(payload, size) && advertisement.name.size() <= kMaxSessionNameBytes &&
        advertisement.networkId.size() <= kMaxSessionNameBytes) {
        AddDiscoveredSession(QelBroadcast(advertisement));
    }
}

void QelNet::HandleJoinRequest(const Network::NetworkEvent& event)
{
    // The payload is a password string followed by a player record. The record is read from
    // wherever the reader stopped, over the bytes that remain.
    PayloadReader reader(event.payload, event.payloadSize);
    const Core::String password = reader.ReadString();
    QelPlayer record;
    if (!reader.Ok() || !record.ReadRecord(reader.GetPosition(), static_cast<std::uint32_t>(reader.GetRemaining()))) {
        return;
    }
    // The joiner is reached at its connection's peer address, whatever its record
    // claims, and never counts as the host.
    const Core::SmartPointer<QelPlayer> joiner = QEL_NEW QelPlayer(record.GetName(), false, false, event.address);
    // A positive answer is the joiner's new id. Any other value is a refusal code from
    // JudgeJoinRequest.
    const std::int32_t answer = JudgeJoinRequest(password, *joiner.Get());
    if (answer > 0) {
        // A player may send as much as any peer; until now only a join request fitted.
        // Admitted before it hears the answer, so that what it sends on hearing it fits.
        session_->AdmitConnection(kListeningSocket, event.address);
    }
    // The answer goes out before SendPlayerList, so the joiner already holds its id when the other
    // players' records reach it. HandlePlayerRecord depends on that order.
    PayloadWriter writer(sendBuffer_);
    writer.WriteInt32(answer);
    SendOn(kListeningSocket, kJoinAnswer, writer.GetData(), writer.GetSize(), event.address);
    if (answer > 0) {
        SendPlayerList(joiner.Get());
        AddPlayer(joiner.Get());
    }
}

// The answer to a join request: the new player's id, or why it is refused. The
// session's fill is tested before the password, and the game is asked last.
std::int32_t QelNet::JudgeJoinRequest(const Core::String& password, QelPlayer& joiner)
{
    // For example, when the player count equals maxPlayers_, the result is kSessionFull even if
    // the password is right.
    if (GetSessionPlayersNumber() >= maxPlayers_) {
        return kSessionFull;
    }
    if (session_->IsPasswordProtected() && password != session_->GetPassword()) {
        return kWrongPassword;
    }
    if (FindPlayerByName(joiner.GetName()) != nullptr) {
        return kNameInUse;
    }
    // The id is assigned before the game is asked, so the game sees the id the joiner will get.
    joiner.AssignNewID();
    Core::SmartPointer<NetMessage> ask = QEL_NEW NetPlayerMessage(NetMessage::kJoinRequest, &joiner);
    // A false result from Notify means the game refused the join.
    if (!Notify(ask)) {
        return kRefusedByGame;
    }
    return joiner.GetID();
}

void QelNet::HandleJoinAnswer(const std::uint8_t* payload, std::int32_t size)
{
    std::int32_t answer = 0;
    // A short payload leaves awaitingJoinAnswer_ set, so a later, complete answer can still be
    // taken.
    if (!ReadInt32Fields(payload, size, &answer, 1)) {
        return;
    }
    awaitingJoinAnswer_ = false;
    // The game hears every answer, refusals included. Only a non-negative answer, with a local
    // player present, makes this client joined.
    Notify(QEL_NEW NetDataMessage(NetMessage::kJoinAnswer, 0, 0, &answer, nullptr));
    if (answer >= 0 && localPlayer_.Get() != nullptr) {
        joined_ = true;
        // Once joined, the client stops listening for session advertisements.
        session_->CloseDiscoverySocket(false);
        localPlayer_->SetID(answer);
        // The records that came with the answer find the players in id order.
        allPlayers_->Sort();
    }
}

// Records come after the join answer: one that comes before it could hold the id the
// answer then gives this client's own player, and a session holds one player per id.
void QelNet::HandlePlayerRecord(const std::uint8_t* payload, std::int32_t size)
{
    // Records are dropped before the join answer, and once the count reaches sessionMaxPlayers_.
    if (!joined_ || GetSessionPlayersNumber() >= sessionMaxPlayers_) {
        return;
    }
    const Core::SmartPointer<QelPlayer> player = QEL_NEW QelPlayer();
    // A negative size is clamped to 0 before the unsigned cast. Otherwise -1 would become
    // 4294967295 bytes.
    if (player->ReadRecord(payload, static_cast<std::uint32_t>(std::max(size, 0)))) {
        AddPlayer(player.Get());
    }
}

void QelNet::HandlePlayerRemoved(const std::uint8_t* payload, std::int32_t size)
{
    const Core::SmartPointer<QelPlayer> player = QEL_NEW QelPlayer();
    // Only the id of the decoded record matters. Nothing is removed unless a player with that id
    // is present.
    if (player->ReadRecord(payload, static_cast<std::uint32_t>(std::max(size, 0))) &&
        QueryPlayer(player->GetID()) != nullptr) {
        RemovePlayer(player.Get());
    }
}

void QelNet::HandleGroupCreated(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size)
{
    GroupPayload read;
    // The group's creator field must equal the sender's id. Names longer than kMaxGroupNameBytes
    // reject the whole message.
    if (!read.Read(payload, size, maxPlayers_) || read.creator != sender.GetID() ||
        read.name.size() > static_cast<std::size_t>(kMaxGroupNameBytes)) {
        return;
    }
    // A group the player makes again under its id takes the old one's place; past
    // the limit a player's new groups are dropped.
    std::erase_if(groups_, [&](const Core::SmartPointer<QelGroup>& group) {
        return group->GetOwner() == &sender && group->GetID() == read.groupId;
    });
    // The count is taken after the erase, so re-creating an existing id does not count against the
    // limit. For example, a player at kMaxGroupsPerPlayer who resends one of its group ids drops
    // to one under the limit, and the new group is kept.
    const auto owned = std::count_if(groups_.begin(), groups_.end(), [&](const Core::SmartPointer<QelGroup>& group) {
        return group->GetOwner() == &sender;
    });
    if (owned >= kMaxGroupsPerPlayer) {
        return;
    }
    const Core::SmartPointer<QelGroup> group = QEL_NEW QelGroup(read.name, &sender);
    group->SetID(read.groupId);
    for (std::int32_t member : read.members) {
        group->AddPlayer(QueryPlayer(member));
    }
    CreateGroup(group.Get());
}

void QelNet::HandleGroupDestroyed(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size)
{
    std::int32_t fields[2] = {0, 0};
    // The first field is the sender's id and the second is the group id to destroy.
    if (ReadInt32Fields(payload, size, fields, 2) && fields[0] == sender.GetID()) {
        QelGroup* group = QueryGroup(fields[1], &sender);
        // Only the sender's own groups: the all-players group has no owner.
        if (group != nullptr && group->GetOwner() == &sender) {
            DestroyGroup(group);
        }
    }
}

// Decodes a recipient field. A negative value is a negated player id, so -3 means player 3. Zero
// or above is a group id looked up for the sender. INT32_MIN is rejected because negating it
// overflows.
bool QelNet::RelayTarget(QelPlayer& sender, std::int32_t recipient, QelGroup*& group, QelPlayer*& player) const
{
    group = nullptr;
    player = nullptr;
    if (recipient < 0) {
        player = recipient != INT32_MIN ? QueryPlayer(-recipient) : nullptr;
        return player != nullptr;
    }
    group = QueryGroup(recipient, &sender);
    return group != nullptr;
}

// A group target is forwarded reliably to that group. A player target is forwarded only when it is
// not the host's own player, which is reached through Notify instead.
void QelNet::Relay(std::int32_t type, const std::uint8_t* payload, std::int32_t size, QelGroup* group,
                   QelPlayer* player)
{
    if (group != nullptr) {
        Send(type, payload, size, group, true);
    } else if (player != localPlayer_.Get()) {
        SendToPlayer(type, payload, size, player, true);
    }
}

void QelNet::HandleHostText(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size)
{
    TextPayload text;
    QelGroup* group = nullptr;
    QelPlayer* player = nullptr;
    if (!text.Read(payload, size) || text.sender != sender.GetID() ||
        !RelayTarget(sender, text.recipient, group, player)) {
        return;
    }
    // The payload is relayed unchanged, so every receiver sees the sender id the host has already
    // checked against the connection.
    Relay(kText, payload, size, group, player);
    // The host's own game is told only when its player is in the target group or is the target.
    if (group != nullptr ? group->HasPlayer(localPlayer_.Get()) : player == localPlayer_.Get()) {
        Notify(QEL_NEW NetTextMessage(text.text, &sender));
    }
}

void QelNet::HandleHostData(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size)
{
    DataPayload data;
    QelGroup* group = nullptr;
    QelPlayer* player = nullptr;
    if (!data.Read(payload, size) || data.sender != sender.GetID() ||
        !RelayTarget(sender, data.recipient, group, player)) {
        return;
    }
    // As with text, the checked payload is relayed unchanged. The local notify carries the decoded
    // type, size and data.
    Relay(kData, payload, size, group, player);
    if (group != nullptr ? group->HasPlayer(localPlayer_.Get()) : player == localPlayer_.Get()) {
        Notify(QEL_NEW NetDataMessage(NetMessage::kData, data.dataType, data.size, data.data, &sender));
    }
}

void QelNet::HandleClientText(const std::uint8_t* payload, std::int32_t size)
{
    TextPayload text;
    if (!text.Read(payload, size)) {
        return;
    }
    // On a client, the sender comes from the id in the payload. Messages from its own player are
    // not reported here; SendText's echo flag covers those.
    QelPlayer* sender = QueryPlayer(text.sender);
    if (sender != nullptr && sender != localPlayer_.Get()) {
        Notify(QEL_NEW NetTextMessage(text.text, sender));
    }
}

void QelNet::HandleClientData(const std::uint8_t* payload, std::int32_t size)
{
    DataPayload data;
    if (!data.Read(payload, size)) {
        return;
    }
    QelPlayer* sender = QueryPlayer(data.sender);
    if (sender != nullptr && sender != localPlayer_.Get()) {
        Notify(QEL_NEW NetDataMessage(NetMessage::kData, data.dataType, data.size, data.data, sender));
    }
}

void QelNet::HandleInput(QelPlayer& sender, std::int32_t type, const std::uint8_t* payload, std::int32_t size)
{
    // NamesPlayer succeeding means the payload holds at least the 4-byte id, so size - 4 below is
    // never negative.
    if (!NamesPlayer(payload, size, sender)) {
        return;
    }
    // Everything after the id is the device record. The keyboard reads it as key transfer records,
    // and the mouse reads it as raw bytes.
    const std::uint8_t* record = payload + 4;
    const auto recordSize = static_cast<std::uint32_t>(size - 4);
    if (type == kKeyboardState) {
        if (Input::Keyboard* keyboard = sender.GetKeyboard()) {
            keyboard->ImportState(reinterpret_cast<const Input::KeyTransferRecord*>(record), recordSize);
        }
    } else if (Input::Mouse* mouse = sender.GetMouse()) {
        mouse->ImportState(record, recordSize);
    }
}

void QelNet::HandlePing(const std::uint8_t* payload, std::int32_t size)
{
    std::int32_t hostId = 0;
    // The host id is read only to confirm the ping has a field. The answer carries this client's
    // own id back to the stored host address.
    if (localPlayer_.Get() == nullptr || !ReadInt32Fields(payload, size, &hostId, 1)) {
        return;
    }
    PayloadWriter writer(sendBuffer_);
    writer.WriteInt32(localPlayer_->GetID());
    SendOn(kClientDatagrams, kPingAnswer, writer.GetData(), writer.GetSize(), hostAddress_);
}

// Run while hosting. It sends each remote player a datagram ping carrying the host's id. One
// PingRecord per player id holds the send time and whether the ping was answered.
void QelNet::SendPings()
{
    if (!hosting_ || localPlayer_.Get() == nullptr) {
        return;
    }
    const double now = Core::GetTime();
    // Every ping has the same payload, so it is written once, before the loop.
    PayloadWriter writer(sendBuffer_);
    writer.WriteInt32(localPlayer_->GetID());
    for (const Core::SmartPointer<QelPlayer>& member : allPlayers_->GetMembers()) {
        if (member.Get() == localPlayer_.Get()) {
            continue;
        }
        auto record = std::find_if(pings_.begin(), pings_.end(),
                                   [&](const PingRecord& ping) { return ping.playerId == member->GetID(); });
        if (record == pings_.end()) {
            // A new record starts as answered, so a newly seen player is pinged on this same pass.
            record = pings_.insert(pings_.end(), PingRecord{member->GetID(), 0.0, true});
        }
        // One ping at a time per player, so each answer is measured against its own ping.
        if (record->answered || now - record->sendTime > kPingRetryMilliseconds) {
            *record = PingRecord{member->GetID(), now, false};
            // For example, with sendTime 500 and now 1600, the gap is 1100, which is over 1000, so
            // an unanswered ping is sent again and its record restarts.
            SendOn(kHostDatagrams, kPing, writer.GetData(), writer.GetSize(), member->GetAddress());
        }
    }
}

void QelNet::HandlePingAnswer(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size)
{
    if (!NamesPlayer(payload, size, sender)) {
        return;
    }
    for (PingRecord& ping : pings_) {
        // Only a pending record is closed, so a repeated answer changes nothing. The ping time
        // stored is the full round trip from send to answer.
        if (ping.playerId == sender.GetID() && !ping.answered) {
            ping.answered = true;
            sender.SetPingTime(Core::GetTime() - ping.sendTime);
        }
    }
}

bool QelNet::SendTextMessage(bool reliable, const Core::String& text, bool echo)
{
    // kAllPlayersId with no group or player goes through Send rather than SendToPlayer.
    return SendText(reliable, text, QelGroup::kAllPlayersId, nullptr, nullptr, echo);
}

bool QelNet::SendTextMessageToGroup(bool reliable, const Core::String& text, QelGroup* group, bool echo)
{
    return group != nullptr && SendText(reliable, text, group->GetID(), group, nullptr, echo);
}

bool QelNet::SendTextMessageToPlayer(bool reliable, const Core::String& text, QelPlayer* player, bool echo)
{
    // The player's id is negated to mark a single recipient, the form RelayTarget decodes on the
    // host.
    return player != nullptr && SendText(reliable, text, -player->GetID(), nullptr, player, echo);
}

bool QelNet::SendDataMessage(bool reliable, std::int32_t dataType, std::int32_t size, const void* data, bool echo)
{
    return SendData(reliable, dataType, size, data, QelGroup::kAllPlayersId, nullptr, nullptr, echo);
}

bool QelNet::SendDataMessageToGroup(bool reliable, std::int32_t dataType, std::int32_t size, const void* data,
                                    QelGroup* group, bool echo)
{
    return group != nullptr && SendData(reliable, dataType, size, data, group->GetID(), group, nullptr, echo);
}

bool QelNet::SendDataMessageToPlayer(bool reliable, std::int32_t dataType, std::int32_t size, const void* data,
                                     QelPlayer* player, bool echo)
{
    return player != nullptr && SendData(reliable, dataType, size, data, -player->GetID(), nullptr, player, echo);
}

bool QelNet::SendText(bool reliable, const Core::String& text, std::int32_t recipient, QelGroup* group,
                      QelPlayer* player, bool echo)
{
    // Without a local player there is no sender id, so nothing is sent.
    if (localPlayer_.Get() == nullptr) {
        return false;
    }
    TextPayload payload{localPlayer_->GetID(), recipient, text};
    PayloadWriter writer(sendBuffer_);
    payload.Write(writer);
    // A player target goes through SendToPlayer; any other target goes through Send with the
    // group, which may be null. The local echo happens only when the send succeeds.
    const bool sent = player != nullptr ? SendToPlayer(kText, writer.GetData(), writer.GetSize(), player, reliable)
                                        : Send(kText, writer.GetData(), writer.GetSize(), group, reliable);
    if (sent && echo) {
        Notify(QEL_NEW NetTextMessage(text, localPlayer_.Get()));
    }
    return sent;
}

bool QelNet::SendData(bool reliable, std::int32_t dataType, std::int32_t size, const void* data,
                      std::int32_t recipient, QelGroup* group, QelPlayer* player, bool echo)
{
    // A size of 0 with null data is allowed. A negative size, or a positive size with null data,
    // is refused.
    if (localPlayer_.Get() == nullptr || size < 0 || (size > 0 && data == nullptr)) {
        return false;
    }
    DataPayload payload{localPlayer_->GetID(), recipient, dataType, size, static_cast<const std::uint8_t*>(data)};
    PayloadWriter writer(sendBuffer_);
    payload.Write(writer);
    const bool sent = player != nullptr ? SendToPlayer(kData, writer.GetData(), writer.GetSize(), player, reliable)
                                        : Send(kData, writer.GetData(), writer.GetSize(), group, reliable);
    if (sent && echo) {
        // With a size of 0, the echo passes null data whatever pointer was given.
        Notify(QEL_NEW NetDataMessage(NetMessage::kData, dataType, size, size > 0 ? data : nullptr,
                                      localPlayer_.Get()));
    }
    return sent;
}

namespace {

// The key of a session's address in the index of the discovered sessions.
std::uint64_t AddressKey(const Network::Address& address)
{
    // The IP is widened before the shift so its high bits survive. For example, IP value 1 and
    // port 80 give 65536 + 80 = 65616.
    return static_cast<std::uint64_t>(address.GetIP()) << 16 | address.GetPort();
}

} // namespace

void QelNet::AddDiscoveredSession(const QelBroadcast& entry)
{
    // An advertisement costs the same however many sessions are known.
    const auto [known, added] = sessionIndex_.try_emplace(AddressKey(entry.GetSessionAddress()), sessions_.size());
    if (!added) {
        sessions_[known->second] = entry;
    } else if (sessions_.size() < kMaxDiscoveredSessions) {
        sessions_.push_back(entry);
    } else {
        sessionIndex_.erase(known);
    }
}

std::int32_t QelNet::AdvertisedMaxPlayers(const Network::Address& address) const
{
    const auto known = sessionIndex_.find(AddressKey(address));
    // An unknown address, or an advertised maximum above kMaxSessionPlayers, yields
    // kMaxSessionPlayers.
    return known != sessionIndex_.end() ? std::min(sessions_[known->second].GetMaxPlayers(), kMaxSessionPlayers)
                                        : kMaxSessionPlayers;
}

void QelNet::ExpireSessions(float dt)
{
    for (QelBroadcast& entry : sessions_) {
        entry.AddAge(dt);
    }
    // Entries whose age reaches broadcastTimeOut_ are dropped. If none were dropped, the index is
    // still right and is kept.
    if (std::erase_if(sessions_, [this](const QelBroadcast& entry) { return entry.GetAge() >= broadcastTimeOut_; }) ==
        0) {
        return;
    }
    // Erasing shifts positions in sessions_, so the address index is rebuilt from scratch.
    sessionIndex_.clear();
    for (std::size_t index = 0; index < sessions_.size(); ++index) {
        sessionIndex_.emplace(AddressKey(sessions_[index].GetSessionAddress()), index);
    }
}

void QelNet::SearchSessions()
{
    if (session_ != nullptr) {
        // Opening the discovery socket is all a search does. Advertisements then arrive through
        // HandleClientMessage and HandleAdvertisement.
        session_->OpenDiscoverySocket(broadcastPort_);
    }
}

bool QelNet::UpdateAdvertisement()
{
    // Returns false when there is no session, when not hosting, or when there is no local player.
    if (session_ == nullptr || !hosting_ || localPlayer_.Get() == nullptr) {
        return false;
    }
    Advertisement advertisement;
    // The advertisement is rebuilt from the current player count, password flag and name each
    // time. The result is whatever SetBroadcastData reports.
    advertisement.address = localPlayer_->GetAddress();
    advertisement.maxPlayers = maxPlayers_;
    advertisement.players = GetSessionPlayersNumber();
    advertisement.passwordFlag = session_->IsPasswordProtected() ? 1 : 0;
    advertisement.name = session_->GetName();
    advertisement.networkId = networkId_;
    PayloadWriter writer(sendBuffer_);
    advertisement.Write(writer);
    return session_->SetBroadcastData(writer.GetData(), writer.GetSize());
}

} // namespace Zorvex
