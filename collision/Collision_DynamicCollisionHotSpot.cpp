/*
 * Fills, copies and saves a hot spot's four flip variants. Unlike segments and circles, a hot spot
 * stores no user id, so its snapshot holds the four points and nothing else.
 */
#include "collision/Collision_DynamicCollisionHotSpot.h"

#include "collision/Collision_FlipMirror.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

void DynamicCollisionHotSpot::SetShape(const Math::Point2D& noFlip, bool flip)
{
    // A point's mirrored variant is simply the mirrored point, so MirrorPoint serves as the mirror
    // function with no wrapper.
    variants_.SetVariants(noFlip, flip, MirrorPoint);
}

std::unique_ptr<DynamicCollisionHotSpot> DynamicCollisionHotSpot::Clone() const
{
    return std::make_unique<DynamicCollisionHotSpot>(*this);
}

void DynamicCollisionHotSpot::Write(Core::File& file) const
{
    variants_.ForEach([&file](const Math::Point2D& point) { file << point; });
}

bool DynamicCollisionHotSpot::Read(Core::File& file)
{
    variants_.ForEach([&file](Math::Point2D& point) { file >> point; });
    // Every point is read before the error check, so any failed read makes the result false.
    return !file.HasError();
}

DynamicCollisionHotSpot::~DynamicCollisionHotSpot()
{
    Core::ForgetScriptObject(*this);
}

int DynamicCollisionHotSpot::PushToScript(lua_State* state)
{
    // The hot spot is pushed as forgettable so that the destructor's ForgetScriptObject can empty
    // the userdata scripts hold.
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
