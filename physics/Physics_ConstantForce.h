#pragma once

#include "physics/Physics_Force.h"

namespace Physics2D {

// A fixed force, acting through the centre of mass, at a point of the body, or a
// pure torque. Angles are degrees; directions are normalised.
class ConstantForce : public Force {
public:
    enum Mode : std::int32_t { ThroughCenter = 0, PureTorque = 1, AtPoint = 2 };

    ConstantForce();
    ConstantForce(const Math::Point2D& point, const Math::Vector2D& vector, float timeToLive);
    ConstantForce(const Math::Point2D& point, const Math::Vector2D& direction, float magnitude, float timeToLive);
    ConstantForce(const Math::Point2D& point, float angle, float magnitude, float timeToLive);
    ConstantForce(const Math::Vector2D& vector, float timeToLive);
    ConstantForce(const Math::Vector2D& direction, float magnitude, float timeToLive);
    ConstantForce(float angle, float magnitude, float timeToLive);
    // A pure torque; the vector holds (torque, torque).
    ConstantForce(float torque, float timeToLive);
    // From the script arguments of one of the constructors above, told apart by
    // their number and by which of them are tables; with fewer than two arguments
    // the default-constructed force.
    explicit ConstantForce(lua_State* state);

    void Evaluate(float dt) override;
    Mode GetMode() const { return mode_; }

    Core::Object* Clone() const override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::ConstantForce"; }
    std::uint32_t GetSize() const override { return sizeof(ConstantForce); }
    const char* GetScriptClassName() const override { return "ConstantForce"; }

private:
    ConstantForce(const Math::Point2D& point, const Math::Vector2D& vector, float timeToLive, Mode mode);

    Mode mode_;
};

} // namespace Physics2D
