#include "physics/Physics_PhysicsEngine.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace Physics2D {

// Each new contact, in order, keeps up to maximumKeptPerContact_ of last step's contacts
// that share its first or its second body (the static body aside), taken in their order,
// until maximumKeptContacts_ are kept.
void PhysicsEngine::MergeContacts()
{
    keptContacts_.clear();
    ListPreviousBodies();
    IndexPreviousBodies();
    std::uint32_t total = 0;
    const RigidBody* staticBody = staticBody_.Get();
    for (std::size_t index = 0; index < contacts_.size() && total < maximumKeptContacts_; ++index) {
        const Contact& current = *contacts_[index];
        // The static body matches nothing: no listed body is null.
        const RigidBody* body1 = current.GetBody1() != staticBody ? current.GetBody1() : nullptr;
        const RigidBody* body2 = current.GetBody2() != staticBody ? current.GetBody2() : nullptr;
        // The contacts that share its first body and those that share its second, merged
        // in list order.
        const std::span<const std::uint32_t> first = PreviousContactsWith(body1, 0);
        const std::span<const std::uint32_t> second = PreviousContactsWith(body2, 1);
        std::size_t inFirst = 0;
        std::size_t inSecond = 0;
        std::uint32_t keptForThis = 0;
        while ((inFirst < first.size() || inSecond < second.size()) && keptForThis < maximumKeptPerContact_) {
            const bool fromFirst =
                inSecond == second.size() || (inFirst < first.size() && first[inFirst] <= second[inSecond]);
            const std::uint32_t previous = fromFirst ? first[inFirst] : second[inSecond];
            inFirst += fromFirst ? 1 : 0;
            inSecond += inSecond < second.size() && second[inSecond] == previous ? 1 : 0;
            BodyPair& bodies = previousBodies_[previous];
            if (bodies.body1 != body1 && bodies.body2 != body2) {
                continue; // taken already
            }
            // A kept contact is taken once only.
            bodies = {staticBody, staticBody};
            previousContacts_[previous]->Prepare();
            keptContacts_.push_back(std::move(previousContacts_[previous]));
            ++keptForThis;
            ++total;
        }
    }
    contacts_.insert(contacts_.end(), std::make_move_iterator(keptContacts_.begin()),
                     std::make_move_iterator(keptContacts_.end()));
    KeepDroppedContactsForReuse();
}

// Spares are kept for one step: those the contact makers did not take are released,
// so that the list cannot grow when contacts are made otherwise. A dropped contact
// that someone else still holds, or that a script has seen (its userdata must empty
// when it goes), is released as before.
void PhysicsEngine::KeepDroppedContactsForReuse()
{
    spareContacts_.clear();
    for (auto& dropped : previousContacts_) {
        if (dropped && dropped->GetReferenceCount() == 1 && !dropped->IsPushedToScript()) {
            dropped->SetBody1(nullptr);
            dropped->SetBody2(nullptr);
            spareContacts_.push_back(std::move(dropped));
        }
    }
    previousContacts_.clear();
}

// The bodies of last step's contacts side by side, as MergeContacts scans them once per
// new contact. The static body stands in for an empty entry and a missing body: it
// matches nothing.
void PhysicsEngine::ListPreviousBodies()
{
    const RigidBody* staticBody = staticBody_.Get();
    const auto listed = [staticBody](const RigidBody* body) { return body != nullptr ? body : staticBody; };
    previousBodies_.clear();
    for (const auto& previous : previousContacts_) {
        previousBodies_.push_back(previous ? BodyPair{listed(previous->GetBody1()), listed(previous->GetBody2())}
                                           : BodyPair{staticBody, staticBody});
    }
}

// Counts each body's previous contacts per side, then lists them by counting sort,
// which keeps list order within a body.
void PhysicsEngine::IndexPreviousBodies()
{
    PreviousContactIndex& index = previousIndex_;
    std::size_t capacity = 16;
    while (capacity < 4 * previousBodies_.size()) {
        capacity *= 2;
    }
    index.tableBodies.assign(capacity, nullptr);
    index.tableSlots.resize(capacity);
    index.slotCount = 0;
    index.pairSlots.resize(2 * previousBodies_.size());
    const RigidBody* staticBody = staticBody_.Get();
    for (std::size_t previous = 0; previous < previousBodies_.size(); ++previous) {
        const BodyPair& bodies = previousBodies_[previous];
        std::size_t side = 0;
        for (const RigidBody* body : {bodies.body1, bodies.body2}) {
            index.pairSlots[2 * previous + side++] = body != staticBody ? AddBodySlot(body) : kNoSlot;
        }
    }
    for (std::size_t side = 0; side < 2; ++side) {
        std::vector<std::uint32_t>& starts = index.sideStarts[side];
        starts.assign(index.slotCount + 1, 0);
        for (std::size_t previous = 0; previous < previousBodies_.size(); ++previous) {
            const std::uint32_t slot = index.pairSlots[2 * previous + side];
            starts[slot + 1] += slot != kNoSlot ? 1 : 0;
        }
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        index.sidePositions[side].resize(starts.back());
        for (std::size_t previous = 0; previous < previousBodies_.size(); ++previous) {
            const std::uint32_t slot = index.pairSlots[2 * previous + side];
            if (slot != kNoSlot) {
                index.sidePositions[side][starts[slot]++] = static_cast<std::uint32_t>(previous);
            }
        }
        // The fill moved each start to the next body's: shift them back.
        std::copy_backward(starts.begin(), starts.end() - 1, starts.end());
        starts[0] = 0;
    }
}

// The table entry that holds the body, or the empty entry where it would go. The table
// is never more than half full.
std::size_t PhysicsEngine::TableEntryOf(const RigidBody* body) const
{
    const std::vector<const RigidBody*>& bodies = previousIndex_.tableBodies;
    const std::size_t mask = bodies.size() - 1;
    std::size_t entry = (reinterpret_cast<std::uintptr_t>(body) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
    while (bodies[entry] != body && bodies[entry] != nullptr) {
        entry = (entry + 1) & mask;
    }
    return entry;
}

// The body's slot, made for it on its first look-up.
std::uint32_t PhysicsEngine::AddBodySlot(const RigidBody* body)
{
    PreviousContactIndex& index = previousIndex_;
    const std::size_t entry = TableEntryOf(body);
    if (index.tableBodies[entry] == nullptr) {
        index.tableBodies[entry] = body;
        index.tableSlots[entry] = index.slotCount++;
    }
    return index.tableSlots[entry];
}

// Empty for a null body and for a body of no previous contact.
std::span<const std::uint32_t> PhysicsEngine::PreviousContactsWith(const RigidBody* body, std::size_t side) const
{
    const PreviousContactIndex& index = previousIndex_;
    if (body == nullptr) {
        return {};
    }
    const std::size_t entry = TableEntryOf(body);
    if (index.tableBodies[entry] == nullptr) {
        return {};
    }
    const std::uint32_t slot = index.tableSlots[entry];
    const std::vector<std::uint32_t>& starts = index.sideStarts[side];
    return std::span<const std::uint32_t>(index.sidePositions[side])
        .subspan(starts[slot], starts[slot + 1] - starts[slot]);
}

} // namespace Physics2D
