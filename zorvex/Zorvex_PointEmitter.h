#pragma once

#include "core/Math_Point2D.h"
#include "zorvex/Zorvex_ParticleEmitter.h"

namespace Zorvex {

// Emits every particle from one point, in a direction at an angle drawn between a
// minimum and a maximum (degrees, counter-clockwise from +x).
class PointEmitter : public ParticleEmitter {
public:
    // The class registry's emitter.
    PointEmitter() : PointEmitter(Math::Point2D(0.0f, 0.0f), 0.0f, 360.0f) {}
    PointEmitter(const Math::Point2D& point, float minimumAngle, float maximumAngle);
    // Script construction: an optional point table, minimum angle and maximum angle
    // (defaults (0, 0), 0 and 360).
    explicit PointEmitter(lua_State* state);

    const char* GetScriptClassName() const override { return "PointEmitter"; }
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::PointEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(PointEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    static const luaL_Reg* ScriptMethods();

private:
    float minimumAngle_;
    float maximumAngle_;
    Math::Point2D point_;
};

} // namespace Zorvex
