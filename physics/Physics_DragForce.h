#pragma once

#include "physics/Physics_Force.h"

namespace Physics2D {

// Resistance proportional to the bound body's velocity and to its angular
// velocity in degrees per time unit.
class DragForce : public Force {
public:
    DragForce();
    DragForce(float linearCoefficient, float angularCoefficient);
    // From script arguments (linear and angular coefficient); with fewer, the
    // default-constructed force.
    explicit DragForce(lua_State* state);

    void Evaluate(float dt) override;

    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::DragForce"; }
    std::uint32_t GetSize() const override { return sizeof(DragForce); }
    const char* GetScriptClassName() const override { return "DragForce"; }

private:
    float linearCoefficient_;
    float angularCoefficient_;
};

} // namespace Physics2D
