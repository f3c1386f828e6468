#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"

#include <cstdint>
#include <vector>

namespace Input {
class Keyboard;
class Mouse;
} // namespace Input

namespace Zorvex {

class GameObject;

// The network identity of a replicated object: the owning player's id and the
// object's network id number.
class NetObjectID : public Core::Object {
public:
    NetObjectID(std::int32_t ownerId, std::int32_t id) : ownerId_(ownerId), id_(id) {}

    std::int32_t GetID() const { return id_; }
    std::int32_t GetOwnerID() const { return ownerId_; }

private:
    std::int32_t ownerId_;
    std::int32_t id_;
};

// One player of a network session. Without a session the only player is none, so
// nothing hands one out yet; the keyboard and mouse are the player's input.
class QelPlayer : public Core::Object {
public:
    QelPlayer(std::int32_t id, Input::Keyboard* keyboard, Input::Mouse* mouse)
        : id_(id), keyboard_(keyboard), mouse_(mouse)
    {
    }

    std::int32_t GetID() const { return id_; }
    Input::Keyboard* GetKeyboard() const { return keyboard_; }
    Input::Mouse* GetMouse() const { return mouse_; }

private:
    std::int32_t id_;
    Input::Keyboard* keyboard_;
    Input::Mouse* mouse_;
};

// The replication components of one object; empty until sessions replicate.
class QelComponentManager : public Core::Object {};

// One session advertised on the network: a plain value, copied as a whole.
class QelBroadcast {
public:
    QelBroadcast() = default;

    const Core::String& GetHostName() const { return sessionName_; }
    const Core::String& GetNetworkID() const { return networkId_; }
    Network::Address GetSessionAddress() const { return sessionAddress_; }
    std::int32_t GetMaxPlayers() const { return maxPlayers_; }
    std::int32_t GetPlayersNumber() const { return players_; }
    float GetAge() const { return age_; }
    bool IsPasswordProtected() const { return passwordFlag_ != 0; }

private:
    Core::String sessionName_;
    Core::String networkId_;
    Network::Address sessionAddress_;
    std::int32_t maxPlayers_ = 0;
    std::int32_t players_ = 0;
    float age_ = 0.0f;            // seconds since the last advertisement
    std::uint8_t passwordFlag_ = 0;
};

// The game's network layer. This build never opens a session: every query answers
// false or null, the session list is empty and the per-frame calls do nothing, so
// every game runs as a single, local one.
class QelNet {
public:
    bool IsConnected() const { return false; }
    bool IsHost() const { return false; }
    QelPlayer* GetLocalPlayer() const { return nullptr; }
    QelPlayer* QueryPlayer(std::int32_t playerId) const { return nullptr; }
    // False: nothing was active.
    bool Shutdown() { return false; }

    bool AddNetObject(const Core::SmartPointer<GameObject>& object, std::int32_t layerIndex, QelPlayer* owner)
    {
        return false;
    }
    bool RemoveNetObject(const Core::SmartPointer<GameObject>& object) { return false; }
    GameObject* FindBaseNetObject(const Core::String& networkName) const { return nullptr; }
    void ClearBaseNetObjects() {}
    void RemoveAllNetObjects() {}

    const std::vector<QelBroadcast>& GetSessionList() const { return sessions_; }
    void UpdatePlayerInput(float dt) {}
    void Update(float dt) {}

private:
    std::vector<QelBroadcast> sessions_;
};

} // namespace Zorvex
