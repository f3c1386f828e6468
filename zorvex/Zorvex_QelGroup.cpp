/*
 * Implements player groups. Members sit in a vector sorted by id. AddPlayer inserts at the
 * lower-bound position and refuses a duplicate id, and QueryPlayer and HasPlayer binary-search
 * that vector. Finding by name or address and removing scan linearly for the first match. Group
 * ids come from one counter shared by every group in the process. CreateAllPlayers sets its fixed
 * id directly and takes no value from the counter.
 */
#include "zorvex/Zorvex_QelGroup.h"

#include "core/Core_ScriptObject.h"

#include <algorithm>

namespace Zorvex {

namespace {

// Starts at the all-players group's id, so the first group made gets 2.
std::int32_t groupIdCounter = QelGroup::kAllPlayersId;

} // namespace

// The counter is pre-incremented: the first named group gets 2 and the next gets 3.
QelGroup::QelGroup(const Core::String& name, QelPlayer* owner) : name_(name), id_(++groupIdCounter), owner_(owner) {}

Core::SmartPointer<QelGroup> QelGroup::CreateAllPlayers()
{
    // Built through the default constructor, so the shared counter is left untouched.
    Core::SmartPointer<QelGroup> group = QEL_NEW QelGroup();
    group->name_ = "All_Players";
    group->id_ = kAllPlayersId;
    return group;
}

template <class Matches>
QelPlayer* QelGroup::FindFirst(Matches matches) const
{
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [&](const Core::SmartPointer<QelPlayer>& member) { return matches(*member); });
    // Returns a raw pointer; the group's SmartPointer keeps holding the member.
    return found != members_.end() ? found->Get() : nullptr;
}

template <class Matches>
bool QelGroup::RemoveFirst(Matches matches)
{
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [&](const Core::SmartPointer<QelPlayer>& member) { return matches(*member); });
    if (found == members_.end()) {
        return false;
    }
    members_.erase(found);
    return true;
}

std::vector<Core::SmartPointer<QelPlayer>>::const_iterator QelGroup::LowerBound(std::int32_t id) const
{
    // The search is only correct while members are sorted by id. For ids {2, 5, 9}, id 5 lands on
    // 5 and id 6 lands on 9.
    return std::lower_bound(members_.begin(), members_.end(), id,
                            [](const Core::SmartPointer<QelPlayer>& member, std::int32_t wanted) {
                                return member->GetID() < wanted;
                            });
}

bool QelGroup::AddPlayer(QelPlayer* player)
{
    if (player == nullptr) {
        return false;
    }
    const auto place = LowerBound(player->GetID());
    // An equal id at the lower bound means the player, or another with its id, is already a
    // member.
    if (place != members_.end() && (*place)->GetID() == player->GetID()) {
        return false;
    }
    // Inserting at the lower bound keeps the vector in id order.
    members_.insert(place, player);
    return true;
}

bool QelGroup::HasPlayer(const QelPlayer* player) const
{
    return player != nullptr && QueryPlayer(player->GetID()) != nullptr;
}

QelPlayer* QelGroup::QueryPlayer(std::int32_t id) const
{
    const auto found = LowerBound(id);
    // The lower bound can land on a larger id, so the id is compared before a member is returned.
    return found != members_.end() && (*found)->GetID() == id ? found->Get() : nullptr;
}

QelPlayer* QelGroup::FindPlayerByName(const Core::String& name) const
{
    return FindFirst([&name](const QelPlayer& member) { return member.GetName() == name; });
}

QelPlayer* QelGroup::FindPlayerByAddress(const Network::Address& address) const
{
    return FindFirst([&address](const QelPlayer& member) { return member.GetAddress() == address; });
}

bool QelGroup::RemovePlayer(std::int32_t id)
{
    // A linear scan is used, and erasing keeps the remaining members in order, so no re-sort
    // follows.
    return RemoveFirst([id](const QelPlayer& member) { return member.GetID() == id; });
}

bool QelGroup::RemovePlayer(const Core::String& name)
{
    return RemoveFirst([&name](const QelPlayer& member) { return member.GetName() == name; });
}

void QelGroup::Sort()
{
    // Restores id order after members' ids have changed. Being stable, it keeps members with equal
    // ids in their current relative order.
    std::stable_sort(members_.begin(), members_.end(),
                     [](const Core::SmartPointer<QelPlayer>& a, const Core::SmartPointer<QelPlayer>& b) {
                         return a->GetID() < b->GetID();
                     });
}

std::vector<QelPlayer*> QelGroup::GetPlayers() const
{
    std::vector<QelPlayer*> players;
    players.reserve(members_.size());
    for (const Core::SmartPointer<QelPlayer>& member : members_) {
        players.push_back(member.Get());
    }
    return players;
}

int QelGroup::PushToScript(lua_State* state)
{
    // Pushes the group under the script class name "QelGroup" via the Core script-object helper.
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

} // namespace Zorvex
