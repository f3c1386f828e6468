#pragma once

#include "core/Core_Base.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"

#include <cstdint>

struct luaL_Reg;

namespace Zorvex {

struct Advertisement;

// One session heard on the network: a plain value, copied as a whole.
class QelBroadcast : public Core::Base {
public:
    QelBroadcast() = default;
    // Script construction: reads nothing from the script; the same as the default.
    explicit QelBroadcast(lua_State*) {}
    // Age 0, the rest as advertised.
    explicit QelBroadcast(const Advertisement& advertisement);

    // The session name.
    const Core::String& GetHostName() const { return sessionName_; }
    const Core::String& GetNetworkID() const { return networkId_; }
    // The address to join.
    Network::Address GetSessionAddress() const { return sessionAddress_; }
    std::int32_t GetMaxPlayers() const { return maxPlayers_; }
    std::int32_t GetPlayersNumber() const { return players_; }
    bool IsPasswordProtected() const { return passwordFlag_ != 0; }
    // Seconds since the last advertisement of the session.
    float GetAge() const { return age_; }
    void AddAge(float seconds) { age_ += seconds; }

    int PushToScript(lua_State* state) override;
    // The script methods of "QelBroadcast" (Zorvex_QelBroadcastScript.cpp).
    static const luaL_Reg* ScriptMethods();

private:
    Core::String sessionName_;
    Core::String networkId_;
    Network::Address sessionAddress_;
    std::int32_t maxPlayers_ = 0;
    std::int32_t players_ = 0;
    float age_ = 0.0f;
    std::uint8_t passwordFlag_ = 0;
};

} // namespace Zorvex
