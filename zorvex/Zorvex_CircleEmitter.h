#pragma once

#include "core/Math_Point2D.h"
#include "zorvex/Zorvex_ParticleEmitter.h"

namespace Zorvex {

// Emits from a point drawn on a circle, each particle leaving straight away from the
// centre.
class CircleEmitter : public ParticleEmitter {
public:
    // The class registry's emitter.
    CircleEmitter() : CircleEmitter(Math::Point2D(0.0f, 0.0f), 100.0f) {}
    CircleEmitter(const Math::Point2D& center, float radius);
    // Script construction: an optional centre table and radius (defaults (0, 0), 100).
    explicit CircleEmitter(lua_State* state);

    const char* GetScriptClassName() const override { return "CircleEmitter"; }
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::CircleEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(CircleEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    static const luaL_Reg* ScriptMethods();

private:
    Math::Point2D center_;
    float radius_;
};

} // namespace Zorvex
