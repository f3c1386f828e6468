#pragma once

#include "core/Math_Point2D.h"
#include "zorvex/Zorvex_ParticleEmitter.h"
#include "zorvex/Zorvex_RectangleCorners.h"

namespace Zorvex {

// Emits from a point drawn on the outline of a rectangle, leaving through the side
// drawn (see RectangleCorners for the sides and how often each is drawn).
class RectangleEmitter : public ParticleEmitter {
public:
    // The class registry's emitter.
    RectangleEmitter() : RectangleEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}
    RectangleEmitter(float x, float y, float width, float height);
    // Script construction: optional x, y, width and height (defaults 0, 0, 100, 100).
    explicit RectangleEmitter(lua_State* state);

    const char* GetScriptClassName() const override { return "RectangleEmitter"; }
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::RectangleEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(RectangleEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    static const luaL_Reg* ScriptMethods();

private:
    RectangleCorners rectangle_;
};

} // namespace Zorvex
