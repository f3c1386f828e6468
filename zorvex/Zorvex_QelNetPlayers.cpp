// Players and groups of the network layer: adding and removing players with the
// messages they cause, the player list for a joiner, and the groups.
#include "zorvex/Zorvex_QelNet.h"

#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "network/Network_Session.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <algorithm>

namespace Zorvex {

// On the host the new player gets a detached keyboard and mouse, and its record goes out to the
// session before the local add, whether or not that add succeeds. On a client only the host's
// player is touched: it takes the address this client's host stream is connected to.
void QelNet::AddPlayer(QelPlayer* player)
{
    if (session_ == nullptr || player == nullptr) {
        return;
    }
    if (hosting_) {
        player->SetInputDevices(Input::CreateDetachedKeyboard(), Input::CreateDetachedMouse());
        PayloadWriter writer(sendBuffer_);
        player->WriteRecord(writer);
        Send(kPlayerRecord, writer.GetData(), writer.GetSize(), nullptr, true);
    } else if (player->IsHost()) {
        // The host as this client's connection sees it.
        Network::Address peer;
        if (session_->GetPeerAddress(kHostStream, peer)) {
            peer.UpdateHostName();
            player->SetAddress(peer);
        }
    }
    // The kPlayerAdded notice is sent only when the all-players group reports that it took the
    // player.
    if (allPlayers_->AddPlayer(player)) {
        NotifyPlayer(NetMessage::kPlayerAdded, player);
    }
}

// Returns false only when there is no session; a null player counts as already removed and returns
// true.
bool QelNet::RemovePlayer(QelPlayer* player)
{
    if (session_ == nullptr) {
        return false;
    }
    if (player == nullptr) {
        return true;
    }
    // Holds the player in a smart pointer across the removals below, because player is still read
    // after it leaves the list and its groups.
    const Core::SmartPointer<QelPlayer> held(player);
    // A joined client may hold its own player as a separate object with the same id, so the id
    // match catches that copy as local too.
    const bool isLocal = player == localPlayer_.Get() ||
                         (joined_ && localPlayer_.Get() != nullptr && player->GetID() == localPlayer_->GetID());
    // The notice goes out before the player leaves the list and its groups.
    NotifyPlayer(NetMessage::kPlayerRemoved, player);
    allPlayers_->RemovePlayer(player->GetID());
    RemoveGroupsOf(*player);
    if (hosting_) {
        PayloadWriter writer(sendBuffer_);
        player->WriteRecord(writer);
        Send(kPlayerRemoved, writer.GetData(), writer.GetSize(), nullptr, true);
    }
    // A client ends its session when its own player or the host's player goes. A host ends it only
    // for a player with the host flag. For example, a host removing a local player that has no
    // host flag fails the second clause and keeps the session.
    if ((isLocal || player->IsHost()) && (joined_ || (hosting_ && player->IsHost()))) {
        EndSession();
    }
    if (isLocal) {
        localPlayer_ = nullptr;
    }
    return true;
}

// The joined session (client) or the hosted one ends: its sockets close, the game
// hears message 8 once, and the players go. A host also stops advertising, so no
// client lists a session that is gone.
void QelNet::EndSession()
{
    // Needs a non-null session_. If neither hosting_ nor joined_ is set, the client branch still
    // runs.
    if (hosting_) {
        hosting_ = false;
        session_->StopBroadcast();
        session_->StopListening(false);
        session_->CloseSocket(kHostDatagrams, false);
    } else {
        joined_ = false;
        session_->CloseSocket(kHostStream, false);
        session_->CloseSocket(kClientDatagrams, false);
    }
    NotifySession(NetMessage::kSessionLost, hostAddress_);
    allPlayers_->Clear();
    localPlayer_ = nullptr;
    pings_.clear();
}

// Sends every member's record, the joiner's own included, to that one player. Returns false if any
// single send failed.
bool QelNet::SendPlayerList(QelPlayer* player)
{
    if (session_ == nullptr || !hosting_ || player == nullptr) {
        return false;
    }
    bool allSent = true;
    for (const Core::SmartPointer<QelPlayer>& member : allPlayers_->GetMembers()) {
        PayloadWriter writer(sendBuffer_);
        member->WriteRecord(writer);
        // The send is written before && allSent so that one failure does not short-circuit the
        // sends for the remaining members.
        allSent = SendToPlayer(kPlayerRecord, writer.GetData(), writer.GetSize(), player, true) && allSent;
    }
    return allSent;
}

bool QelNet::CreateGroup(QelGroup* group)
{
    if (localPlayer_.Get() == nullptr || group == nullptr) {
        return false;
    }
    // In the host role a group is only stored locally and no message is sent; the session must be
    // live.
    if (hostRole_) {
        if (!hosting_) {
            return false;
        }
        groups_.push_back(group);
        return true;
    }
    if (!joined_) {
        return false;
    }
    // The owner is set before the size check, so a rejected empty group still keeps the local
    // player as its owner.
    group->SetOwner(localPlayer_.Get());
    if (group->GetSize() == 0) {
        return false;
    }
    GroupPayload payload;
    payload.creator = localPlayer_->GetID();
    payload.groupId = group->GetID();
    payload.name = group->GetName();
    for (const Core::SmartPointer<QelPlayer>& member : group->GetMembers()) {
        payload.members.push_back(member->GetID());
    }
    PayloadWriter writer(sendBuffer_);
    payload.Write(writer);
    if (!Send(kGroupCreated, writer.GetData(), writer.GetSize(), nullptr, true)) {
        return false;
    }
    // The group is stored only after the create message was sent, so a failed send leaves groups_
    // unchanged.
    groups_.push_back(group);
    return true;
}

bool QelNet::DestroyGroup(QelGroup* group)
{
    if (localPlayer_.Get() == nullptr || group == nullptr) {
        return false;
    }
    // The live state must match the role: hosting_ for the host role, joined_ for a client.
    if (hostRole_ ? !hosting_ : !joined_) {
        return false;
    }
    if (!hostRole_) {
        PayloadWriter writer(sendBuffer_);
        writer.WriteInt32(localPlayer_->GetID());
        writer.WriteInt32(group->GetID());
        if (!Send(kGroupDestroyed, writer.GetData(), writer.GetSize(), nullptr, true)) {
            return false;
        }
    }
    // A group that is not in groups_ still returns true once any required message was sent.
    const auto found = std::find(groups_.begin(), groups_.end(), Core::SmartPointer<QelGroup>(group));
    if (found != groups_.end()) {
        groups_.erase(found);
    }
    return true;
}

// Groups the player owns are dropped first, so RemovePlayer then runs only on the groups that
// stay.
void QelNet::RemoveGroupsOf(QelPlayer& player)
{
    std::erase_if(groups_,
                  [&](const Core::SmartPointer<QelGroup>& group) { return group->GetOwner() == &player; });
    for (const Core::SmartPointer<QelGroup>& group : groups_) {
        group->RemovePlayer(player.GetID());
    }
}

namespace {

// Returns the first group that matches and is either ownerless or owned by owner. An ownerless
// group therefore matches for any owner, including null.
template <class Matches>
QelGroup* FindGroup(const std::vector<Core::SmartPointer<QelGroup>>& groups, const QelPlayer* owner, Matches matches)
{
    for (const Core::SmartPointer<QelGroup>& group : groups) {
        if (matches(*group) && (group->GetOwner() == nullptr || group->GetOwner() == owner)) {
            return group.Get();
        }
    }
    return nullptr;
}

} // namespace

QelGroup* QelNet::QueryGroup(std::int32_t id, QelPlayer* owner) const
{
    // With no owner given, the local player is used; if that is null too, only ownerless groups
    // can be found.
    return FindGroup(groups_, owner != nullptr ? owner : localPlayer_.Get(),
                     [id](const QelGroup& group) { return group.GetID() == id; });
}

QelGroup* QelNet::QueryGroupByName(const Core::String& name, QelPlayer* owner) const
{
    return FindGroup(groups_, owner != nullptr ? owner : localPlayer_.Get(),
                     [&name](const QelGroup& group) { return group.GetName() == name; });
}

} // namespace Zorvex
