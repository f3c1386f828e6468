#pragma once

#include "collision/Collision_FlipVariant.h"
#include "core/Core_Base.h"
#include "core/Math_LineSegment2D.h"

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

// A line segment of a collision frame, frame-local, in its four flip variants, with the user id
// that results report when it takes part in a contact.
class DynamicCollisionLineSegment : public Core::Base {
public:
    DynamicCollisionLineSegment() = default;
    DynamicCollisionLineSegment(const DynamicCollisionLineSegment&) = default;
    DynamicCollisionLineSegment& operator=(const DynamicCollisionLineSegment&) = default;
    // Empties the userdata of scripts still holding the shape (the game deletes frames,
    // with their shapes, at every level switch).
    ~DynamicCollisionLineSegment() override;

    // Fills the variants from the segment as drawn; flipped variants mirror the end
    // points and exchange them.
    void SetShape(const Math::LineSegment2D& noFlip, bool flip);
    const Math::LineSegment2D& Variant(FlipVariant variant) const { return variants_.Variant(variant); }
    Math::LineSegment2D& Variant(FlipVariant variant) { return variants_.Variant(variant); }

    std::unique_ptr<DynamicCollisionLineSegment> Clone() const;
    void SetUserId(std::int32_t id) { userId_ = id; }
    std::int32_t GetUserId() const { return userId_; }

    // The four variants, then the user id.
    static constexpr std::uint32_t kSnapshotBytes = 68;
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "DynamicCollisionLineSegment"; }
    static const luaL_Reg* ScriptMethods();
    static const Lua::PropertyEntry* ScriptProperties();

private:
    FlipVariants<Math::LineSegment2D> variants_;
    std::int32_t userId_ = 0;
};

} // namespace Collision2D
