#pragma once

// The game's network layer and what it hands out: players, groups, discovered
// sessions, messages, replicated objects' identities.
#include "core/Core_Object.h"
#include "zorvex/Zorvex_NetMessage.h"
#include "zorvex/Zorvex_QelBroadcast.h"
#include "zorvex/Zorvex_QelComponent.h"
#include "zorvex/Zorvex_QelGroup.h"
#include "zorvex/Zorvex_QelNet.h"
#include "zorvex/Zorvex_QelPlayer.h"

#include <cstdint>

namespace Zorvex {

// The network identity of a replicated object: its id, the owning player's id,
// and whether this peer made it.
class NetObjectID : public Core::Object {
public:
    // A new identity made here: takes the next id of the process-wide object
    // counter (the first is 1), local set.
    NetObjectID(std::int32_t ownerId, bool local);
    // An identity received from a peer, or kept through a change of owner.
    NetObjectID(std::int32_t ownerId, std::int32_t id) : ownerId_(ownerId), id_(id) {}

    std::int32_t GetID() const { return id_; }
    std::int32_t GetOwnerID() const { return ownerId_; }
    bool IsLocal() const { return local_ != 0; }

    const char* GetClassName() const override { return "Zorvex::NetObjectID"; }
    std::uint32_t GetSize() const override { return sizeof(NetObjectID); }

private:
    std::int32_t ownerId_;
    std::int32_t id_;
    std::uint8_t local_ = 0;
};

} // namespace Zorvex
