#pragma once

#include "physics/Physics_Force.h"

namespace Physics2D {

// Weight: the bound body's mass times the direction times the magnitude.
class GravityForce : public Force {
public:
    GravityForce();
    GravityForce(const Math::Vector2D& direction, float magnitude);
    // From script arguments (direction table, magnitude); with fewer, or without
    // the table first, the default-constructed force.
    explicit GravityForce(lua_State* state);

    void Evaluate(float dt) override;

    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::GravityForce"; }
    std::uint32_t GetSize() const override { return sizeof(GravityForce); }
    const char* GetScriptClassName() const override { return "GravityForce"; }

private:
    Math::Vector2D direction_;
    float magnitude_;
};

} // namespace Physics2D
