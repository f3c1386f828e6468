#pragma once

#include "collision/Collision_FlipVariant.h"
#include "core/Core_Base.h"
#include "core/Math_Circle2D.h"

#include <cstdint>
#include <memory>

struct luaL_Reg;

namespace Core {
class File;
}

namespace Lua {
struct PropertyEntry;
}

namespace Collision2D {

// A circle of a collision frame, frame-local, in its four flip variants, with the user id
// that results report when it takes part in a contact.
class DynamicCollisionCircle : public Core::Base {
public:
    DynamicCollisionCircle() = default;
    DynamicCollisionCircle(const DynamicCollisionCircle&) = default;
    DynamicCollisionCircle& operator=(const DynamicCollisionCircle&) = default;
    // Empties the userdata of scripts still holding the shape (the game deletes frames,
    // with their shapes, at every level switch).
    ~DynamicCollisionCircle() override;

    // Fills the variants from the circle as drawn; flipped variants mirror the centre.
    void SetShape(const Math::Circle2D& noFlip, bool flip);
    const Math::Circle2D& Variant(FlipVariant variant) const { return variants_.Variant(variant); }
    Math::Circle2D& Variant(FlipVariant variant) { return variants_.Variant(variant); }

    std::unique_ptr<DynamicCollisionCircle> Clone() const;
    void SetUserId(std::int32_t id) { userId_ = id; }
    std::int32_t GetUserId() const { return userId_; }

    // The four variants, then the user id.
    static constexpr std::uint32_t kSnapshotBytes = 52;
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "DynamicCollisionCircle"; }
    static const luaL_Reg* ScriptMethods();
    static const Lua::PropertyEntry* ScriptProperties();

private:
    FlipVariants<Math::Circle2D> variants_;
    std::int32_t userId_ = 0;
};

} // namespace Collision2D
