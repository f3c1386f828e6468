/*
 * Implements the slot list. AddForce binds and stores a generator, reusing the most recently freed
 * index. RemoveForce only empties a slot and records it as free. UpdateForces sums the generators'
 * output each step. Save writes the free list newest first, and Load reverses it back.
 */
#include "physics/Physics_Forces.h"

#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"
#include "physics/Physics_Stream.h"

#include <algorithm>

namespace Physics2D {

int Forces::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, "Forces");
}

std::int32_t Forces::AddForce(const Core::SmartPointer<Force>& force)
{
    if (!force) {
        return -1;
    }
    // The generator is bound before it is stored, so its local point is taken in the coordinates
    // of this list's body.
    force->Initialize(body_);
    if (freeSlots_.empty()) {
        slots_.push_back(force);
        return static_cast<std::int32_t>(slots_.size() - 1);
    }
    const std::int32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[static_cast<std::size_t>(index)] = force;
    return index;
}

bool Forces::IsOccupied(std::int32_t index) const
{
    // An index that has already been freed is not occupied, so removing it twice never lists it
    // twice as free.
    return index >= 0 && static_cast<std::size_t>(index) < slots_.size() && slots_[static_cast<std::size_t>(index)];
}

bool Forces::RemoveForce(std::int32_t index)
{
    if (!IsOccupied(index)) {
        return false;
    }
    slots_[static_cast<std::size_t>(index)] = nullptr;
    freeSlots_.push_back(index);
    return true;
}

bool Forces::RemoveAllForces()
{
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        // RemoveForce skips slots that are already empty. With three full slots the free list
        // becomes 0, 1, 2, and the next AddForce gets slot 2.
        RemoveForce(static_cast<std::int32_t>(index));
    }
    return true;
}

void Forces::UpdateForces(float dt, Math::Vector2D& forceSum, float& torqueSum)
{
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        const Core::SmartPointer<Force>& force = slots_[index];
        if (!force) {
            continue;
        }
        const bool alive = force->Update(dt);
        forceSum += force->GetEvaluatedForce();
        torqueSum += force->GetEvaluatedTorque();
        // Removal only nulls the slot, so slots_ keeps its size and the loop index stays valid.
        if (!alive) {
            RemoveForce(static_cast<std::int32_t>(index));
        }
    }
}

void Forces::Save(Core::File& file) const
{
    file << static_cast<std::int32_t>(freeSlots_.size());
    for (auto slot = freeSlots_.rbegin(); slot != freeSlots_.rend(); ++slot) {
        file << *slot;
    }
    file << static_cast<std::int32_t>(slots_.size());
    for (const auto& force : slots_) {
        file.WriteObject(force);
    }
}

// Free-slot indices that do not name an empty slot of the list read are dropped,
// so that a damaged stream can never make AddForce write outside the list.
void Forces::Load(Core::File& file)
{
    std::int32_t freeCount = 0;
    file.ReadCount(freeCount, sizeof(std::int32_t));
    std::vector<std::int32_t> savedFree(static_cast<std::size_t>(freeCount));
    for (auto& index : savedFree) {
        file >> index;
    }
    std::int32_t slotCount = 0;
    file.ReadCount(slotCount, 1);
    slots_.clear();
    for (std::int32_t index = 0; index < slotCount; ++index) {
        file.ReadObject(slots_.emplace_back());
    }
    freeSlots_.clear();
    // Reading the newest-first record backwards restores the order: a free list of 1, 4 is saved
    // as 4, 1 and pushed back as 1, 4.
    for (auto index = savedFree.rbegin(); index != savedFree.rend(); ++index) {
        const bool inRange = *index >= 0 && *index < slotCount;
        const bool duplicate = std::find(freeSlots_.begin(), freeSlots_.end(), *index) != freeSlots_.end();
        if (inRange && !duplicate && !IsOccupied(*index)) {
            freeSlots_.push_back(*index);
        }
    }
}

} // namespace Physics2D
