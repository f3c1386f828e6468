#pragma once

#include "collision/Collision_QelRect.h"
#include "collision/Collision_ResultRecords.h"
#include "core/Math_Point2D.h"

#include <array>
#include <cstdint>

struct lua_State;

// Conversion of result records to script tables. Each conversion builds a new table
// with the script function named after the record type ("CreateCIR_C" for a CIR_C,
// and so on; a plain table when that function is missing or fails), sets one field
// per record field in the record's field order and returns the table's stack index.
// It leaves only that table on the stack. A null record, or a stack that cannot grow
// far enough for the conversion, gives -1 and leaves the stack as it was.
//
// Field values: numbers (collision ids, user ids and the counts of a TMAP_C with their
// unsigned value); positions through "CreatePoint"; contact normals and tile-entry
// normals through "CreateVector"; the intersection rectangle as a plain table with
// "top", "left", "right", "bottom". The arrays of four (contact points, normals, own
// user ids) are tables filled by the script function "CreateArrayTable" (called with
// the table and the four values), and the entry lists of a DGEO_C or TMAP_C are
// tables filled by "CreateArrayTableVar" (called with the table and every entry's
// table, over each list's full length); without those functions the values are
// stored under the keys 1, 2, 3 ... The record's owner is not converted.
namespace Collision2D {

int PushCOLLISION_C(lua_State* state, const COLLISION_C* record);
int PushBRECT_C(lua_State* state, const BRECT_C* record);
int PushCIR_C(lua_State* state, const CIR_C* record);
int PushLNS_C(lua_State* state, const LNS_C* record);
int PushDGEO_C(lua_State* state, const DGEO_C* record);
int PushTMAP_C(lua_State* state, const TMAP_C* record);
int PushTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE* record);
int PushTMAP_DATA(lua_State* state, const TMAP_DATA* record);

// The field helpers: each leaves only its new table and returns its stack index,
// or -1 (and leaves the stack as it was) when the stack cannot grow.
int PushQelRectTable(lua_State* state, const QelRect& rectangle);
int PushPointArray(lua_State* state, const std::array<Math::Point2D, 4>& points);
int PushVectorArray(lua_State* state, const std::array<Math::Vector2D, 4>& vectors);
int PushIntArray(lua_State* state, const std::array<std::int32_t, 4>& values);

} // namespace Collision2D
