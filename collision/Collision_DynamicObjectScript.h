#pragma once

struct lua_State;

namespace Collision2D {

class DynamicObject;

namespace Script {

// Tables of the object's shapes at its current pose, in frame order, for the
// current frame only: copies of the circles ("Circle2D") and segments
// ("LineSegment2D"), and the hot spots as points. Each pushes one table and returns 1.
int PushCurrentCircles(lua_State* state, const DynamicObject& object);
int PushCurrentLineSegments(lua_State* state, const DynamicObject& object);
int PushCurrentHotSpots(lua_State* state, const DynamicObject& object);

} // namespace Script

} // namespace Collision2D
