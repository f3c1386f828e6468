/*
 * Fills, copies and saves a frame circle's four flip variants and its user id. The pushed script
 * object is emptied when the circle is destroyed. Write and Read walk the variants in the same
 * fixed order, followed by the user id, so a snapshot reads back in the order it was written.
 */
#include "collision/Collision_DynamicCollisionCircle.h"

#include "collision/Collision_FlipMirror.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

void DynamicCollisionCircle::SetShape(const Math::Circle2D& noFlip, bool flip)
{
    variants_.SetVariants(noFlip, flip, [](const Math::Circle2D& circle, FlipVariant variant) {
        // Only the centre is mirrored; the radius is the same in every variant.
        return Math::Circle2D(MirrorPoint(circle.center, variant), circle.radius);
    });
}

std::unique_ptr<DynamicCollisionCircle> DynamicCollisionCircle::Clone() const
{
    return std::make_unique<DynamicCollisionCircle>(*this);
}

void DynamicCollisionCircle::Write(Core::File& file) const
{
    variants_.ForEach([&file](const Math::Circle2D& circle) { circle.Save(file); });
    file << userId_;
}

bool DynamicCollisionCircle::Read(Core::File& file)
{
    variants_.ForEach([&file](Math::Circle2D& circle) { circle.Load(file); });
    file >> userId_;
    // All four variants and the id are read before the one error check, so a failure anywhere
    // makes the whole read return false.
    return !file.HasError();
}

DynamicCollisionCircle::~DynamicCollisionCircle()
{
    Core::ForgetScriptObject(*this);
}

int DynamicCollisionCircle::PushToScript(lua_State* state)
{
    // The circle is pushed as a forgettable object so that the destructor's ForgetScriptObject can
    // empty the userdata.
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
