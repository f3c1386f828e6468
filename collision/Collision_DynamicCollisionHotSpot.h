#pragma once

#include "collision/Collision_FlipVariant.h"
#include "core/Core_Base.h"
#include "core/Math_Point2D.h"

#include <cstdint>
#include <memory>

struct luaL_Reg;

namespace Core {
class File;
}

namespace Collision2D {

// A hot spot of a collision frame: a single frame-local point in its four flip variants,
// tested against tile maps. It is known by its place in the frame's hot-spot list.
class DynamicCollisionHotSpot : public Core::Base {
public:
    DynamicCollisionHotSpot() = default;
    DynamicCollisionHotSpot(const DynamicCollisionHotSpot&) = default;
    DynamicCollisionHotSpot& operator=(const DynamicCollisionHotSpot&) = default;
    // Empties the userdata of scripts still holding the shape (the game deletes frames,
    // with their shapes, at every level switch).
    ~DynamicCollisionHotSpot() override;

    void SetShape(const Math::Point2D& noFlip, bool flip);
    const Math::Point2D& Variant(FlipVariant variant) const { return variants_.Variant(variant); }
    Math::Point2D& Variant(FlipVariant variant) { return variants_.Variant(variant); }

    std::unique_ptr<DynamicCollisionHotSpot> Clone() const;

    // The four variants.
    static constexpr std::uint32_t kSnapshotBytes = 32;
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "DynamicCollisionHotSpot"; }
    static const luaL_Reg* ScriptMethods();

private:
    FlipVariants<Math::Point2D> variants_;
};

} // namespace Collision2D
