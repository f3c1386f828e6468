/*
 * Checks the functions that turn collision result records into script tables through a Lua state.
 * The script side replaces each record constructor with a table that records field order, and
 * supplies the array helpers, so the tests can read back field order, values, list lengths and
 * what happens when the helpers are missing. Convert runs one push function and leaves its table
 * as the global record; Eval runs a chunk and returns its results as text. The last test covers
 * null records and lists too long to pass as call arguments, both of which must leave the stack as
 * it was.
 */
#include "collision/Collision_CollisionId.h"
#include "collision/Collision_ResultRecordsScript.h"
#include "tests/support/ScriptTestSupport.h"

#include <lua.hpp>

#include <string>

using namespace Collision2D;

namespace {

// The script side of the conversions: every Create function returns a table that
// records the order in which its fields are first set (in the field "order", as
// "name name ..."), and the array functions store their elements under 1, 2, 3 ...
const char* const kScriptSide = R"(
    local function Recording()
        local fields = { order = "" }
        return setmetatable({}, {
            __index = fields,
            __newindex = function(_, key, value)
                fields.order = fields.order == "" and key or fields.order .. " " .. key
                fields[key] = value
            end })
    end
    for _, name in ipairs({ "COLLISION_C", "BRECT_C", "CIR_C", "LNS_C", "DGEO_C", "TMAP_C",
                            "TMAP_DATA_BASE", "TMAP_DATA" }) do
        _G["Create" .. name] = Recording
    end
    function CreateArrayTable(t, a, b, c, d) t[1], t[2], t[3], t[4] = a, b, c, d end
    function CreateArrayTableVar(t, ...)
        for i = 1, select("#", ...) do t[i] = select(i, ...) end
    end
)";

class ResultConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own state with the value constructors, so Point2D and Vector2D values
        // carry a className; the script chunk then replaces the record constructors.
        state = ScriptTest::NewState();
        ScriptTest::DefineValueConstructors(state);
        // On failure the error message is on the stack top and is printed.
        ASSERT_EQ(luaL_dostring(state, kScriptSide), 0) << lua_tostring(state, -1);
    }

    // Closing the state frees every table the test created.
    void TearDown() override { lua_close(state); }

    // Converts the record, checks that only its table was left on the stack, stores
    // it as the global "record" and pops it.
    template <class Record>
    void Convert(int (*push)(lua_State*, const Record*), const Record& record)
    {
        const int top = lua_gettop(state);
        // The push function returns the new stack height, which must be exactly one more than
        // before, with the record's table on top.
        ASSERT_EQ(push(state, &record), top + 1);
        ASSERT_EQ(lua_gettop(state), top + 1);
        lua_setglobal(state, "record");
    }

    // The values the chunk returns, as text, separated by spaces.
    std::string Eval(const char* code)
    {
        return ScriptTest::CallAndFormat(state, code, " ", [this](int index) {
            if (lua_isboolean(state, index)) {
                return std::string(lua_toboolean(state, index) ? "true" : "false");
            }
            // The value is copied first because lua_tostring converts a number in place, which
            // would change the value still on the stack.
            lua_pushvalue(state, index);
            // nil has no text form from lua_tostring, so it is spelt out.
            std::string text = lua_isnil(state, -1) ? "nil" : lua_tostring(state, -1);
            lua_pop(state, 1);
            return text;
        });
    }

    lua_State* state = nullptr;
};

} // namespace

TEST_F(ResultConversion, FieldsAreSetInRecordOrder)
{
    Convert(PushCOLLISION_C, COLLISION_C{});
    // Fields are set in the record's declared order, the shared fields first.
    EXPECT_EQ(Eval("return record.order"), "id contactPosition contactOrientation penetrationDistance");
    Convert(PushBRECT_C, BRECT_C{});
    EXPECT_EQ(Eval("return record.order"), "id rectangleIntersection contactPosition contactOrientation");
    const char* const shapeFields = "id contactPosition contactOrientation penetrationDistance contactPoint normal "
                                    "numberOfIntersectedPoints userId myLineSegmentUserId myCircleUserId";
    Convert(PushCIR_C, CIR_C{});
    EXPECT_EQ(Eval("return record.order"), shapeFields);
    Convert(PushLNS_C, LNS_C{});
    EXPECT_EQ(Eval("return record.order"), shapeFields);
    Convert(PushDGEO_C, DGEO_C{});
    EXPECT_EQ(Eval("return record.order"),
              "id contactPosition contactOrientation penetrationDistance lineSegments circles "
              "currentLineSegmentsNumber currentCirclesNumber deltaBuffer buffer_LineSegments buffer_Circles");
    Convert(PushTMAP_C, TMAP_C{});
    EXPECT_EQ(Eval("return record.order"),
              "id contactPosition contactOrientation penetrationDistance deltaBuffer currentNewIdsNumber "
              "currentStaticIdsNumber buffer_NewIds buffer_StaticIds newEntries staticEntries");
    Convert(PushTMAP_DATA_BASE, TMAP_DATA_BASE{});
    EXPECT_EQ(Eval("return record.order"), "id cellX cellY collisionSide hotSpotIndex");
    Convert(PushTMAP_DATA, TMAP_DATA{});
    EXPECT_EQ(Eval("return record.order"), "id cellX cellY collisionSide hotSpotIndex position normal zAngle");
}

TEST_F(ResultConversion, ValuesKeepTheirMeaning)
{
    CIR_C circle;
    // The second argument lands in the top byte and the third in bits 16 to 23, so the id is
    // 200·2^24 + 3·2^16 + 9536 = 3355649344, above 2^31; it and the user id 0x80000005 must come
    // out unsigned.
    circle.id = PackCollisionId(9536, 200, 3);
    circle.userId = 0x80000005u;
    circle.contactPosition = Math::Point2D(1, 2);
    circle.contactPoint[1] = Math::Point2D(3, 4);
    circle.normal[2] = Math::Vector2D(0, -1);
    circle.numberOfIntersectedPoints = 2;
    circle.myCircleUserId[0] = 17;
    Convert(PushCIR_C, circle);
    EXPECT_EQ(Eval("return record.id, record.userId, record.contactPosition.className, record.contactPosition.Y"),
              "3355649344 2147483653 Point2D 2");
    // C++ index 1 becomes script index 2, and the four-entry normal list keeps all four entries.
    EXPECT_EQ(Eval("return record.contactPoint[2].X, record.normal[3].className, record.normal[3].Y, #record.normal"),
              "3 Vector2D -1 4");
    // Untouched entries convert with whatever default the record holds.
    EXPECT_EQ(Eval("return record.myCircleUserId[1], record.myLineSegmentUserId[4], record.numberOfIntersectedPoints"),
              "17 192038273 2");

    BRECT_C rectangle;
    rectangle.rectangleIntersection = QelRect(10, -1, 4, 2);
    Convert(PushBRECT_C, rectangle);
    // A rectangle becomes a plain table with its four sides and no className, unlike points and
    // vectors.
    EXPECT_EQ(Eval("local r = record.rectangleIntersection return r.top, r.left, r.right, r.bottom, r.className"),
              "10 -1 4 2 nil");

    TMAP_DATA entry;
    entry.id = 250;
    entry.cellX = -1;
    entry.position = Math::Point2D(5, 6);
    entry.normal = Math::Vector2D(1, 0);
    entry.zAngle = 90;
    Convert(PushTMAP_DATA, entry);
    EXPECT_EQ(Eval("return record.id, record.cellX, record.position.className, record.normal.className, record.zAngle"),
              "250 -1 Point2D Vector2D 90");
}

TEST_F(ResultConversion, ListsConvertOverTheirFullLength)
{
    DGEO_C geometric;
    // Only one circle counts as current, yet all five entries are converted, each as its own
    // recorded record.
    geometric.currentCirclesNumber = 1;
    geometric.circles[4].userId = 44;
    geometric.lineSegments[0].userId = 3;
    ASSERT_EQ(geometric.circles.size(), 5u);
    Convert(PushDGEO_C, geometric);
    EXPECT_EQ(Eval("return #record.circles, record.currentCirclesNumber, record.circles[5].userId,"
                   " #record.lineSegments, record.lineSegments[1].userId, record.circles[1].order ~= ''"),
              "5 1 44 5 3 true");

    const TMAP_C tileMap;
    Convert(PushTMAP_C, tileMap);
    // A default tile-map record converts 20 entries in each list while both current counts stay 0.
    EXPECT_EQ(Eval("return #record.newEntries, #record.staticEntries, record.currentNewIdsNumber,"
                   " record.currentStaticIdsNumber, record.newEntries[20].position.className"),
              "20 20 0 0 Point2D");
}

TEST_F(ResultConversion, WithoutArrayFunctionsTheValuesAreStoredInOrder)
{
    // With the helpers and the circle constructor gone, elements are stored under 1, 2, 3 directly
    // and circle records come out as plain tables, so their order is nil.
    ASSERT_EQ(luaL_dostring(state, "CreateArrayTable = nil CreateArrayTableVar = nil CreateCIR_C = nil"), 0);
    DGEO_C geometric;
    geometric.circles[1].myCircleUserId[3] = 8;
    Convert(PushDGEO_C, geometric);
    EXPECT_EQ(Eval("local c = record.circles[2] return #record.circles, c.myCircleUserId[4], c.order"),
              "5 8 nil");
}

TEST_F(ResultConversion, NullRecordsAndExhaustedStacksGiveMinusOne)
{
    lua_pushinteger(state, 7);
    const int top = lua_gettop(state);
    EXPECT_EQ(PushCOLLISION_C(state, nullptr), -1);
    EXPECT_EQ(PushBRECT_C(state, nullptr), -1);
    EXPECT_EQ(PushCIR_C(state, nullptr), -1);
    EXPECT_EQ(PushLNS_C(state, nullptr), -1);
    EXPECT_EQ(PushDGEO_C(state, nullptr), -1);
    EXPECT_EQ(PushTMAP_C(state, nullptr), -1);
    EXPECT_EQ(PushTMAP_DATA_BASE(state, nullptr), -1);
    EXPECT_EQ(PushTMAP_DATA(state, nullptr), -1);
    // A null record pushes nothing.
    EXPECT_EQ(lua_gettop(state), top);

    // More entries than a script stack can hold as call arguments.
    DGEO_C huge;
    // 9000 circles are more than the stack can take as call arguments, so the push gives -1 and
    // the stack is back at its old height with 7 on top.
    huge.circles.resize(9000);
    EXPECT_EQ(PushDGEO_C(state, &huge), -1);
    EXPECT_EQ(lua_gettop(state), top);
    EXPECT_EQ(lua_tointeger(state, -1), 7);

    // The stack still works: an ordinary record converts afterwards.
    Convert(PushTMAP_C, TMAP_C{});
}
