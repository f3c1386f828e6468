/*
 * Runs the multiplayer layer's session lifecycle and its per-frame loop. Initialize creates the
 * session and makes this layer the one the static dispatch handlers reach. HostSession or
 * JoinSession then opens the sockets of its role, and Shutdown or the destructor removes the
 * session again. Each frame, Update ages discovered sessions, pumps polled events into the host or
 * client handlers, sends input or object states once per network tick and flushes the queued
 * datagrams. Every outgoing payload is written into the one shared sendBuffer_, so each is sent
 * before the next writer is made on it.
 */
#include "zorvex/Zorvex_QelNet.h"

#include "core/Core_ScriptObject.h"
#include "core/Core_Stopwatch.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "network/Network_Session.h"
#include "zorvex/Zorvex_GameObject.h"
#include "network/Network_Socket.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <algorithm>

namespace Zorvex {

namespace {

// The layer Initialize made current; the session handlers reach it through this.
QelNet* activeLayer = nullptr;

// Flags for the datagram sockets and, once a join succeeds, for the host stream: served by the
// transport's IO thread and non-blocking.
constexpr std::int32_t kServed = Network::Socket::kServedByIOThread;
constexpr std::int32_t kNonBlocking = Network::Socket::kNonBlocking;

// A connection to the host until its join is accepted: a join request is small, it
// comes within the join time-out, and few joiners wait at once. Past these the host
// closes the connection, so that peers that never join cannot pin its memory.
constexpr Network::Qel_Session::AdmissionLimits kJoinLimits{
    .maxMessageLength = 4096, .timeoutMilliseconds = QelNet::kDefaultJoinTimeOutMilliseconds, .maxWaiting = 16};

} // namespace

// allPlayers_ is built in the initializer list so that it exists before the body puts it into
// groups_.
QelNet::QelNet() : allPlayers_(QelGroup::CreateAllPlayers())
{
    manager_.Startup();
    // The all-players group stays as the first entry of groups_ for the layer's lifetime, since
    // ClearSessionState only empties its members.
    groups_.push_back(allPlayers_);
}

QelNet::QelNet(lua_State*) : QelNet() {}

QelNet::~QelNet()
{
    // Raised before the sessions are removed, so the close events that removal produces are
    // ignored by both dispatchers.
    closing_ = true;
    manager_.RemoveAllSessions();
    session_ = nullptr;
    groups_.clear();
    // Only a layer that is itself active gives up the claim, so destroying an inactive layer
    // leaves another's session reachable.
    if (activeLayer == this) {
        activeLayer = nullptr;
    }
}

bool QelNet::Initialize(bool hostRole, NetMessageCallback callback, const Core::String& sessionName,
                        const Core::String& password, std::int32_t eventTimeBudget, std::int32_t eventIdleLimit,
                        std::int32_t ticksPerSecond, std::uint16_t broadcastPort, std::uint16_t gamePort)
{
    // Fails whether this layer or another holds the claim, so a second Initialize without Shutdown
    // always returns false.
    if (activeLayer != nullptr || session_ != nullptr) {
        return false;
    }
    // Claimed before the session exists and released on every failure path below, so a failed
    // Initialize leaves no layer active.
    activeLayer = this;
    // A client's own session gets an empty password, and the next call then marks it as not
    // password protected.
    const Core::String sessionPassword = hostRole ? password : Core::String();
    session_ = manager_.CreateSession(sessionName, sessionPassword, !sessionPassword.empty(),
                                      hostRole ? &QelNet::HostDispatch : &QelNet::ClientDispatch, 0, false, 0, 0, 1);
    // A client that cannot open discovery gets no session; closing_ is raised around the removal
    // so its close events reach no handler.
    if (session_ != nullptr && !hostRole && !session_->OpenDiscoverySocket(broadcastPort)) {
        closing_ = true;
        manager_.RemoveSession(session_);
        closing_ = false;
        session_ = nullptr;
    }
    if (session_ == nullptr) {
        activeLayer = nullptr;
        return false;
    }
    hostRole_ = hostRole;
    callback_ = callback;
    broadcastPort_ = broadcastPort;
    gamePort_ = gamePort;
    eventTimeBudget_ = eventTimeBudget;
    eventIdleLimit_ = eventIdleLimit;
    // A rate of 0 or below counts as 1, so the interval stays finite; for example 20 ticks per
    // second gives 0.05 seconds.
    ticksPerSecond_ = std::max(ticksPerSecond, 1);
    tickInterval_ = 1.0f / static_cast<float>(ticksPerSecond_);
    // A new session counts its ticks afresh.
    tickAccumulator_ = 0.0f;
    secondAccumulator_ = 0.0f;
    tickCounter_ = 0;
    measuredTicksPerSecond_ = 1;
    return true;
}

bool QelNet::HostSession(const Core::String& playerName, std::int32_t maxPlayers, std::int32_t broadcastMode,
                         float broadcastInterval)
{
    // Fails with nothing opened when not initialised as host, already hosting, or given too many
    // players or too long a name.
    if (session_ == nullptr || !hostRole_ || hosting_ || maxPlayers > kMaxSessionPlayers ||
        playerName.Size() > QelPlayer::kMaxNameBytes) {
        return false;
    }
    // A game port of 0 leaves the choice of port to the system.
    const Network::Address listenAddress(session_->GetLocalAddressText().c_str(), gamePort_);
    session_->SetAdmissionLimits(kJoinLimits);
    if (!session_->StartListening(listenAddress, maxPlayers)) {
        return false;
    }
    maxPlayers_ = maxPlayers;
    // The host address is read back from the listening socket, and the datagram socket below binds
    // to that same address.
    session_->GetSocketAddress(kListeningSocket, hostAddress_);
    hostAddress_.UpdateHostName();
    broadcastMode_ = broadcastMode;
    broadcastInterval_ = broadcastInterval;
    if (session_->OpenSocket(kHostDatagrams, Network::Socket::kDatagram, hostAddress_, kServed, kNonBlocking) ==
        nullptr) {
        // Each failure closes what this call opened so far, so a later HostSession can listen
        // again.
        session_->StopListening(false);
        return false;
    }
    if (!StartAdvertisement()) {
        // Nothing of a failed start stays open, so the next attempt can succeed.
        session_->CloseSocket(kHostDatagrams, false);
        session_->StopListening(false);
        return false;
    }
    // The game hears of the session before hosting_ is set and before the host's player exists, so
    // a Send from the callback returns false.
    NotifySession(NetMessage::kSessionHosted, hostAddress_);
    hosting_ = true;
    localPlayer_ = QEL_NEW QelPlayer(playerName, true, true, hostAddress_);
    // The host's player takes its id here itself.
    localPlayer_->AssignNewID();
    AddPlayer(localPlayer_.Get());
    return true;
}

bool QelNet::StartAdvertisement()
{
    Advertisement advertisement;
    advertisement.address = hostAddress_;
    advertisement.maxPlayers = maxPlayers_;
    // A new advertisement counts only the host; UpdateAdvertisement refreshes the count later.
    advertisement.players = 1;
    advertisement.passwordFlag = session_->IsPasswordProtected() ? 1 : 0;
    advertisement.name = session_->GetName();
    advertisement.networkId = networkId_;
    PayloadWriter writer(sendBuffer_);
    advertisement.Write(writer);
    // Seconds become milliseconds, truncated: an interval of 0.5 gives 500.
    const auto intervalMilliseconds = static_cast<std::int32_t>(broadcastInterval_ * 1000.0f);
    return session_->StartBroadcast(broadcastPort_, broadcastMode_, intervalMilliseconds, kAdvertisement,
                                    writer.GetData(), writer.GetSize(), 0);
}

bool QelNet::JoinSession(const Core::String& playerName, const Network::Address& sessionAddress,
                         const Core::String& password)
{
    // Fails while already joined or holding a local player, so one join must be undone before
    // another starts.
    if (session_ == nullptr || hostRole_ || joined_ || localPlayer_.Get() != nullptr ||
        playerName.Size() > QelPlayer::kMaxNameBytes) {
        return false;
    }
    // The player cap comes from the discovered advertisement, taken before connecting.
    sessionMaxPlayers_ = AdvertisedMaxPlayers(sessionAddress);
    // The join time-out also bounds the connect below.
    session_->SetWaitLimit(joinTimeOut_);
    if (session_->OpenSocket(kHostStream, Network::Socket::kStream, Network::Address(), 0, 0) == nullptr) {
        return false;
    }
    Network::Address local;
    // Datagram socket 5 binds to the stream's local address, so both of this client's sockets
    // share that address.
    if (!session_->Connect(kHostStream, sessionAddress) || !session_->GetSocketAddress(kHostStream, local) ||
        session_->OpenSocket(kClientDatagrams, Network::Socket::kDatagram, local, kServed, kNonBlocking) ==
            nullptr) {
        session_->CloseSocket(kHostStream, false);
        return false;
    }
    local.UpdateHostName();
    localPlayer_ = QEL_NEW QelPlayer(playerName, true, false, local);
    AddPlayer(localPlayer_.Get());
    hostAddress_ = sessionAddress;
    // Unsent or unanswered: LeaveJoin drops the local player and closes both sockets.
    if (!ExchangeJoin(password)) {
        LeaveJoin();
        return false;
    }
    // Answered but joined_ still false means the host refused.
    if (!joined_) {
        // Refused: the game has the code; the local player leaves when the close of
        // socket 3 reaches the handler.
        session_->CloseSocket(kClientDatagrams, false);
        session_->CloseSocket(kHostStream, false);
        return false;
    }
    // Once joined, the stream gets the same served mode as the datagram sockets, and its events
    // come through PumpEvents.
    session_->SetSocketMode(kHostStream, kServed);
    // The silence count starts at zero for the new session.
    hostSilence_ = 0.0f;
    NotifySession(NetMessage::kSessionJoined, hostAddress_);
    return true;
}

bool QelNet::ExchangeJoin(const Core::String& password)
{
    PayloadWriter writer(sendBuffer_);
    writer.WriteString(password);
    localPlayer_->WriteRecord(writer);
    if (!SendOn(kHostStream, kJoinRequest, writer.GetData(), writer.GetSize(), hostAddress_)) {
        return false;
    }
    // Raised only for this wait, so an answer arriving at any other time is not taken.
    awaitingJoinAnswer_ = true;
    const bool answered = AwaitJoinAnswer();
    awaitingJoinAnswer_ = false;
    return answered;
}

bool QelNet::AwaitJoinAnswer()
{
    Core::Stopwatch waited;
    waited.Start();
    std::vector<Network::NetworkEvent> events;
    // The loop ends when handling a dispatched event clears awaitingJoinAnswer_, or when time runs
    // out or a receive fails.
    while (awaitingJoinAnswer_) {
        // The time left is recomputed every round: with a 5000 ms time-out and 1200 ms spent, the
        // next wait is at most 3800 ms.
        const auto left = static_cast<std::int32_t>(joinTimeOut_ - waited.GetElapsedMilliseconds());
        if (left <= 0) {
            return false;
        }
        session_->SetWaitLimit(left);
        const bool received = session_->Receive(kHostStream, events);
        // Whatever was received is dispatched even when the receive reports failure, before the
        // loop gives up.
        session_->DispatchEventList(events);
        Network::Qel_Session::FreeEventList(events);
        if (!received) {
            return false;
        }
    }
    // The default wait comes back only on success; on failure, LeaveJoin restores it.
    session_->SetWaitLimit(Network::Qel_Session::kDefaultWaitMilliseconds);
    return true;
}

void QelNet::LeaveJoin()
{
    // The local player leaves the all-players group by id before its pointer is dropped.
    allPlayers_->RemovePlayer(localPlayer_->GetID());
    localPlayer_ = nullptr;
    joined_ = false;
    session_->SetWaitLimit(Network::Qel_Session::kDefaultWaitMilliseconds);
    session_->CloseSocket(kClientDatagrams, false);
    session_->CloseSocket(kHostStream, false);
}

bool QelNet::Shutdown()
{
    if (session_ == nullptr) {
        return false;
    }
    // Replicated objects and components go; groups other than the all-players group are kept.
    netObjects_.clear();
    baseObjects_.clear();
    objectComponents_.clear();
    // The close delivers the session's own SocketClosed and ConnectionClosed events;
    // the game hears nothing of them.
    closing_ = true;
    manager_.RemoveSession(session_);
    closing_ = false;
    session_ = nullptr;
    ClearSessionState();
    if (activeLayer == this) {
        activeLayer = nullptr;
    }
    return true;
}

void QelNet::ClearSessionState()
{
    hosting_ = false;
    joined_ = false;
    allPlayers_->Clear();
    localPlayer_ = nullptr;
    pings_.clear();
}

bool QelNet::IsConnected() const
{
    return localPlayer_.Get() != nullptr && (hostRole_ ? hosting_ : joined_);
}

void QelNet::ReserveSendBuffer(std::uint32_t size)
{
    if (size > sendBuffer_.size()) {
        sendBuffer_.resize(size);
    }
}

bool QelNet::SendOn(std::int32_t socketId, std::int32_t type, const void* data, std::int32_t size,
                    const Network::Address& destination)
{
    return session_ != nullptr && session_->Send(socketId, type, data, size, destination);
}

bool QelNet::Send(std::int32_t type, const void* data, std::int32_t size, QelGroup* target, bool reliable)
{
    if (hostRole_) {
        if (!hosting_) {
            return false;
        }
        destinations_.clear();
        // The recipient list is rebuilt on each call from the target, or from all players when
        // there is none, leaving out the host's own player.
        for (const Core::SmartPointer<QelPlayer>& member : (target != nullptr ? target : allPlayers_.Get())->GetMembers()) {
            if (member.Get() != localPlayer_.Get()) {
                destinations_.push_back(member->GetAddress());
            }
        }
        // Reliable sends use the listening socket, which reaches each client over its accepted
        // connection.
        const std::int32_t socketId = reliable ? kListeningSocket : kHostDatagrams;
        // A target with no one but the host counts as success, with nothing sent.
        return destinations_.empty() ||
               (session_ != nullptr && session_->SendToEach(socketId, type, data, size, destinations_));
    }
    // A client always sends to the host, whatever the target.
    return joined_ && SendOn(reliable ? kHostStream : kClientDatagrams, type, data, size, hostAddress_);
}

bool QelNet::SendToPlayer(std::int32_t type, const void* data, std::int32_t size, QelPlayer* player, bool reliable)
{
    if (!hostRole_) {
        // A client passes a null target, so the message goes to the host whichever player is
        // named.
        return Send(type, data, size, nullptr, reliable);
    }
    return hosting_ && player != nullptr &&
           SendOn(reliable ? kListeningSocket : kHostDatagrams, type, data, size, player->GetAddress());
}

void QelNet::Update(float dt)
{
    if (session_ == nullptr) {
        return;
    }
    tickAccumulator_ += dt;
    secondAccumulator_ += dt;
    // Discovered sessions age in both roles, even before any join.
    ExpireSessions(dt);
    if (!hostRole_) {
        hostSilence_ += dt;
        // The client sends input before pumping; the host pumps first, so each tick's object
        // states follow the events of that frame.
        if (TakeTick(dt) && IsConnected()) {
            SendInput();
        }
        PumpEvents();
        // The silence check comes after the pump, which handles whatever arrived this frame.
        LeaveSilentHost();
    } else {
        SendPings();
        UpdateAdvertisement();
        PumpEvents();
        if (TakeTick(dt)) {
            SendLevelAndObjectStates();
        }
    }
    // What this frame queued leaves now, in batches.
    session_->FlushDatagrams();
    MeasureTicks(dt);
}

bool QelNet::TakeTick(float dt)
{
    if (tickAccumulator_ < tickInterval_) {
        return false;
    }
    ++tickCounter_;
    // At most one tick is owed at any time, however long the frame.
    tickAccumulator_ = std::min(tickAccumulator_ - tickInterval_, dt);
    return true;
}

void QelNet::MeasureTicks(float dt)
{
    if (secondAccumulator_ < 1.0f) {
        return;
    }
    // Counts the ticks since the last measurement, at least 1: for example, 20 ticks by 1.01 s
    // gives 20 and leaves min(0.01, dt).
    measuredTicksPerSecond_ = std::max(tickCounter_, 1);
    tickCounter_ = 0;
    secondAccumulator_ = std::min(secondAccumulator_ - 1.0f, dt);
}

void QelNet::PumpEvents()
{
    std::int32_t handled = 0;
    std::int32_t remaining = 0;
    // The handled and remaining counts are not used.
    session_->DispatchEvents(eventTimeBudget_, eventIdleLimit_, handled, remaining);
}

void QelNet::LeaveSilentHost()
{
    if (joined_ && localPlayer_.Get() != nullptr && hostSilence_ >= kHostSilenceSeconds) {
        // Removing the local player is how a silent host ends the joined session.
        RemovePlayer(localPlayer_.Get());
    }
}

void QelNet::SendInput()
{
    Input::Keyboard* keyboard = Input::GetMainKeyboard();
    if (keyboard != nullptr && keyboard->AnyKey()) {
        const Input::KeyTransferRecord* records = nullptr;
        std::uint32_t size = 0;
        keyboard->ExportState(records, size);
        if (size > 0) {
            PayloadWriter writer(sendBuffer_);
            // Each input payload starts with the sender's player id, followed by the exported
            // block.
            writer.WriteInt32(localPlayer_->GetID());
            writer.WriteBytes(records, static_cast<std::int32_t>(size));
            Send(kKeyboardState, writer.GetData(), writer.GetSize(), nullptr, false);
        }
    }
    Input::Mouse* mouse = Input::GetMainMouse();
    if (mouse != nullptr) {
        const void* block = nullptr;
        std::uint32_t size = 0;
        mouse->ExportState(block, size);
        if (size > 0) {
            PayloadWriter writer(sendBuffer_);
            writer.WriteInt32(localPlayer_->GetID());
            writer.WriteBytes(block, static_cast<std::int32_t>(size));
            Send(kMouseState, writer.GetData(), writer.GetSize(), nullptr, false);
        }
    }
}

void QelNet::UpdatePlayerInput()
{
    for (const Core::SmartPointer<QelPlayer>& member : allPlayers_->GetMembers()) {
        if (Input::Keyboard* keyboard = member->GetReplicatedKeyboard()) {
            // On the host, its own player's keyboard is kept; every other replicated keyboard is
            // cleared.
            if (!(hostRole_ && member.Get() == localPlayer_.Get())) {
                keyboard->Clear();
            }
        }
    }
}

bool QelNet::Notify(const Core::SmartPointer<NetMessage>& message)
{
    // Without a callback, every message counts as accepted.
    return callback_ == nullptr || callback_(message.Get());
}

void QelNet::NotifySession(std::int32_t type, const Network::Address& address)
{
    Notify(QEL_NEW NetSessionMessage(type, address));
}

void QelNet::NotifyPlayer(std::int32_t type, QelPlayer* player)
{
    Notify(QEL_NEW NetPlayerMessage(type, player));
}

int QelNet::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, "QelNet");
}

bool QelNet::HostDispatch(Network::NetworkEvent* event)
{
    // Events are ignored while closing, without an active layer, or when they reach the other
    // role's dispatcher; the result is true either way.
    if (activeLayer != nullptr && !activeLayer->closing_ && activeLayer->hostRole_ && event != nullptr) {
        activeLayer->HandleHostEvent(*event);
    }
    return true;
}

bool QelNet::ClientDispatch(Network::NetworkEvent* event)
{
    if (activeLayer != nullptr && !activeLayer->closing_ && !activeLayer->hostRole_ && event != nullptr) {
        activeLayer->HandleClientEvent(*event);
    }
    return true;
}

} // namespace Zorvex
