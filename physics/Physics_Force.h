#pragma once

#include "core/Core_Object.h"
#include "core/Math_Point2D.h"

#include <cstdint>

struct luaL_Reg;

namespace Physics2D {

class RigidBody;

// A force generator: once per world step it computes a force and a torque for the
// body it is bound to. It may act through the centre of mass, at a point fixed in
// the body or as a pure torque, and it may live for a given time or for ever.
class Force : public Core::Object {
public:
    enum TypeCode : std::int32_t { Constant = 0, Gravity = 1, Drag = 2 };

    Force(const Math::Point2D& applicationPoint, const Math::Vector2D& vector, float timeToLive,
          TypeCode type);
    // The copy is unbound, with zero local point, arm and evaluated values.
    Force(const Force& other);

    virtual void Evaluate(float dt) = 0;

    // Binds the generator; its local point becomes the application point in the
    // body's coordinates (the application point itself for a null body).
    void Initialize(RigidBody* body);
    // Ages the generator, follows its body and evaluates it; false once it expired.
    bool Update(float dt);

    void SetPosition(const Math::Point2D& point) { applicationPoint_ = point; }
    const Math::Point2D& GetPosition() const { return applicationPoint_; }
    const Math::Vector2D& GetVector() const { return vector_; }
    RigidBody* GetBody() const { return body_; }
    float GetTime() const { return age_; }
    void SetTimeToLive(float timeToLive) { timeToLive_ = timeToLive; }
    float GetTimeToLive() const { return timeToLive_; }
    const Math::Vector2D& GetEvaluatedForce() const { return evaluatedForce_; }
    float GetEvaluatedTorque() const { return evaluatedTorque_; }
    TypeCode GetType() const { return type_; }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetScriptClassName() const override { return "Force"; }
    // The script methods of every kind of generator.
    static const luaL_Reg* ScriptMethods();

protected:
    Math::Point2D applicationPoint_;
    Math::Vector2D vector_;
    RigidBody* body_ = nullptr;
    Math::Point2D localPoint_;
    Math::Vector2D arm_;
    float age_ = 0.0f;
    float timeToLive_ = 0.0f;
    Math::Vector2D evaluatedForce_;
    float evaluatedTorque_ = 0.0f;

private:
    TypeCode type_;
};

} // namespace Physics2D
