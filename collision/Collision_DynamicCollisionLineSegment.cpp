/*
 * Fills, copies and saves a frame segment's four flip variants and its user id. Write and Read
 * follow one order, the variants and then the id. The script object is pushed as forgettable and
 * is emptied on destruction.
 */
#include "collision/Collision_DynamicCollisionLineSegment.h"

#include "collision/Collision_FlipMirror.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

void DynamicCollisionLineSegment::SetShape(const Math::LineSegment2D& noFlip, bool flip)
{
    // A mirrored segment runs the other way, which keeps its normal on the mirrored side.
    variants_.SetVariants(noFlip, flip, [](const Math::LineSegment2D& segment, FlipVariant variant) {
        // The mirrored end point b becomes the new start, and the mirrored a becomes the new end.
        return Math::LineSegment2D(MirrorPoint(segment.b, variant), MirrorPoint(segment.a, variant));
    });
}

std::unique_ptr<DynamicCollisionLineSegment> DynamicCollisionLineSegment::Clone() const
{
    return std::make_unique<DynamicCollisionLineSegment>(*this);
}

void DynamicCollisionLineSegment::Write(Core::File& file) const
{
    variants_.ForEach([&file](const Math::LineSegment2D& segment) { segment.Save(file); });
    file << userId_;
}

bool DynamicCollisionLineSegment::Read(Core::File& file)
{
    variants_.ForEach([&file](Math::LineSegment2D& segment) { segment.Load(file); });
    file >> userId_;
    // The error flag is checked only once, after the last field, so a failure in any variant or in
    // the id makes the read return false.
    return !file.HasError();
}

DynamicCollisionLineSegment::~DynamicCollisionLineSegment()
{
    Core::ForgetScriptObject(*this);
}

int DynamicCollisionLineSegment::PushToScript(lua_State* state)
{
    // The segment is pushed as forgettable so that the destructor's ForgetScriptObject can empty
    // the userdata.
    return Core::PushForgettableScriptObject(state, this, GetScriptClassName());
}

} // namespace Collision2D
