#pragma once

#include "core/Math_Point2D.h"
#include "zorvex/Zorvex_ParticleEmitter.h"

namespace Zorvex {

// Emits from a point drawn inside a disk, each particle leaving away from the
// centre. The distance is uniform in the radius, so particles crowd the centre.
class DiskEmitter : public ParticleEmitter {
public:
    // The class registry's emitter.
    DiskEmitter() : DiskEmitter(Math::Point2D(0.0f, 0.0f), 100.0f) {}
    DiskEmitter(const Math::Point2D& center, float radius);
    // Script construction: an optional centre table and radius (defaults (0, 0), 100).
    explicit DiskEmitter(lua_State* state);

    const char* GetScriptClassName() const override { return "DiskEmitter"; }
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::DiskEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(DiskEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;

    static const luaL_Reg* ScriptMethods();

private:
    Math::Point2D center_;
    float radius_;
};

} // namespace Zorvex
