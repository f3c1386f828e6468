#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_ScriptBinding.h"

// The frame's script methods: scripts build a frame's shapes and rectangles with them.
namespace Collision2D {

namespace CollisionFrameScript {

using namespace Script;

// By argument count: 2 adds a hot spot (point, flip); 4 adds a segment (start and end
// points, user id, flip) when argument 2 is a table, else a circle (centre, radius,
// user id, flip). Any other count adds nothing.
int AddCollisionData(lua_State* state)
{
    CollisionFrame* frame = ToSelf<CollisionFrame>(state);
    if (frame == nullptr) {
        return 0;
    }
    const int count = lua_gettop(state) - 1;
    if (count == 2) {
        frame->AddCollisionHotSpot(ToPoint(state, Argument(1)), ToFlag(state, Argument(2)));
    } else if (count == 4 && lua_istable(state, Argument(2))) {
        frame->AddCollisionLineSegment(ToPoint(state, Argument(1)), ToPoint(state, Argument(2)),
                                       ToInt32(state, Argument(3)), ToFlag(state, Argument(4)));
    } else if (count == 4) {
        frame->AddCollisionCircle(ToPoint(state, Argument(1)), ToFloat(state, Argument(2)),
                                  ToInt32(state, Argument(3)), ToFlag(state, Argument(4)));
    }
    return 0;
}

// A rectangle, and the flip flag (true when left out); more arguments do nothing.
int SetBoundingRectangle(lua_State* state)
{
    CollisionFrame* frame = ToSelf<CollisionFrame>(state);
    const QelRect* rectangle = ToQelRect(state, Argument(1));
    const int count = lua_gettop(state) - 1;
    if (frame != nullptr && rectangle != nullptr && count <= 2) {
        frame->SetBoundingRectangle(*rectangle, count == 1 || ToFlag(state, Argument(2)));
    }
    return 0;
}

const luaL_Reg kCollisionFrameMethods[] = {
    {"AddCollisionData", AddCollisionData},
    {"SetBoundingRectangle", SetBoundingRectangle},
    {nullptr, nullptr},
};

} // namespace CollisionFrameScript

const luaL_Reg* CollisionFrame::ScriptMethods()
{
    return CollisionFrameScript::kCollisionFrameMethods;
}

} // namespace Collision2D
