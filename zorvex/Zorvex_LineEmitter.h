#pragma once

#include "core/Math_Point2D.h"
#include "zorvex/Zorvex_ParticleEmitter.h"

namespace Zorvex {

// Emits from a point drawn along a segment, all particles leaving along the
// segment's normal turned a quarter turn counter-clockwise from first -> second (no
// direction, (0, 0), for a segment shorter than the tolerance).
class LineEmitter : public ParticleEmitter {
public:
    // The class registry's emitter.
    LineEmitter() : LineEmitter(Math::Point2D(0.0f, 0.0f), Math::Point2D(0.0f, 0.0f)) {}
    LineEmitter(const Math::Point2D& first, const Math::Point2D& second);
    // Script construction: two optional point tables (default (0, 0)).
    explicit LineEmitter(lua_State* state);

    const char* GetScriptClassName() const override { return "LineEmitter"; }
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::LineEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(LineEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    static const luaL_Reg* ScriptMethods();

private:
    Math::Point2D first_;
    Math::Point2D second_;
};

} // namespace Zorvex
