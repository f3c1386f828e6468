#include "collision/Collision_ResultRecordsScript.h"

#include "core/Core_ScriptValues.h"

#include <lua.hpp>

#include <limits>
#include <vector>

namespace Collision2D {

namespace ResultRecordsScript {

// Free stack slots a record's own table needs while its fields are set: the table, a
// field value, a point or vector table with one of its numbers, and room for the
// constructor calls. Arrays and entry lists reserve their own slots on top.
constexpr int kRecordSlots = 8;
// The array table, the array function with a copy of the table, four values and
// the number being set on a point or vector.
constexpr int kArraySlots = 10;

int PushCollisionIdValue(lua_State* state, CollisionId id)
{
    lua_pushnumber(state, static_cast<std::uint32_t>(id));
    return lua_gettop(state);
}

// Builds one table field by field. A field whose value cannot be built (the stack
// cannot grow) spoils the table: Finish then drops everything the builder pushed.
class TableBuilder {
public:
    // A table from the script constructor, or a plain one when constructor is null.
    TableBuilder(lua_State* state, const char* constructor)
        : state_(state), base_(lua_gettop(state)), ok_(lua_checkstack(state, kRecordSlots) != 0)
    {
        if (!ok_) {
            return;
        }
        if (constructor != nullptr) {
            table_ = Lua::PushConstructed(state, constructor);
        } else {
            lua_newtable(state);
            table_ = lua_gettop(state);
        }
    }

    void Number(const char* name, double value)
    {
        Field(name, [&] {
            lua_pushnumber(state_, value);
            return lua_gettop(state_);
        });
    }

    void Id(const char* name, CollisionId id)
    {
        Field(name, [&] { return PushCollisionIdValue(state_, id); });
    }

    void Point(const char* name, const Math::Point2D& point)
    {
        Field(name, [&] { return Lua::PushPoint2D(state_, point); });
    }

    void Vector(const char* name, const Math::Vector2D& vector)
    {
        Field(name, [&] { return Lua::PushVector2D(state_, vector); });
    }

    // push leaves the field's value on top and gives its index, or gives -1 and
    // leaves the stack as it was.
    template <class Push>
    void Field(const char* name, Push push)
    {
        if (!ok_) {
            return;
        }
        if (push() < 0) {
            ok_ = false;
            return;
        }
        lua_setfield(state_, table_, name);
    }

    int Finish()
    {
        if (!ok_) {
            lua_settop(state_, base_);
            return -1;
        }
        return table_;
    }

private:
    lua_State* state_;
    int base_;
    bool ok_;
    int table_ = 0;
};

// The table at tableIndex is followed by count values on top of the stack: hands
// them to the script function, which stores them into the table, or stores them
// under the keys 1 to count when there is no such function. Leaves only the table.
int FillArray(lua_State* state, const char* function, int tableIndex, int count)
{
    lua_getglobal(state, function);
    if (lua_isfunction(state, -1)) {
        lua_insert(state, -(count + 1));
        lua_pushvalue(state, tableIndex);
        lua_insert(state, -(count + 1));
        if (lua_pcall(state, count + 1, 0, 0) != 0) {
            lua_pop(state, 1);
        }
    } else {
        lua_pop(state, 1);
        for (int key = count; key >= 1; --key) {
            lua_rawseti(state, tableIndex, key);
        }
    }
    return tableIndex;
}

template <class Value, class Push>
int PushArrayOfFour(lua_State* state, const std::array<Value, 4>& values, Push push)
{
    if (lua_checkstack(state, kArraySlots) == 0) {
        return -1;
    }
    lua_newtable(state);
    const int table = lua_gettop(state);
    for (const Value& value : values) {
        push(state, value);
    }
    return FillArray(state, "CreateArrayTable", table, static_cast<int>(values.size()));
}

// Converts every entry of the list, over its full length, and gathers them in one table.
template <class Entry>
int PushEntryList(lua_State* state, const std::vector<Entry>& entries, int (*convert)(lua_State*, const Entry*))
{
    const int base = lua_gettop(state);
    constexpr std::size_t maxEntries = static_cast<std::size_t>(std::numeric_limits<int>::max() / 2);
    if (entries.size() > maxEntries || lua_checkstack(state, static_cast<int>(entries.size()) + kArraySlots) == 0) {
        return -1;
    }
    lua_newtable(state);
    const int table = lua_gettop(state);
    for (const Entry& entry : entries) {
        if (convert(state, &entry) < 0) {
            lua_settop(state, base);
            return -1;
        }
    }
    return FillArray(state, "CreateArrayTableVar", table, static_cast<int>(entries.size()));
}

void SetCommonFields(TableBuilder& table, const COLLISION_C& record)
{
    table.Id("id", record.id);
    table.Point("contactPosition", record.contactPosition);
    table.Number("contactOrientation", record.contactOrientation);
    table.Number("penetrationDistance", record.penetrationDistance);
}

int PushShapeContact(lua_State* state, const ShapeContactRecord* record, const char* constructor)
{
    if (record == nullptr) {
        return -1;
    }
    TableBuilder table(state, constructor);
    SetCommonFields(table, *record);
    table.Field("contactPoint", [&] { return PushPointArray(state, record->contactPoint); });
    table.Field("normal", [&] { return PushVectorArray(state, record->normal); });
    table.Number("numberOfIntersectedPoints", record->numberOfIntersectedPoints);
    table.Number("userId", record->userId);
    table.Field("myLineSegmentUserId", [&] { return PushIntArray(state, record->myLineSegmentUserId); });
    table.Field("myCircleUserId", [&] { return PushIntArray(state, record->myCircleUserId); });
    return table.Finish();
}

void SetTileEntryFields(TableBuilder& table, const TMAP_DATA_BASE& record)
{
    table.Number("id", record.id);
    table.Number("cellX", record.cellX);
    table.Number("cellY", record.cellY);
    table.Number("collisionSide", record.collisionSide);
    table.Number("hotSpotIndex", record.hotSpotIndex);
}

} // namespace ResultRecordsScript

int PushQelRectTable(lua_State* state, const QelRect& rectangle)
{
    ResultRecordsScript::TableBuilder table(state, nullptr);
    table.Number("top", rectangle.top);
    table.Number("left", rectangle.left);
    table.Number("right", rectangle.right);
    table.Number("bottom", rectangle.bottom);
    return table.Finish();
}

int PushPointArray(lua_State* state, const std::array<Math::Point2D, 4>& points)
{
    return ResultRecordsScript::PushArrayOfFour(state, points, Lua::PushPoint2D);
}

int PushVectorArray(lua_State* state, const std::array<Math::Vector2D, 4>& vectors)
{
    return ResultRecordsScript::PushArrayOfFour(state, vectors, Lua::PushVector2D);
}

int PushIntArray(lua_State* state, const std::array<std::int32_t, 4>& values)
{
    return ResultRecordsScript::PushArrayOfFour(state, values, [](lua_State* target, std::int32_t value) {
        lua_pushnumber(target, value);
        return lua_gettop(target);
    });
}

int PushCOLLISION_C(lua_State* state, const COLLISION_C* record)
{
    if (record == nullptr) {
        return -1;
    }
    ResultRecordsScript::TableBuilder table(state, "CreateCOLLISION_C");
    SetCommonFields(table, *record);
    return table.Finish();
}

int PushBRECT_C(lua_State* state, const BRECT_C* record)
{
    if (record == nullptr) {
        return -1;
    }
    ResultRecordsScript::TableBuilder table(state, "CreateBRECT_C");
    table.Id("id", record->id);
    table.Field("rectangleIntersection", [&] { return PushQelRectTable(state, record->rectangleIntersection); });
    table.Point("contactPosition", record->contactPosition);
    table.Number("contactOrientation", record->contactOrientation);
    return table.Finish();
}

int PushCIR_C(lua_State* state, const CIR_C* record)
{
    return ResultRecordsScript::PushShapeContact(state, record, "CreateCIR_C");
}

int PushLNS_C(lua_State* state, const LNS_C* record)
{
    return ResultRecordsScript::PushShapeContact(state, record, "CreateLNS_C");
}

int PushDGEO_C(lua_State* state, const DGEO_C* record)
{
    if (record == nullptr) {
        return -1;
    }
    ResultRecordsScript::TableBuilder table(state, "CreateDGEO_C");
    SetCommonFields(table, *record);
    table.Field("lineSegments", [&] { return ResultRecordsScript::PushEntryList(state, record->lineSegments, PushLNS_C); });
    table.Field("circles", [&] { return ResultRecordsScript::PushEntryList(state, record->circles, PushCIR_C); });
    table.Number("currentLineSegmentsNumber", record->currentLineSegmentsNumber);
    table.Number("currentCirclesNumber", record->currentCirclesNumber);
    table.Number("deltaBuffer", record->deltaBuffer);
    table.Number("buffer_LineSegments", record->buffer_LineSegments);
    table.Number("buffer_Circles", record->buffer_Circles);
    return table.Finish();
}

int PushTMAP_C(lua_State* state, const TMAP_C* record)
{
    if (record == nullptr) {
        return -1;
    }
    ResultRecordsScript::TableBuilder table(state, "CreateTMAP_C");
    SetCommonFields(table, *record);
    table.Number("deltaBuffer", record->deltaBuffer);
    table.Number("currentNewIdsNumber", record->currentNewIdsNumber);
    table.Number("currentStaticIdsNumber", record->currentStaticIdsNumber);
    table.Number("buffer_NewIds", record->buffer_NewIds);
    table.Number("buffer_StaticIds", record->buffer_StaticIds);
    table.Field("newEntries", [&] { return ResultRecordsScript::PushEntryList(state, record->newEntries, PushTMAP_DATA); });
    table.Field("staticEntries", [&] { return ResultRecordsScript::PushEntryList(state, record->staticEntries, PushTMAP_DATA_BASE); });
    return table.Finish();
}

int PushTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE* record)
{
    if (record == nullptr) {
        return -1;
    }
    ResultRecordsScript::TableBuilder table(state, "CreateTMAP_DATA_BASE");
    SetTileEntryFields(table, *record);
    return table.Finish();
}

int PushTMAP_DATA(lua_State* state, const TMAP_DATA* record)
{
    if (record == nullptr) {
        return -1;
    }
    ResultRecordsScript::TableBuilder table(state, "CreateTMAP_DATA");
    SetTileEntryFields(table, *record);
    table.Point("position", record->position);
    table.Vector("normal", record->normal);
    table.Number("zAngle", record->zAngle);
    return table.Finish();
}

} // namespace Collision2D
