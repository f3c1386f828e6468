#pragma once

#include "core/Core_Base.h"
#include "core/Core_SmartPointer.h"
#include "core/Math_Point2D.h"
#include "physics/Physics_Force.h"

#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace Core {
class File;
}

namespace Physics2D {

class RigidBody;

// A body's force generators in numbered slots. A slot index stays valid while its
// generator is in the list: removal empties the slot and never moves another one,
// and the slot freed last is the first to be used again.
class Forces : public Core::Base {
public:
    Forces() = default;
    Forces(const Forces&) = delete;
    Forces& operator=(const Forces&) = delete;

    int PushToScript(lua_State* state) override;
    static const luaL_Reg* ScriptMethods();

    void SetBody(RigidBody* body) { body_ = body; }
    RigidBody* GetBody() const { return body_; }

    // Binds the generator to the list's body and returns its slot index; -1 for null.
    std::int32_t AddForce(const Core::SmartPointer<Force>& force);
    // False for an index out of range or an empty slot.
    bool RemoveForce(std::int32_t index);
    bool RemoveAllForces();
    // Advances every generator in slot order, adds its force and torque to the
    // sums and drops the generators that expired (after they contributed).
    void UpdateForces(float dt, Math::Vector2D& forceSum, float& torqueSum);

    std::size_t GetSlotCount() const { return slots_.size(); }
    const Core::SmartPointer<Force>& GetSlot(std::size_t index) const { return slots_[index]; }

    void Save(Core::File& file) const;
    void Load(Core::File& file);

private:
    bool IsOccupied(std::int32_t index) const;

    std::vector<Core::SmartPointer<Force>> slots_;
    std::vector<std::int32_t> freeSlots_; // newest on top (back)
    RigidBody* body_ = nullptr;
};

} // namespace Physics2D
