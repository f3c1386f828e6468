#pragma once

#include "collision/Collision_ScriptBinding.h"

#include <memory>
#include <type_traits>
#include <utility>

// Building blocks shared by the static circle's and static segment's script methods
// and properties (see Collision_ScriptBinding.h for the calling convention).
namespace Collision2D::Script {

template <class Owner>
using StaticShapeOf = std::remove_pointer_t<decltype(std::declval<const Owner&>().GetShape())>;

// Copies the shape of the userdata at argument 1 into the static's own shape (a
// new one when it holds none). The static never takes over the script's object,
// which may be another object's shape or a copy that the script owns.
template <class Owner>
int SetShapeCopy(lua_State* state)
{
    using Shape = StaticShapeOf<Owner>;
    Owner* owner = ToSelf<Owner>(state);
    const Shape* shape = Lua::ToObject<Shape>(state, Argument(1));
    if (owner == nullptr || shape == nullptr) {
        return 0;
    }
    if (Shape* own = owner->GetShape()) {
        *own = *shape;
    } else {
        owner->SetShape(std::make_unique<Shape>(*shape).release());
    }
    return 0;
}

// The static's own shape; nothing when it holds none.
template <class Owner>
int GetShapeObject(lua_State* state)
{
    const Owner* owner = ToSelf<Owner>(state);
    StaticShapeOf<Owner>* shape = owner != nullptr ? owner->GetShape() : nullptr;
    return shape != nullptr ? shape->PushToScript(state) : 0;
}

// Property field of the static's shape; null when it holds none.
template <class Owner>
void* ShapeField(Core::Base* object)
{
    Owner* owner = dynamic_cast<Owner*>(object);
    return owner != nullptr ? static_cast<void*>(owner->GetShape()) : nullptr;
}

} // namespace Collision2D::Script
