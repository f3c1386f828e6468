#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"
#include "zorvex/Zorvex_QelPlayer.h"

#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace Zorvex {

// A named set of players that text and data can be addressed to, kept sorted by
// player id with no id twice, so that adding and finding a member by id take a
// binary search (a member's id must not change while it is a member, unless the
// group is sorted again). A group made on a client is owned by that client's
// player; the host tells groups of different clients apart by their owner.
//
// Ids: the all-players group is always 1, the wire's "everybody"; every other
// group takes the next id of a process-wide counter, from 2 on.
class QelGroup : public Core::Object {
public:
    static constexpr std::int32_t kAllPlayersId = 1;

    QelGroup() = default;
    // Takes a new group id.
    QelGroup(const Core::String& name, QelPlayer* owner);
    // The all-players group "All_Players": id 1, no owner.
    static Core::SmartPointer<QelGroup> CreateAllPlayers();

    const Core::String& GetName() const { return name_; }
    std::int32_t GetID() const { return id_; }
    void SetID(std::int32_t id) { id_ = id; }
    QelPlayer* GetOwner() const { return owner_.Get(); }
    void SetOwner(QelPlayer* owner) { owner_ = owner; }

    // False for null or an id that is a member's already.
    bool AddPlayer(QelPlayer* player);
    bool HasPlayer(const QelPlayer* player) const;
    QelPlayer* QueryPlayer(std::int32_t id) const;
    QelPlayer* FindPlayerByName(const Core::String& name) const;
    // Same port and IPv4 address.
    QelPlayer* FindPlayerByAddress(const Network::Address& address) const;
    // The first member with the id or name; false when there is none.
    bool RemovePlayer(std::int32_t id);
    bool RemovePlayer(const Core::String& name);
    void Clear() { members_.clear(); }
    void Sort();
    // A copy of the members, in id order.
    std::vector<QelPlayer*> GetPlayers() const;
    const std::vector<Core::SmartPointer<QelPlayer>>& GetMembers() const { return members_; }

    int PushToScript(lua_State* state) override;
    // The script methods of "QelGroup" (Zorvex_QelGroupScript.cpp).
    static const luaL_Reg* ScriptMethods();
    const char* GetClassName() const override { return "Zorvex::QelGroup"; }
    const char* GetScriptClassName() const override { return "QelGroup"; }
    // The member count.
    std::uint32_t GetSize() const override { return static_cast<std::uint32_t>(members_.size()); }

private:
    // The first member whose id is not below the id.
    std::vector<Core::SmartPointer<QelPlayer>>::const_iterator LowerBound(std::int32_t id) const;
    template <class Matches>
    QelPlayer* FindFirst(Matches matches) const;
    template <class Matches>
    bool RemoveFirst(Matches matches);

    Core::String name_;
    std::int32_t id_ = 0;
    Core::SmartPointer<QelPlayer> owner_;
    std::vector<Core::SmartPointer<QelPlayer>> members_;
};

} // namespace Zorvex
