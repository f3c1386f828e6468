#pragma once

#include "core/Core_Base.h"
#include "core/Math_Point2D.h"

struct luaL_Reg;

namespace Core {
class File;
}

namespace Physics2D {

// How a rigid body resists being pushed and turned: mass, moment of inertia, their
// inverses and the centre of mass in the body's own frame. A mass or inertia of
// exactly 0 has an inverse of exactly 0, which makes the body immovable.
class MassProperties : public Core::Base {
public:
    MassProperties() = default;
    MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass);
    // From script arguments: mass, inertia and the centre-of-mass table; with fewer
    // than three arguments a record of zeros centred at (0, 0).
    explicit MassProperties(lua_State* state);
    // Recomputes both inverses from the copied mass and inertia.
    MassProperties(const MassProperties& other);
    // Copies all five members as they are, inverses included.
    MassProperties& operator=(const MassProperties& other) = default;
    // Empties the userdata of scripts still holding the record.
    ~MassProperties() override;

    int PushToScript(lua_State* state) override;
    static const luaL_Reg* ScriptMethods();

    void SetMass(float mass);
    float GetMass() const { return mass_; }
    float GetInverseMass() const { return inverseMass_; }
    void SetInertia(float inertia);
    float GetInertia() const { return inertia_; }
    float GetInverseInertia() const { return inverseInertia_; }
    void SetCenterOfMass(const Math::Point2D& centerOfMass) { centerOfMass_ = centerOfMass; }
    const Math::Point2D& GetCenterOfMass() const { return centerOfMass_; }

    // Mass, inverse mass, inertia, inverse inertia, centre x, centre y: 24 bytes.
    void Save(Core::File& file) const;
    // Reads the six floats back without recomputing the inverses.
    void Load(Core::File& file);

private:
    float mass_ = 0.0f;
    float inverseMass_ = 0.0f;
    float inertia_ = 0.0f;
    float inverseInertia_ = 0.0f;
    Math::Point2D centerOfMass_;
};

} // namespace Physics2D
