/*
 * Tests the Lua bridge for math values and shapes. The fixture opens a fresh state per test
 * through ScriptTest::NewState and closes it afterwards. Run executes a chunk and fails with the
 * Lua error text, RegisterShapes attaches each shape's script methods under its class name, and
 * GlobalString reads a global back as text. Tests push C++ values or shapes into globals, call
 * methods from Lua, and compare string results. They also read the C++ objects afterwards, which
 * shows that script calls change those objects in place.
 */
#include "core/Core_ScriptValues.h"
#include "core/Math_Circle2D.h"
#include "core/Math_Line2D.h"
#include "core/Math_LineSegment2D.h"
#include "core/Math_Ray2D.h"

#include "MathTestSupport.h"
#include "tests/support/ScriptTestSupport.h"

#include <lua.hpp>

#include <string>

namespace {

using Math::Point2D;
using MathTest::ExpectNear;

class ScriptValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = ScriptTest::NewState();
    }
    // Every test gets its own state, so globals and stack contents never carry over between tests.
    void TearDown() override { lua_close(state); }

    void Run(const char* code)
    {
        // On failure luaL_dostring leaves the error object on top of the stack, which is streamed
        // as the failure message; ASSERT inside this helper returns only from Run, not from the
        // calling test.
        ASSERT_EQ(luaL_dostring(state, code), 0) << lua_tostring(state, -1);
    }

    // Tests that call shape methods from Lua must call this first, alongside
    // DefineValueConstructors.
    void RegisterShapes()
    {
        ScriptTest::RegisterMethods(state, "LineSegment2D", Math::LineSegment2D::ScriptMethods());
        ScriptTest::RegisterMethods(state, "Circle2D", Math::Circle2D::ScriptMethods());
        ScriptTest::RegisterMethods(state, "Ray2D", Math::Ray2D::ScriptMethods());
        ScriptTest::RegisterMethods(state, "Line2D", Math::Line2D::ScriptMethods());
    }

    std::string GlobalString(const char* name)
    {
        lua_getglobal(state, name);
        // lua_isstring also accepts numbers, which lua_tostring converts; any other type yields a
        // marker text instead of a null pointer, so a comparison fails readably.
        std::string value = lua_isstring(state, -1) ? lua_tostring(state, -1) : "(not a string)";
        // Popping keeps the stack balanced, which the lua_gettop checks in later steps rely on.
        lua_pop(state, 1);
        return value;
    }

    lua_State* state = nullptr;
};

TEST_F(ScriptValues, PointsAndVectorsReadFromTablesOnly)
{
    Run("point = { X = 1.5, Y = -2 }");
    lua_getglobal(state, "point");
    // The table is now at index 1 and nil at index 2, so -2 names the same table by relative
    // index.
    lua_pushnil(state);
    EXPECT_EQ(Lua::ToPoint2D(state, 1), Point2D(1.5f, -2));
    EXPECT_EQ(Lua::ToVector2D(state, -2), Point2D(1.5f, -2));
    // Nil and an index beyond the top both read as the zero point rather than raising an error.
    EXPECT_EQ(Lua::ToPoint2D(state, 2), Point2D(0, 0));
    EXPECT_EQ(Lua::ToPoint2D(state, 7), Point2D(0, 0));
    // Reading must not leave extra values on the stack.
    EXPECT_EQ(lua_gettop(state), 2);
}

TEST_F(ScriptValues, NonNumberFieldIsAScriptError)
{
    // The C function receives the table as argument 1; a non-number X has to raise a Lua error,
    // which lua_pcall reports as non-zero.
    lua_pushcfunction(state, [](lua_State* s) {
        Lua::ToPoint2D(s, 1);
        return 0;
    });
    Run("bad = { X = 'left', Y = 2 }");
    lua_getglobal(state, "bad");
    EXPECT_NE(lua_pcall(state, 1, 0, 0), 0);
}

TEST_F(ScriptValues, PushedValuesComeFromTheScriptConstructors)
{
    ScriptTest::DefineValueConstructors(state);
    // The return value is the number of values pushed, which is 1.
    EXPECT_EQ(Lua::PushPoint2D(state, {3, 4}), 1);
    lua_setglobal(state, "p");
    Lua::PushVector2D(state, {-1, 0.5f});
    lua_setglobal(state, "v");
    Lua::PushColor(state, {0.25f, 0.5f, 0.75f, 0});
    lua_setglobal(state, "c");
    Lua::PushMatrix3x3(state, Math::Matrix3x3::Translation(5, 7));
    lua_setglobal(state, "m");
    // Matrix3x3::Translation(5, 7) puts 5 and 7 in Ma02 and Ma12 and 1 in Ma22, as the expected
    // text shows.
    Run("text = p.className .. p.X .. ',' .. p.Y .. ' ' .. v.className .. v.X .. ',' .. v.Y .. ' ' .."
        " c.className .. c.R .. ',' .. c.G .. ',' .. c.B .. ',' .. c.A .. ' ' .. m.className .. m.Ma02 .. ',' .. m.Ma12 ..  ',' .. m.Ma22");
    EXPECT_EQ(GlobalString("text"), "Point2D3,4 Vector2D-1,0.5 Color0.25,0.5,0.75,0 Matrix5,7,1");
    // Each push was consumed by lua_setglobal, so the stack ends empty.
    EXPECT_EQ(lua_gettop(state), 0);
}

TEST_F(ScriptValues, PushWithoutConstructorGivesAPlainTable)
{
    // Without DefineValueConstructors the push still leaves one table that ToPoint2D reads back.
    Lua::PushPoint2D(state, {3, 4});
    ASSERT_EQ(lua_gettop(state), 1);
    EXPECT_EQ(Lua::ToPoint2D(state, -1), Point2D(3, 4));
}

TEST_F(ScriptValues, ColorsAndMatricesRoundTrip)
{
    lua_pushnil(state);
    const Math::Color missing = Lua::ToColor(state, -1);
    // A missing colour defaults to alpha 1, unlike points, which default to all zeros.
    EXPECT_EQ(missing, Math::Color(0, 0, 0, 1));
    Lua::PushColor(state, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(Lua::ToColor(state, -1), Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    const Math::Matrix3x3 matrix(1, 2, 3, 4, 5, 6, 7, 8, 9);
    Lua::PushMatrix3x3(state, matrix);
    EXPECT_EQ(Lua::ToMatrix3x3(state, -1), matrix);
}

TEST_F(ScriptValues, SegmentMethods)
{
    ScriptTest::DefineValueConstructors(state);
    RegisterShapes();
    Math::LineSegment2D segment({0, 0}, {10, 0});
    // The pushed object refers to this C++ segment, so SetPointB in the script changes segment.b,
    // as the last check shows.
    segment.PushToScript(state);
    lua_setglobal(state, "segment");
    Math::Circle2D circle;
    circle.PushToScript(state);
    lua_setglobal(state, "circle");
    Run(R"(
        local code, point, overlap = segment:ClassifyToLineSegment({ X = 5, Y = 0 }, { X = 20, Y = 0 })
        local a, b = overlap:GetPointA(), overlap:GetPointB()
        overlapText = code .. ' ' .. point.X .. ',' .. point.Y .. ' ' .. a.X .. ',' .. a.Y .. ' ' .. b.X .. ',' .. b.Y
        local crossing = segment:ClassifyToLineSegment({ X = 5, Y = -5 }, { X = 5, Y = 5 })
        local noArgument = select('#', segment:ClassifyToLineSegment())
        local wrongKind = select('#', segment:ClassifyToCircle(segment)) + select('#', segment:ClassifyToLineSegment(circle))
        segment:SetPointB({ X = 0, Y = 10 })
        counts = crossing .. ' ' .. noArgument .. ' ' .. wrongKind .. ' ' .. segment:GetPointB().Y
    )");
    EXPECT_EQ(GlobalString("overlapText"), "19 0,0 10,0 5,0");
    EXPECT_EQ(GlobalString("counts"), "0 0 0 10");
    EXPECT_EQ(segment.b, Point2D(0, 10));
}

TEST_F(ScriptValues, SegmentAgainstRayFromEitherSide)
{
    ScriptTest::DefineValueConstructors(state);
    RegisterShapes();
    Math::LineSegment2D segment({0, 0}, {10, 0});
    Math::Ray2D ray;
    ray.origin = {5, 0};
    ray.direction = {-1, 0};
    segment.PushToScript(state);
    lua_setglobal(state, "segment");
    ray.PushToScript(state);
    lua_setglobal(state, "ray");
    Run(R"(
        local function describe(code, point, overlap)
            local a, b = overlap:GetPointA(), overlap:GetPointB()
            return code .. ' ' .. point.X .. ',' .. point.Y .. ' ' .. a.X .. ',' .. a.Y .. ' ' .. b.X .. ',' .. b.Y
        end
        fromSegment = describe(segment:ClassifyToRay(ray))
        fromRay = describe(ray:ClassifyToLineSegment(segment))
        wrongKind = select('#', segment:ClassifyToRay(segment)) + select('#', ray:ClassifyToLineSegment(ray))
    )");
    // Classifying from either side gives the same code, the same overlap from a to the ray origin,
    // and the same unused zero point.
    EXPECT_EQ(GlobalString("fromSegment"), "19 0,0 0,0 5,0");
    EXPECT_EQ(GlobalString("fromRay"), "19 0,0 0,0 5,0");
    EXPECT_EQ(GlobalString("wrongKind"), "0");
}

TEST_F(ScriptValues, CircleRayAndLineMethods)
{
    ScriptTest::DefineValueConstructors(state);
    RegisterShapes();
    Math::Circle2D circle({0, 0}, 5);
    Math::Ray2D ray;
    ray.origin = {-10, 0};
    ray.direction = {1, 0};
    Math::Line2D line;
    line.point = {0, -10};
    line.direction = {0, 1};
    circle.PushToScript(state);
    lua_setglobal(state, "circle");
    ray.PushToScript(state);
    lua_setglobal(state, "ray");
    line.PushToScript(state);
    lua_setglobal(state, "line");
    Math::Ray2D ahead;
    ahead.origin = {-5, 0};
    ahead.direction = {2, 0};
    ahead.PushToScript(state);
    lua_setglobal(state, "ahead");
    Run(R"(
        local code, first, second = circle:ClassifyToCircle({ X = 6, Y = 0 }, 5)
        circleText = code .. ' ' .. first.X .. ',' .. first.Y .. ' ' .. second.X .. ',' .. second.Y
        local rayCode, rayFirst = ray:ClassifyToCircle(circle)
        local lineCode, crossing = line:ClassifyToRay(ray)
        local rayLineCode = ray:ClassifyToLine(line)
        shapeText = rayCode .. ' ' .. rayFirst.X .. ' ' .. lineCode .. ' ' .. crossing.X .. ',' .. crossing.Y .. ' '
            .. rayLineCode .. ' ' .. ray:AngleBetween(line) .. ' ' .. tostring(ray:Perpendicular(ray))
        local resultCount = select('#', ray:ClassifyToRay(ahead))
        local sameWay, _, _, overlapRay = ray:ClassifyToRay(ahead)
        rayText = resultCount .. ' ' .. sameWay .. ' ' .. overlapRay:GetOrigin().X .. ',' .. overlapRay:GetDirection().X
        circle:SetRadius(2)
        ray:SetDirection()
    )");
    EXPECT_EQ(GlobalString("circleText"), "15 3,4 3,-4");
    // AngleBetween on rays reports degrees (90 here), while Perpendicular of a ray with itself is
    // false.
    EXPECT_EQ(GlobalString("shapeText"), "15 -5 0 0,0 0 90 false");
    EXPECT_EQ(GlobalString("rayText"), "4 23 -5,2");
    EXPECT_EQ(circle.radius, 2.0f);
    EXPECT_EQ(ray.direction, Math::Vector2D(0, 0));
}

TEST_F(ScriptValues, CircleFromScriptRejectsOtherObjects)
{
    Math::Circle2D circle({1, 2}, 3);
    Math::LineSegment2D segment;
    circle.PushToScript(state);
    segment.PushToScript(state);
    lua_pushnumber(state, 4);
    // FromScript returns the address of the pushed C++ circle itself, and null for another shape
    // or a plain number.
    EXPECT_EQ(Math::Circle2D::FromScript(state, 1), &circle);
    EXPECT_EQ(Math::Circle2D::FromScript(state, 2), nullptr);
    EXPECT_EQ(Math::Circle2D::FromScript(state, 3), nullptr);
}

} // namespace
