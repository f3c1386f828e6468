#pragma once

#include "core/Core_Base.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"
#include "network/Network_Manager.h"
#include "network/Network_NetworkEvent.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_NetMessage.h"
#include "zorvex/Zorvex_NetworkFile.h"
#include "zorvex/Zorvex_QelBroadcast.h"
#include "zorvex/Zorvex_QelComponent.h"
#include "zorvex/Zorvex_QelGroup.h"
#include "zorvex/Zorvex_QelPlayer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct luaL_Reg;

namespace Network {
class Qel_Session;
}

namespace Zorvex {

class GameObject;
class Layer;

// The game's LAN multiplayer layer. One peer hosts a session and is the
// authority; clients find it by its advertisement, join with a name and a
// password and then talk only to the host, which relays text and data, sends the
// level and the replicated objects' state every network tick, and takes the
// clients' keyboard and mouse state.
//
// Sockets of the session, by id: 0 advertisement (host), 1 discovery (client),
// 2 listening stream (host; every reliable message to a client goes over its
// accepted connection), 3 stream to the host (client), 4 datagrams (host, bound
// like 2), 5 datagrams (client, bound like 3).
//
// What comes in is checked before it is used: each payload is read within its
// bytes, and each type is taken only from the peer and socket that may send it
// (a client takes everything but advertisements from its host alone; the host
// takes each player's messages only from that player's connection or datagram
// address). Anything else is dropped and the connection kept.
//
// Threads: everything runs on the main thread. The session dispatches its events
// polled, inside Update and inside JoinSession's wait, so the handlers run there;
// the layer takes no lock. One layer is active per process (the one Initialize
// made current); the handlers reach it through that pointer.
class QelNet : public Core::Base {
public:
    // The session's sockets (see above).
    enum SocketId : std::int32_t {
        kAdvertisingSocket = 0,
        kDiscoverySocket = 1,
        kListeningSocket = 2,
        kHostStream = 3,
        kHostDatagrams = 4,
        kClientDatagrams = 5,
    };

    // How long JoinSession waits for the connect and for the answer, by default.
    static constexpr std::int32_t kDefaultJoinTimeOutMilliseconds = 5000;
    // What the host keeps of a client's groups (type 5): names of at most this many
    // bytes, at most this many groups per player; more are dropped.
    static constexpr std::int32_t kMaxGroupNameBytes = 256;
    static constexpr std::int32_t kMaxGroupsPerPlayer = 64;
    // The most players a session may hold, the host's own included: a host opens
    // no larger session, and a client keeps no more players than the session it
    // joined advertised, nor than this.
    static constexpr std::int32_t kMaxSessionPlayers = 256;
    // A joined client that hears nothing from its host for this long (seconds of its
    // frames) takes the session as lost: a frozen host, or a pulled cable, closes no
    // socket.
    static constexpr float kHostSilenceSeconds = 20.0f;
    // What a client keeps of the sessions it hears: at most this many, with names
    // and network ids of at most this many bytes; other advertisements are dropped.
    static constexpr std::size_t kMaxDiscoveredSessions = 256;
    static constexpr std::size_t kMaxSessionNameBytes = 256;

    // Starts the transport and makes the all-players group (id 1).
    QelNet();
    // Script construction: reads nothing from the script and makes the same layer as
    // the default constructor, all-players group included, which every player
    // operation needs.
    explicit QelNet(lua_State* state);
    // Removes the session and every group; no message goes to the game.
    ~QelNet() override;
    QelNet(const QelNet&) = delete;
    QelNet& operator=(const QelNet&) = delete;

    // Creates the session (polled events with the two limits, in ms) and, for a
    // client, opens the discovery socket on the broadcast port. Ticks per second 0
    // counts as 1; a game port of 0 lets the system choose. False, changing
    // nothing, while a layer is active in the process or when the session or the
    // discovery socket cannot open.
    bool Initialize(bool hostRole, NetMessageCallback callback, const Core::String& sessionName,
                    const Core::String& password, std::int32_t eventTimeBudget, std::int32_t eventIdleLimit,
                    std::int32_t ticksPerSecond, std::uint16_t broadcastPort, std::uint16_t gamePort);
    // Host: listens on the local address and the game port, opens the datagram
    // socket, starts the advertisement (interval in seconds), makes the host's
    // player. False without effect unless initialised as host and not hosting, for
    // more than kMaxSessionPlayers players or a name longer than
    // QelPlayer::kMaxNameBytes; a failure half way closes what it opened.
    bool HostSession(const Core::String& playerName, std::int32_t maxPlayers, std::int32_t broadcastMode,
                     float broadcastInterval);
    // Client: connects, sends the join request and waits for the answer, both
    // within the join time-out. False when refused (the game got message 3 with the
    // code; the local player goes at the next pump), unanswered or unreachable, and
    // at once for a name longer than QelPlayer::kMaxNameBytes. A joined client keeps
    // as many players as the session advertised it holds (AdvertisedMaxPlayers);
    // records of more are dropped. It takes the session as lost (message 8, as when
    // the connection closes) when the host stays silent for kHostSilenceSeconds.
    bool JoinSession(const Core::String& playerName, const Network::Address& sessionAddress,
                     const Core::String& password);
    void SetJoinTimeOut(std::int32_t milliseconds) { joinTimeOut_ = milliseconds; }
    // Ends the session without any message to the game; groups other than the
    // all-players group, the discovered sessions and the network id stay. False
    // when not initialised.
    bool Shutdown();

    // Once per frame, dt in seconds: ages the discovered sessions, pumps the
    // events and, once per network tick, sends the input (client) or the level
    // name and object states (host); the host pings and refreshes its advertisement
    // every frame.
    virtual void Update(float dt);
    // Clears the replicated keyboards, so each shows a type 14 message for one frame.
    void UpdatePlayerInput();

    // Host: to every member of the target (all players when null) but the local
    // player, on the reliable or the datagram socket; true when every send
    // succeeded. Client: to the host whatever the target. Datagrams go to the system
    // together at the end of the frame's Update, or sooner (Qel_Session::Send).
    bool Send(std::int32_t type, const void* data, std::int32_t size, QelGroup* target, bool reliable);
    bool SendToPlayer(std::int32_t type, const void* data, std::int32_t size, QelPlayer* player, bool reliable);

    // Text and data. Echo gives the local game the message too once it is sent. A
    // message to one player carries that player's id negated as recipient, and a
    // host delivers it to that player alone. The negated id is what tells a host
    // that a client's message is for one player: with recipient 1 (everybody) a
    // data message would be relayed to every player, and a bare player id would be
    // read as a group's id.
    bool SendTextMessage(bool reliable, const Core::String& text, bool echo);
    bool SendTextMessageToGroup(bool reliable, const Core::String& text, QelGroup* group, bool echo);
    bool SendTextMessageToPlayer(bool reliable, const Core::String& text, QelPlayer* player, bool echo);
    bool SendDataMessage(bool reliable, std::int32_t dataType, std::int32_t size, const void* data, bool echo);
    bool SendDataMessageToGroup(bool reliable, std::int32_t dataType, std::int32_t size, const void* data,
                                QelGroup* group, bool echo);
    bool SendDataMessageToPlayer(bool reliable, std::int32_t dataType, std::int32_t size, const void* data,
                                 QelPlayer* player, bool echo);

    // Players and groups.
    void AddPlayer(QelPlayer* player);
    bool RemovePlayer(QelPlayer* player);
    bool SendPlayerList(QelPlayer* player);
    bool CreateGroup(QelGroup* group);
    bool DestroyGroup(QelGroup* group);
    // The first group with the id (or name) whose owner is null or the owner
    // (null meaning the local player).
    QelGroup* QueryGroup(std::int32_t id, QelPlayer* owner) const;
    QelGroup* QueryGroupByName(const Core::String& name, QelPlayer* owner) const;
    QelGroup* GetAllPlayers() const { return allPlayers_.Get(); }

    bool IsHost() const { return hostRole_; }
    bool IsHosting() const { return hosting_; }
    bool IsJoined() const { return joined_; }
    bool IsInitialized() const { return session_ != nullptr; }
    // A local player exists and the session is open (host) or joined (client).
    bool IsConnected() const;
    QelPlayer* GetLocalPlayer() const { return localPlayer_.Get(); }
    std::vector<QelPlayer*> GetSessionPlayers() const { return allPlayers_->GetPlayers(); }
    std::int32_t GetSessionPlayersNumber() const { return static_cast<std::int32_t>(allPlayers_->GetSize()); }
    QelPlayer* QueryPlayer(std::int32_t playerId) const { return allPlayers_->QueryPlayer(playerId); }
    QelPlayer* FindPlayerByName(const Core::String& name) const { return allPlayers_->FindPlayerByName(name); }
    const Network::Address& GetHostAddress() const { return hostAddress_; }
    // Ticks counted in the last whole second (at least 1).
    std::int32_t GetTicksPerSecond() const { return measuredTicksPerSecond_; }
    // Grows the shared send buffer to at least size bytes (never shrinks).
    void ReserveSendBuffer(std::uint32_t size);
    std::int32_t GetIntegerSetting() const { return integerSetting_; }
    void SetIntegerSetting(std::int32_t value) { integerSetting_ = value; }
    const Core::String& GetNetworkID() const { return networkId_; }
    void SetNetworkID(const Core::String& id) { networkId_ = id; }
    Network::Qel_Session* GetSession() const { return session_; }

    // Discovery.
    void AddDiscoveredSession(const QelBroadcast& entry);
    // Ages every entry by dt seconds and drops those at the time-out or older.
    void ExpireSessions(float dt);
    void SearchSessions();
    const std::vector<QelBroadcast>& GetSessionList() const { return sessions_; }
    float GetBroadcastTimeOut() const { return broadcastTimeOut_; }
    void SetBroadcastTimeOut(float seconds) { broadcastTimeOut_ = seconds; }
    // Host: the advertisement with the current player count. False unless hosting.
    bool UpdateAdvertisement();

    // Replicated objects.
    bool AddNetObject(const Core::SmartPointer<GameObject>& object, std::int32_t layerIndex, QelPlayer* owner);
    bool RemoveNetObject(const Core::SmartPointer<GameObject>& object);
    bool AddBaseNetObject(GameObject* object, const Core::String& networkName);
    GameObject* FindBaseNetObject(const Core::String& networkName) const;
    void ClearBaseNetObjects() { baseObjects_.clear(); }
    void RemoveAllNetObjects();
    bool RegisterNetObject(GameObject* object);
    bool UnregisterNetObject(GameObject* object);
    // The first replicated object not removed from its world with the owner and id.
    GameObject* FindNetObject(std::int32_t ownerId, std::int32_t objectId) const;
    void RemoveNetObjectsControlledBy(QelPlayer* player);
    // Client: after a level switch, asks the host for its replicated objects
    // (type 16). False on the host or while not joined.
    bool SendLevelReady();
    // Host: every replicated object to the player as type 13, also when there is none.
    void SendFullObjectList(QelPlayer* player);
    const std::vector<Core::SmartPointer<GameObject>>& GetNetObjects() const { return netObjects_; }
    // Host: keeps the object's components, merged into the entry the object has
    // already. False unless hosting or for null.
    bool RegisterObjectComponent(QelObjectComponent* objectComponent);

    // Pushes the layer as the script class "QelNet".
    int PushToScript(lua_State* state) override;
    // The script methods of "QelNet" (Zorvex_QelNetScript.cpp).
    static const luaL_Reg* ScriptMethods();

    // The session's handlers; they act on the active layer and keep no block.
    static bool HostDispatch(Network::NetworkEvent* event);
    static bool ClientDispatch(Network::NetworkEvent* event);

private:
    // A host's last ping to one player: when it went and whether it was answered.
    struct PingRecord {
        std::int32_t playerId;
        double sendTime;
        bool answered;
    };

    // Steps of Update.
    bool TakeTick(float dt);
    void MeasureTicks(float dt);
    void SendInput();
    void PumpEvents();
    void SendLevelAndObjectStates();
    // Client: a host silent for kHostSilenceSeconds ends the joined session, as a
    // closed connection does.
    void LeaveSilentHost();

    // Host and client handling of one event (Zorvex_QelNetMessages.cpp).
    void HandleHostEvent(const Network::NetworkEvent& event);
    void HandleClientEvent(const Network::NetworkEvent& event);
    void HandleHostMessage(const Network::NetworkEvent& event);
    void HandleClientMessage(const Network::NetworkEvent& event);
    // The member whose address is the event's sender, or null.
    QelPlayer* SenderOf(const Network::NetworkEvent& event) const;
    bool IsFromHost(const Network::NetworkEvent& event) const;
    // The close of a socket whose id an open socket has taken since.
    bool IsStaleClose(const Network::NetworkEvent& event) const;
    void HandleAdvertisement(const std::uint8_t* payload, std::int32_t size);
    // The most players of the discovered session at the address (kMaxSessionPlayers
    // for one not heard of), never above kMaxSessionPlayers.
    std::int32_t AdvertisedMaxPlayers(const Network::Address& address) const;
    void HandleJoinRequest(const Network::NetworkEvent& event);
    std::int32_t JudgeJoinRequest(const Core::String& password, QelPlayer& joiner);
    void HandleJoinAnswer(const std::uint8_t* payload, std::int32_t size);
    void HandlePlayerRecord(const std::uint8_t* payload, std::int32_t size);
    void HandlePlayerRemoved(const std::uint8_t* payload, std::int32_t size);
    void HandleGroupCreated(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size);
    void HandleGroupDestroyed(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size);
    void HandleHostText(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size);
    void HandleHostData(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size);
    void HandleClientText(const std::uint8_t* payload, std::int32_t size);
    void HandleClientData(const std::uint8_t* payload, std::int32_t size);
    // The members a client's text or data goes to (group, or one player for a
    // negative recipient); null when it names nothing the sender may reach.
    bool RelayTarget(QelPlayer& sender, std::int32_t recipient, QelGroup*& group, QelPlayer*& player) const;
    void Relay(std::int32_t type, const std::uint8_t* payload, std::int32_t size, QelGroup* group, QelPlayer* player);
    void HandleInput(QelPlayer& sender, std::int32_t type, const std::uint8_t* payload, std::int32_t size);
    void HandlePing(const std::uint8_t* payload, std::int32_t size);
    void HandlePingAnswer(QelPlayer& sender, const std::uint8_t* payload, std::int32_t size);
    void SendPings();

    // Text and data to a group, or to one player when player is set.
    bool SendText(bool reliable, const Core::String& text, std::int32_t recipient, QelGroup* group,
                  QelPlayer* player, bool echo);
    bool SendData(bool reliable, std::int32_t dataType, std::int32_t size, const void* data, std::int32_t recipient,
                  QelGroup* group, QelPlayer* player, bool echo);

    // Replication (Zorvex_QelNetObjects.cpp). A null sender is the host (client side).
    void HandleObjectRemoved(QelPlayer* sender, const std::uint8_t* payload, std::int32_t size);
    void HandleObjectCreated(const std::uint8_t* payload, std::int32_t size);
    void HandleObjectState(const std::uint8_t* payload, std::int32_t size);
    void HandleFullObjectList(const std::uint8_t* payload, std::int32_t size);
    void HandleLevelName(const std::uint8_t* payload, std::int32_t size);
    // Reads one entry (layer index, network name, record) and inserts the copy;
    // false when it cannot (no base object, no such layer, a failed record), after
    // which nothing more of the file can be read in step.
    bool CreateCopy(NetworkFile& file);
    // Layer index, network name and the object's network record.
    void WriteCreation(NetworkFile& file, GameObject& object);

    // A player that leaves: the groups it owns go, and it leaves every other group.
    void RemoveGroupsOf(QelPlayer& player);

    // Session steps.
    bool StartAdvertisement();
    bool ExchangeJoin(const Core::String& password);
    bool AwaitJoinAnswer();
    void LeaveJoin();
    void EndSession();
    void ClearSessionState();
    bool SendOn(std::int32_t socketId, std::int32_t type, const void* data, std::int32_t size,
                const Network::Address& destination);
    // Gives the game the message (held for the call) when a callback is set; its
    // answer, or true without one.
    bool Notify(const Core::SmartPointer<NetMessage>& message);
    void NotifySession(std::int32_t type, const Network::Address& address);
    void NotifyPlayer(std::int32_t type, QelPlayer* player);

    Network::Qel_Network_Manager manager_;
    Network::Qel_Session* session_ = nullptr;
    NetMessageCallback callback_ = nullptr;
    std::int32_t eventIdleLimit_ = 0;
    std::int32_t eventTimeBudget_ = 0;
    bool hostRole_ = false;
    bool hosting_ = false;
    bool joined_ = false;
    // JoinSession is waiting for the answer: the only time a join answer is taken.
    bool awaitingJoinAnswer_ = false;
    // Shutdown is closing the session: the events of that close change nothing.
    bool closing_ = false;
    std::uint16_t broadcastPort_ = 0;
    std::uint16_t gamePort_ = 0;
    std::int32_t broadcastMode_ = 0;
    float broadcastInterval_ = 0.0f;
    std::int32_t maxPlayers_ = 0;
    // Client: the most players the joined session holds, and the seconds of frames
    // since the host was last heard.
    std::int32_t sessionMaxPlayers_ = kMaxSessionPlayers;
    float hostSilence_ = 0.0f;
    std::int32_t ticksPerSecond_ = 1;
    std::int32_t measuredTicksPerSecond_ = 1;
    std::int32_t tickCounter_ = 0;
    float tickInterval_ = 1.0f;
    float tickAccumulator_ = 0.0f;
    float secondAccumulator_ = 0.0f;
    std::int32_t joinTimeOut_ = kDefaultJoinTimeOutMilliseconds;
    // One scratch buffer for every outgoing payload; only grows.
    std::vector<std::uint8_t> sendBuffer_;
    // The host's recipients of the message going out, reused message after message.
    std::vector<Network::Address> destinations_;
    // The object records going out and the one being read, reused message after
    // message so that replication allocates nothing once they have grown.
    NetworkFile sendFile_;
    NetworkFile receiveFile_;
    std::vector<QelBroadcast> sessions_;
    // The place of each discovered session in sessions_, by its address.
    std::unordered_map<std::uint64_t, std::size_t> sessionIndex_;
    float broadcastTimeOut_ = 0.5f;
    std::int32_t integerSetting_ = 8;
    Core::SmartPointer<QelGroup> allPlayers_;
    std::vector<Core::SmartPointer<QelGroup>> groups_;
    Core::SmartPointer<QelPlayer> localPlayer_;
    Network::Address hostAddress_;
    std::vector<Core::SmartPointer<GameObject>> netObjects_;
    std::vector<Core::SmartPointer<GameObject>> baseObjects_;
    std::vector<Core::SmartPointer<QelObjectComponent>> objectComponents_;
    Core::String networkId_;
    std::vector<PingRecord> pings_;
};

} // namespace Zorvex
