/*
 * Reads and writes the snapshot record of a static circle or static segment. Both share one
 * template, instantiated explicitly below.
 */
#include "collision/Collision_Snapshot.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"

namespace Collision2D {

template <class Shape, CollisionKind Kind>
void StaticCollisionShape<Shape, Kind>::Write(Core::File& file) const
{
    MainCollisionObject::Write(file);
    // A stored static always holds its shape; a default one stands in for a missing one.
    (shape_ ? *shape_ : Shape()).Save(file);
    // The trailing false is the visit mark. Read discards it.
    file << nextId_ << id_ << userId_ << zCollision_ << false;
}

template <class Shape, CollisionKind Kind>
bool StaticCollisionShape<Shape, Kind>::Read(Core::File& file)
{
    MainCollisionObject::Read(file);
    // The shape is loaded into a new object, so the held shape stays unchanged if the check fails.
    // The id, user id and z group are overwritten before the check.
    auto shape = std::make_unique<Shape>();
    shape->Load(file);
    std::int32_t counter = 0;
    bool visited = false;
    file >> counter >> id_ >> userId_ >> zCollision_ >> visited;
    if (!Snapshot::Require(file, kind == Kind && counter >= 1 && counter <= Snapshot::kMaxIdCounter)) {
        return false;
    }
    shape_ = std::move(shape);
    // The counter is shared by every static of this class.
    nextId_ = counter;
    return true;
}

// The member definitions live in this file, so only these two instantiations can be linked.
template class StaticCollisionShape<Math::Circle2D, KindStaticCircle>;
template class StaticCollisionShape<Math::LineSegment2D, KindStaticLineSegment>;

} // namespace Collision2D
