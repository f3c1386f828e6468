/*
 * Tests the Lua bindings of the collision world: each test shares C++ objects as script globals,
 * runs short snippets through ExpectCalls and compares the formatted returned values with an
 * expected string. The CollisionScript fixture builds a fresh state for each test, installs the
 * value constructors and every class in kScriptClasses, and keeps a name map so returned userdata
 * print as the global they were shared under. Derived fixtures add a dynamic object with an actor,
 * an engine with a high layer, or a tile map. The cases pin argument-count overloads, wrong-typed
 * arguments that are ignored or raise, flip variants, copies versus handed-out shapes, group and
 * index wrapping, and userdata left empty after deletion.
 */
#include "TestActors.h"

#include "collision/Collision_Engine.h"
#include "collision/Collision_QelRectScript.h"
#include "core/Math_Circle2D.h"
#include "core/Math_LineSegment2D.h"
#include "tests/support/ScriptTestSupport.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Collision2D;
using CollisionTests::TestActor;
using ScriptTest::NamesOf;
using ScriptTest::PropertyNamesOf;

namespace {

// Pairs a script class name with its method and property tables; either table is null when the
// class has none of that kind.
struct ScriptClass {
    const char* name;
    const luaL_Reg* methods;
    const Lua::PropertyEntry* properties;
};

// Every script class of the collision world, with the shapes its getters hand out.
const ScriptClass kScriptClasses[] = {
    {ScriptQelRect::GetScriptClassName(), nullptr, ScriptQelRect::ScriptProperties()},
    {CollisionFrame::GetScriptClassName(), CollisionFrame::ScriptMethods(), nullptr},
    {CollisionAnimation::GetScriptClassName(), CollisionAnimation::ScriptMethods(), nullptr},
    {CollisionActor::GetScriptClassName(), CollisionActor::ScriptMethods(), nullptr},
    {DynamicObject::GetScriptClassName(), DynamicObject::ScriptMethods(), nullptr},
    {CollisionEngine::GetScriptClassName(), CollisionEngine::ScriptMethods(), nullptr},
    {DynamicCollisionCircle::GetScriptClassName(), DynamicCollisionCircle::ScriptMethods(),
     DynamicCollisionCircle::ScriptProperties()},
    {DynamicCollisionLineSegment::GetScriptClassName(), DynamicCollisionLineSegment::ScriptMethods(),
     DynamicCollisionLineSegment::ScriptProperties()},
    {DynamicCollisionHotSpot::GetScriptClassName(), DynamicCollisionHotSpot::ScriptMethods(), nullptr},
    {StaticCollisionCircle::GetScriptClassName(), StaticCollisionCircle::ScriptMethods(),
     StaticCollisionCircle::ScriptProperties()},
    {StaticCollisionLineSegment::GetScriptClassName(), StaticCollisionLineSegment::ScriptMethods(),
     StaticCollisionLineSegment::ScriptProperties()},
    {CollisionLayer::GetScriptClassName(), CollisionLayer::ScriptMethods(), nullptr},
    {Tile::GetScriptClassName(), Tile::ScriptMethods(), Tile::ScriptProperties()},
    {Cell::GetScriptClassName(), Cell::ScriptMethods(), Cell::ScriptProperties()},
    {TileMap::GetScriptClassName(), TileMap::ScriptMethods(), nullptr},
    {"Circle2D", Math::Circle2D::ScriptMethods(), nullptr},
    {"LineSegment2D", Math::LineSegment2D::ScriptMethods(), nullptr},
};

// The text that ReadInformation and ReadInformationFromText parse; the TileMapScript comment gives
// the grid and tiles it yields.
const char* const kExampleMap = "LLL20\nLLL15\nLLLLL32\nLLLLLLLLLLLL2\nT0\nLLLLL2\nLLLLLLLLLLL0.5 0.5\n"
                               "LLLLLLLLLLLLL3 4\nLLLL1 2\n\nT1\nLLLLL1\nLLLLLLLLLLL1\nLLLLLLLLLLLLL7\nLLLL9\n\n"
                               "LLLLLLLLLLLL2\n(0,0,0)\n(5,0,1)\n";

} // namespace

// A Lua state with the value constructors and every collision class installed the
// way a script engine would install its method and property tables.
class CollisionScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.Clear();
        // Each test gets its own state, closed in TearDown, so globals set by one test's scripts
        // never reach another.
        state = ScriptTest::NewState();
        ScriptTest::DefineValueConstructors(state);
        // FormatObject later names an unshared userdata by comparing its metatable with the
        // registry entry stored under each of these names.
        for (const ScriptClass& scriptClass : kScriptClasses) {
            ScriptTest::RegisterClass(state, scriptClass.name, scriptClass.methods, scriptClass.properties);
        }
    }

    void TearDown() override { lua_close(state); }

    // Makes the object a script global; values that refer to it print as the name.
    void Share(const char* name, Core::Base* object)
    {
        // The name is recorded first so that Format prints any later value referring to this
        // object by that name rather than by its class.
        names[object] = name;
        object->PushToScript(state);
        lua_setglobal(state, name);
    }

    void ShareRectangle(const char* name, const QelRect& rectangle)
    {
        // The script gets its own rectangle value; setting rect.top later changes only that value,
        // as the frame test shows.
        PushQelRect(state, rectangle);
        lua_setglobal(state, name);
    }

    void ExpectCalls(const std::vector<ScriptTest::ScriptCase>& cases)
    {
        // Each case pairs a snippet with the text of its returned values as Format renders them,
        // separated by spaces, or "error" for a snippet that must fail. Lua adjusts every call but
        // the last in a return list to exactly one value, so a call returning nothing shows as nil
        // there and as nothing at the end.
        ScriptTest::ExpectCalls(state, cases, [this](int index) { return Format(index); });
    }

    // Numbers with six digits; booleans as true/false; point and vector tables as
    // (X,Y); other tables as "table"; shared objects by name, other userdata by the
    // script class of their metatable.
    std::string Format(int index)
    {
        switch (lua_type(state, index)) {
        case LUA_TNUMBER:
            return Number(lua_tonumber(state, index));
        case LUA_TBOOLEAN:
            return lua_toboolean(state, index) ? "true" : "false";
        case LUA_TTABLE:
            return FormatTable(index);
        case LUA_TUSERDATA:
            return FormatObject(index);
        default:
            // Nil, strings and other types print as their Lua type name, for example nil for a
            // missing property.
            return luaL_typename(state, index);
        }
    }

    static std::string Number(double value)
    {
        char text[32];
        // Six significant digits with trailing zeros dropped: 12 prints as 12 and 1.5 as 1.5,
        // while values of a million or more switch to exponent form.
        std::snprintf(text, sizeof text, "%.6g", value);
        return text;
    }

    std::string FormatTable(int index)
    {
        // Both fields are pushed before the test, so X sits at -2 and Y at -1; both must be
        // numbers for a point, and the pop restores the stack either way.
        lua_getfield(state, index, "X");
        lua_getfield(state, index, "Y");
        const bool isPoint = lua_isnumber(state, -2) && lua_isnumber(state, -1);
        const std::string text =
            isPoint ? "(" + Number(lua_tonumber(state, -2)) + "," + Number(lua_tonumber(state, -1)) + ")" : "table";
        lua_pop(state, 2);
        return text;
    }

    std::string FormatObject(int index)
    {
        // ToScriptObject yields null for a userdata whose object was deleted, and such a value
        // then falls through to its class name.
        const Core::Base* object = Core::ToScriptObject(state, index);
        const auto name = names.find(object);
        if (name != names.end()) {
            return name->second;
        }
        std::string text = "userdata";
        // The metatable stays pushed under each registry lookup, so in the loop it is at -2 and
        // the looked-up entry at -1; the final pop removes the metatable.
        lua_getmetatable(state, index);
        for (const ScriptClass& scriptClass : kScriptClasses) {
            lua_getfield(state, LUA_REGISTRYINDEX, scriptClass.name);
            if (lua_rawequal(state, -1, -2)) {
                text = scriptClass.name;
            }
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
        return text;
    }

    CollisionEngine engine;
    lua_State* state = nullptr;
    // Maps objects to their global names for FormatObject; a test may also add objects it never
    // makes global, so that values a getter returns print by name.
    std::map<const Core::Base*, std::string> names;
};

TEST_F(CollisionScript, EveryClassOffersItsVocabulary)
{
    // Lists are compared as ordered vectors, so a renamed, missing, extra or reordered entry
    // fails; classes absent from a map, such as Circle2D, go unchecked for that kind.
    const std::map<std::string, std::vector<std::string>> methods = {
        {"CollisionFrame", {"AddCollisionData", "SetBoundingRectangle"}},
        {"CollisionAnimation", {"AddCollisionFrame"}},
        {"CollisionActor", {"AddCollisionAnimation"}},
        {"DynamicObject",
         {"SetZCollision", "SetPosition", "SetOldPosition", "SetOrientation", "SetOldOrientation", "SetUpdateOnIdle",
          "AddCollisionData", "SetBoundingRectangle", "SetCollisionType", "SetCanCollid", "SetCollisionActor",
          "SetCurrentCollisionFrame", "SetCollisionThickness", "SetBoundingRectangleCheckingTileMap",
          "GetCurrentHotSpot", "GetBoundingRectangle", "GetBoundingRectangleCheckingTileMap", "GetCanCollid",
          "GetCircles", "GetCurrentBoundingRectangle", "GetCurrentCircles", "GetCurrentHotSpots",
          "GetCurrentLineSegments", "GetHotSpots", "GetLineSegments"}},
        {"CollisionEngine",
         {"SetMaximumInterpolationValue", "GetMaximumInterpolationValue", "ObjectInCollision", "SetObjectZCollision",
          "GetObjectZCollision", "SetDynamicObjectCanCollid", "GetDynamicObjectCanCollid",
          "SetDynamicObjectCollisionType", "GetDynamicObjectCollisionType", "SetDynamicObjectUpdateOnIdle",
          "GetDynamicObjectUpdateOnIdle", "SetDynamicObjectCollisionThickness", "GetDynamicObjectCollisionThickness",
          "SetDynamicObjectBoundingRectangleCheckingTileMap", "GetDynamicObjectBoundingRectangleCheckingTileMap",
          "GetStaticLineSegments", "GetStaticCircles", "GetStaticLineSegmentsNumber", "GetStaticCirclesNumber",
          "GetDynamicObjectLineSegments", "GetDynamicObjectCircles", "GetDynamicObjectHotSpots",
          "GetCurrentDynamicObjectLineSegments", "GetCurrentDynamicObjectCircles", "GetCurrentDynamicObjectHotSpots",
          "SetObjectBoundingRectangle", "GetObjectBoundingRectangle", "GetCurrentObjectBoundingRectangle"}},
        {"DynamicCollisionCircle", {"SetUserId", "GetUserId"}},
        {"DynamicCollisionLineSegment", {"SetUserId", "GetUserId"}},
        {"StaticCollisionCircle",
         {"SetZCollision", "SetCircle", "GetCircle", "GetId", "SetUserId", "GetUserId", "GetZ_Collision"}},
        {"StaticCollisionLineSegment",
         {"SetZCollision", "SetLineSegment", "GetLineSegment", "GetId", "SetUserId", "GetUserId", "GetZ_Collision"}},
        {"CollisionLayer", {"GetLineSegments", "GetCircles", "GetLineSegmentsNumber", "GetCirclesNumber"}},
        {"Tile", {"CurrentId", "CurrentImage"}},
        {"Cell", {"Id", "MyImage"}},
        {"CollisionTileMap",
         {"ReadInformation", "SetPosition", "SetZCollision", "Dimension", "Width", "Height", "NumberOfRows",
          "NumberOfColumns", "SetBoundingRectangle", "GetBoundingRectangle", "GetCell", "GetCellUsed",
          "GetCollidedCellId", "GetCollidedCellsIDWithBoundingRectangle", "GetCollidedCellsIDWithHotSpots",
          "GetCurrentBoundingRectangle"}},
        {"DynamicCollisionHotSpot",
         {"GetHotSpotNoFlip", "GetHotSpotHVFlip", "GetHotSpotHFlip", "GetHotSpotVFlip", "SetHotSpotNoFlip",
          "SetHotSpotHVFlip", "SetHotSpotHFlip", "SetHotSpotVFlip"}},
    };
    const std::map<std::string, std::vector<std::string>> properties = {
        {"QelRect", {"top", "left", "right", "bottom"}},
        {"Tile", {"isActivated"}},
        {"Cell", {"MyTile", "isUsed", "myTileIndex"}},
        {"DynamicCollisionCircle", {"circleNoFlip", "circleHVFlip", "circleHFlip", "circleVFlip"}},
        {"DynamicCollisionLineSegment",
         {"lineSegmentNoFlip", "lineSegmentHVFlip", "lineSegmentHFlip", "lineSegmentVFlip"}},
        {"StaticCollisionCircle", {"circle"}},
        {"StaticCollisionLineSegment", {"lineSegment"}},
    };
    // The totals catch a class dropped from kScriptClasses, whose lookups would otherwise just be
    // skipped: 107 method names and seven property tables.
    std::size_t methodCount = 0;
    std::size_t propertyTables = 0;
    for (const ScriptClass& scriptClass : kScriptClasses) {
        if (const auto expected = methods.find(scriptClass.name); expected != methods.end()) {
            ASSERT_NE(scriptClass.methods, nullptr) << scriptClass.name;
            EXPECT_EQ(NamesOf(scriptClass.methods), expected->second) << scriptClass.name;
            methodCount += expected->second.size();
        }
        if (const auto expected = properties.find(scriptClass.name); expected != properties.end()) {
            ASSERT_NE(scriptClass.properties, nullptr) << scriptClass.name;
            EXPECT_EQ(PropertyNamesOf(scriptClass.properties), expected->second) << scriptClass.name;
            ++propertyTables;
        }
    }
    EXPECT_EQ(methodCount, 107u);
    EXPECT_EQ(propertyTables, 7u);
}

TEST_F(CollisionScript, FrameBuildsItsShapesByArgumentCount)
{
    CollisionFrame frame;
    CollisionAnimation animation;
    CollisionActor actor;
    Share("frame", &frame);
    Share("animation", &animation);
    Share("actor", &actor);
    ShareRectangle("rect", QelRect(10, 0, 4, 2));
    // The overload follows count and types: four arguments with a point second give a segment
    // whose user id 7.9 truncates to 7, four with a number second give a circle of radius 2 and
    // user id 5, and two give a hot spot; three or zero arguments add nothing, and a string radius
    // raises.
    ExpectCalls({
        {"frame:AddCollisionData({X = 1, Y = 2}, {X = 3, Y = 4}, 7.9, true)", ""},
        {"frame:AddCollisionData({X = 3, Y = 4}, 2, 5, true)", ""},
        {"frame:AddCollisionData({X = 5, Y = 6}, false)", ""},
        {"frame:AddCollisionData({X = 1, Y = 1}, 2, 3) frame:AddCollisionData()", ""},
        {"frame:AddCollisionData({X = 1, Y = 1}, 'wide', 3, true)", "error"},
    });
    // Exactly one shape of each kind shows that the three-argument, empty and failing calls added
    // nothing.
    ASSERT_EQ(frame.lineSegments.size(), 1u);
    ASSERT_EQ(frame.circles.size(), 1u);
    ASSERT_EQ(frame.hotSpots.size(), 1u);
    EXPECT_EQ(frame.lineSegments[0]->GetUserId(), 7);
    EXPECT_EQ(frame.circles[0]->GetUserId(), 5);
    Share("segment", frame.lineSegments[0].get());
    Share("circle", frame.circles[0].get());
    Share("hotSpot", frame.hotSpots[0].get());
    // A true last argument builds flipped variants: the horizontal one negates x, the vertical one
    // negates y, and a flipped segment also swaps its ends, so (1,2)-(3,4) flipped horizontally
    // runs (-3,4)-(-1,2). The hot spot was added with false, so its flipped variant equals the
    // unflipped (5,6).
    ExpectCalls({
        {"local s = segment.lineSegmentHFlip return s:GetPointA(), s:GetPointB()", "(-3,4) (-1,2)"},
        {"local s = segment.lineSegmentVFlip return s:GetPointA(), s:GetPointB()", "(3,-4) (1,-2)"},
        {"local s = segment.lineSegmentHVFlip return s:GetPointA(), s:GetPointB()", "(-3,-4) (-1,-2)"},
        {"local s = segment.lineSegmentNoFlip return s:GetPointA(), s:GetPointB()", "(1,2) (3,4)"},
        {"local c = circle.circleHVFlip return c:GetCenter(), c:GetRadius()", "(-3,-4) 2"},
        {"return hotSpot:GetHotSpotNoFlip(), hotSpot:GetHotSpotHFlip()", "(5,6) (5,6)"},
    });

    // Rect has top 10, left 0, right 4 and bottom 2; a horizontal flip maps left and right to
    // -right and -left (-4 and 0), a vertical flip maps top and bottom to -bottom and -top (-2 and
    // -10), and both flips do both.
    ExpectCalls({{"frame:SetBoundingRectangle(rect)", ""}});
    // Reads a variant as top, left, right, bottom, the order of the QelRect constructor arguments
    // used here.
    const auto sides = [&](FlipVariant variant) {
        const QelRect& r = frame.GetBoundingRectangle(variant);
        return std::vector<float>{r.top, r.left, r.right, r.bottom};
    };
    EXPECT_EQ(sides(FlipVariant::BothFlips), (std::vector<float>{-2, -4, 0, -10}));
    EXPECT_EQ(sides(FlipVariant::HorizontalFlip), (std::vector<float>{10, -4, 0, 2}));
    EXPECT_EQ(sides(FlipVariant::VerticalFlip), (std::vector<float>{-2, 0, 4, -10}));
    // False stores the rectangle unflipped in every variant, so VerticalFlip now equals the
    // rectangle itself; passing the frame where a rectangle belongs changes nothing.
    ExpectCalls({{"frame:SetBoundingRectangle(rect, false) frame:SetBoundingRectangle(frame, true)", ""}});
    EXPECT_EQ(sides(FlipVariant::VerticalFlip), (std::vector<float>{10, 0, 4, 2}));
    // NoFlip keeping top 10 shows both that the frame holds its own copy, unaffected by rect.top =
    // 20, and that the three-argument call was ignored.
    ExpectCalls({{"rect.top = 20 frame:SetBoundingRectangle(rect, true, 1)", ""}});
    EXPECT_EQ(sides(FlipVariant::NoFlip), (std::vector<float>{10, 0, 4, 2}));

    // Each add ignores an argument of the wrong class, so the animation holds only the frame and
    // the actor only the animation.
    ExpectCalls({{"animation:AddCollisionFrame(frame) animation:AddCollisionFrame(actor)"
                  " actor:AddCollisionAnimation(animation) actor:AddCollisionAnimation(frame)",
                  ""}});
    EXPECT_EQ(animation.frames, std::vector<CollisionFrame*>{&frame});
    EXPECT_EQ(actor.animations, std::vector<CollisionAnimation*>{&animation});
}

TEST_F(CollisionScript, FrameShapesAreReadAndReplacedThroughTheirProperties)
{
    CollisionFrame frame;
    frame.AddCollisionCircle(Math::Point2D(3, 4), 2, 1, true);
    frame.AddCollisionLineSegment(Math::Point2D(1, 2), Math::Point2D(5, 6), 2, false);
    frame.AddCollisionHotSpot(Math::Point2D(1, 1), true);
    Share("circle", frame.circles[0].get());
    Share("segment", frame.lineSegments[0].get());
    Share("hotSpot", frame.hotSpots[0].get());
    Math::Circle2D wide(Math::Point2D(9, 9), 7);
    Share("wide", &wide);
    // SetUserId truncates 12.7 to 12. A flip property takes a Circle2D and ignores a segment, so
    // circleVFlip keeps its center (3,-4); unknown properties read nil, SetHotSpotHVFlip without a
    // point keeps the generated (-1,-1), and a circle method called with a segment as self returns
    // nothing.
    ExpectCalls({
        {"circle:SetUserId(12.7) segment:SetUserId(-3) return circle:GetUserId(), segment:GetUserId()", "12 -3"},
        {"circle.circleHFlip = wide circle.circleVFlip = segment return circle.circleHFlip:GetRadius()", "7"},
        {"return circle.circleVFlip:GetCenter(), circle.noSuchProperty", "(3,-4) nil"},
        {"hotSpot:SetHotSpotVFlip({X = 8, Y = -8}) hotSpot:SetHotSpotHVFlip()"
         " return hotSpot:GetHotSpotVFlip(), hotSpot:GetHotSpotHVFlip()",
         "(8,-8) (-1,-1)"},
        {"return circle.GetUserId(segment)", ""},
    });
    // The property hands out the frame's own shape: the script changed the frame.
    EXPECT_EQ(frame.circles[0]->Variant(FlipVariant::HorizontalFlip).center.x, 9);
}

// A dynamic object with an actor whose frame has two segments, a circle and a hot spot.
class DynamicObjectScript : public CollisionScript {
protected:
    void SetUp() override
    {
        CollisionScript::SetUp();
        CollisionFrame& frame = test.AddFrame();
        // Top 5, left -5, right 5 and bottom -5 give a 10 by 10 box around the object's origin,
        // and true also builds the flipped rectangles.
        frame.SetBoundingRectangle(QelRect(5, -5, 5, -5), true);
        // The segments get user ids 1 and 2 and the circle radius 2 and user id 3, which the
        // getter tests read back.
        frame.AddCollisionLineSegment(Math::Point2D(0, 0), Math::Point2D(1, 0), 1, true);
        frame.AddCollisionLineSegment(Math::Point2D(0, 0), Math::Point2D(0, 1), 2, true);
        frame.AddCollisionCircle(Math::Point2D(0, 0), 2, 3, true);
        frame.AddCollisionHotSpot(Math::Point2D(1, 1), true);
        // A further frame holding only an unflipped hot spot at (2, 2); selecting frame index 1
        // reaches it, as the single hot spot and empty shape lists in the tests show.
        test.AddFrame().AddCollisionHotSpot(Math::Point2D(2, 2), false);
        Share("actor", &test.actor);
        Share("object", &object);
    }

    TestActor test;
    DynamicObject object;
};

TEST_F(DynamicObjectScript, SettersReachTheObject)
{
    // Group 300 wraps to 44 (300 - 256), so CanCollid(44) reads true while 45, set without a flag,
    // reads false, and GetCanCollid with no group returns nothing. SetPosition still takes the
    // point behind a leading string, and the string thickness raises after the ignored
    // three-argument SetCurrentCollisionFrame has run.
    ExpectCalls({
        {"object:SetZCollision(-1) object:SetCanCollid(300, true) object:SetCanCollid(45)", ""},
        {"return object:GetCanCollid(44), object:GetCanCollid(45), object:GetCanCollid()", "true false"},
        {"object:SetCollisionType(true) object:SetUpdateOnIdle(0) object:SetCollisionThickness(2.5)", ""},
        {"object:SetBoundingRectangleCheckingTileMap(false) return object:GetBoundingRectangleCheckingTileMap()",
         "false"},
        {"object:SetOrientation(30) object:SetOldOrientation(20)", ""},
        {"object:SetPosition('ignored', {X = 3, Y = 4}) object:SetOldPosition({X = 1, Y = 2})", ""},
        {"object:SetCurrentCollisionFrame(0, 1, true) object:SetCollisionThickness('thick')", "error"},
    });
    EXPECT_EQ(object.GetZCollision(), 254);
    EXPECT_EQ(object.GetCollisionType(), 1);
    EXPECT_TRUE(object.GetUpdateOnIdle()); // 0 is true to a script
    EXPECT_FLOAT_EQ(object.GetCollisionThickness(), 2.5f);
    EXPECT_FLOAT_EQ(object.orientation, 30.0f);
    EXPECT_FLOAT_EQ(object.oldOrientation, 20.0f);
    EXPECT_EQ(object.position, Math::Point2D(3, 4));
    EXPECT_EQ(object.oldPosition, Math::Point2D(1, 2));
    EXPECT_EQ(object.currentFrameIndex, 0); // three of the four arguments: nothing

    // Before any collision data, GetLineSegments returns nothing, and AddCollisionData ignores a
    // non-actor; frame index 1 of the actor brings the one hot spot, and the four-argument
    // SetCurrentCollisionFrame selects index 1 flipped horizontally.
    ExpectCalls({
        {"object:SetCollisionActor(actor, 0) object:AddCollisionData(object)", ""},
        {"return object:GetLineSegments()", ""},
        {"object:AddCollisionData(actor, 0, 1) return #object:GetHotSpots()", "1"},
        {"object:AddCollisionData(actor) object:SetCurrentCollisionFrame(0, 1, true, false)", ""},
    });
    EXPECT_EQ(object.GetCurrentCollisionFrame(), test.actor.GetFrame(0, 0));
    EXPECT_EQ(object.currentFrameIndex, 1);
    EXPECT_TRUE(object.flipHorizontal);

    // The rectangle goes to the current frame, flipped unless the script says otherwise.
    const QelRect& bothFlips = test.actor.GetFrame(0, 0)->GetBoundingRectangle(FlipVariant::BothFlips);
    ShareRectangle("rect", QelRect(10, 0, 4, 2));
    // The second call passes the actor where a rectangle belongs and is ignored, leaving the
    // flipped values from the first.
    ExpectCalls({{"object:SetBoundingRectangle(rect) object:SetBoundingRectangle(actor, false)", ""}});
    EXPECT_EQ(std::vector<float>({bothFlips.top, bothFlips.left, bothFlips.right, bothFlips.bottom}),
              std::vector<float>({-2, -4, 0, -10}));
    // bothFlips is a reference into the frame, so it shows the new unflipped value without being
    // fetched again.
    ExpectCalls({{"object:SetBoundingRectangle(rect, false)", ""}});
    EXPECT_FLOAT_EQ(bothFlips.top, 10);
}

TEST_F(DynamicObjectScript, GettersListTheCurrentFrame)
{
    object.AddCollisionData(&test.actor, 0, 0);
    object.SetPosition(Math::Point2D(10, 0));
    // PrepareStep places the frame's shapes at the object's position (10, 0), which the GetCurrent
    // getters then return.
    object.PrepareStep();
    Share("segment1", test.actor.GetFrame(0, 0)->lineSegments[0].get());
    Share("segment2", test.actor.GetFrame(0, 0)->lineSegments[1].get());
    // GetLineSegments hands out the frame's own shapes, printed by their shared names, while the
    // current lists hold computed values printed by class and offset by the position: circle
    // center (0,0) becomes (10,0), segment end (0,1) becomes (10,1) and hot spot (1,1) becomes
    // (11,1). Hot spot index 256 wraps to 0, index 1 past the only hot spot gives (0,0), and no
    // index gives nothing.
    ExpectCalls({
        {"local list = object:GetLineSegments() return #list, list[1], list[2], list[3]", "2 segment1 segment2 nil"},
        {"local list = object:GetCircles() return #list, list[1]:GetUserId()", "1 3"},
        {"local list = object:GetHotSpots() return #list, list[1]:GetHotSpotNoFlip()", "1 (1,1)"},
        {"local list = object:GetCurrentCircles() return #list, list[1], list[1]:GetCenter()",
         "1 Circle2D (10,0)"},
        {"local list = object:GetCurrentLineSegments() return #list, list[2]:GetPointB()", "2 (10,1)"},
        {"return object:GetCurrentHotSpots()[1], object:GetCurrentHotSpot(0), object:GetCurrentHotSpot(256)",
         "(11,1) (11,1) (11,1)"},
        {"return object:GetCurrentHotSpot(1), object:GetCurrentHotSpot()", "(0,0)"},
    });

    // Rectangles are copies: one taken before a move keeps its value.
    ExpectCalls({{"before = object:GetCurrentBoundingRectangle() return before.left, before.right", "5 15"}});
    // The box spanned 5 to 15 at x 10; at x 100 the current left is 95 while the copy taken before
    // keeps 5, and writing into a returned rectangle leaves the object's left at -5.
    object.SetPosition(Math::Point2D(100, 0));
    object.PrepareStep();
    ExpectCalls({
        {"return before.left, object:GetCurrentBoundingRectangle().left", "5 95"},
        {"local r = object:GetBoundingRectangle() r.left = -50 return object:GetBoundingRectangle().left", "-5"},
    });

    // The second frame has one hot spot and no shapes: stale working entries stay hidden.
    object.SetCurrentCollisionFrame(0, 1, false, false);
    object.PrepareStep();
    ExpectCalls({{"return #object:GetCurrentLineSegments(), #object:GetCurrentCircles(), "
                  "#object:GetCurrentHotSpots(), #object:GetLineSegments()",
                  "0 0 1 0"}});
}

// An engine whose layer 200 holds a dynamic object and static circles in slots 1 and 3.
class EngineScript : public CollisionScript {
protected:
    void SetUp() override
    {
        CollisionScript::SetUp();
        test.AddCircleFrame(5, 2);
        // AddLayer runs 201 times so that the last index, 200, is a layer whose object ids are
        // negative as signed values.
        for (int i = 0; i <= 200; ++i) {
            layer = static_cast<std::uint8_t>(engine.AddLayer());
        }
        auto object = std::make_unique<DynamicObject>();
        object->AddCollisionData(&test.actor, 0, 0);
        id = engine.AddObject(std::move(object), layer, Math::Vector2D(1, 2));
        for (float x : {10.0f, 20.0f, 30.0f}) {
            auto circle = std::make_unique<StaticCollisionCircle>();
            circle->SetCircle(new Math::Circle2D(Math::Point2D(x, 0), 1));
            circles.push_back(engine.AddObject(std::move(circle), layer, Math::Vector2D()));
        }
        // Removing the middle circle empties slot 2, so the lists must skip it while the slot
        // counts still include it.
        engine.RemoveObject(circles[1]);
        Share("engine", &engine);
        Share("layer", engine.GetLayer(layer));
        // Casting to uint32 gives the script the id's unsigned value, positive although the
        // CollisionId is negative, and the engine methods must accept it in that form.
        lua_pushnumber(state, static_cast<std::uint32_t>(id));
        lua_setglobal(state, "id");
    }

    TestActor test;
    std::uint8_t layer = 0;
    CollisionId id = 0;
    std::vector<CollisionId> circles;
};

TEST_F(EngineScript, IdsOfHighLayersArePositiveAndNameTheirObjects)
{
    ASSERT_LT(id, 0);
    // Setters return the id they changed and 0 for unknown ids, here 5 and the negated id.
    // GetObjectZCollision reads 0 after setting 3, although the object holds 3 below. Group 300
    // wraps to 44, and nil turns UpdateOnIdle off. With no step run, nothing is in collision. The
    // circle frame shows one circle and no segments or hot spots, and unknown ids or a layer
    // passed as self return nothing.
    ExpectCalls({
        {"return id > 0, engine:SetObjectZCollision(id, 3) == id, engine:GetObjectZCollision(id)", "true true 0"},
        {"return engine:SetObjectZCollision(5, 3), engine:SetObjectZCollision(-id, 3)", "0 0"},
        {"engine:SetDynamicObjectCanCollid(id, 300, true) return engine:GetDynamicObjectCanCollid(id, 44)", "true"},
        {"engine:SetDynamicObjectCollisionType(id, true) return engine:GetDynamicObjectCollisionType(id)", "true"},
        {"engine:SetDynamicObjectUpdateOnIdle(id, nil) return engine:GetDynamicObjectUpdateOnIdle(id)", "false"},
        {"engine:SetDynamicObjectCollisionThickness(id, 1.5)"
         " return engine:GetDynamicObjectCollisionThickness(id)",
         "1.5"},
        {"engine:SetDynamicObjectBoundingRectangleCheckingTileMap(id, false)"
         " return engine:GetDynamicObjectBoundingRectangleCheckingTileMap(id)",
         "false"},
        {"return engine:ObjectInCollision(id), engine:GetObjectZCollision(), engine:ObjectInCollision(1)",
         "false nil false"},
        {"return #engine:GetDynamicObjectCircles(id), #engine:GetCurrentDynamicObjectCircles(id),"
         " #engine:GetDynamicObjectLineSegments(id), #engine:GetCurrentDynamicObjectHotSpots(id)",
         "1 1 0 0"},
        {"return engine:GetDynamicObjectHotSpots(7), engine:GetCurrentDynamicObjectLineSegments(7)", "nil"},
        {"engine:SetMaximumInterpolationValue(12) return engine:GetMaximumInterpolationValue()", "12"},
        {"engine:SetDynamicObjectCollisionThickness(id, 'thick')", "error"},
        {"return engine.GetObjectZCollision(layer, id)", ""},
    });
    engine.SetMaximumInterpolationValue(20);
    EXPECT_EQ(engine.FindDynamicObject(id)->GetZCollision(), 3); // the id keeps the z group it was made with
    EXPECT_TRUE(engine.GetDynamicObjectCanCollid(id, 44));

    ShareRectangle("rect", QelRect(4, -4, 4, -4));
    // The second set passes the engine where a rectangle belongs and is ignored, so the values
    // given come back; an unknown id still yields a rectangle value, printed by its class,
    // QelRect.
    ExpectCalls({
        {"engine:SetObjectBoundingRectangle(id, rect) engine:SetObjectBoundingRectangle(id, engine)"
         " local r = engine:GetObjectBoundingRectangle(id) return r.top, r.left",
         "4 -4"},
        {"return engine:GetCurrentObjectBoundingRectangle(id).bottom, engine:GetObjectBoundingRectangle(1)", "-5 QelRect"},
    });
}

TEST_F(EngineScript, StaticListsSkipEmptySlots)
{
    // These circles are named without becoming globals, so that list entries print by name.
    names[engine.GetObject(circles[0])] = "circle1";
    names[engine.GetObject(circles[2])] = "circle3";
    // Layer 456 gives the same count as 200 (456 - 256 = 200). The counts include empty slots,
    // giving 4 circle slots for two circles and 1 line-segment slot with none, while the lists
    // skip the empty ones. Layer 201 was never added, so its list is nil and its count 0.
    ExpectCalls({
        {"local list = engine:GetStaticCircles(200) return #list, list[1], list[2], list[3]",
         "2 circle1 circle3 nil"},
        {"return engine:GetStaticCirclesNumber(200), engine:GetStaticCirclesNumber(456)", "4 4"},
        {"return #engine:GetStaticLineSegments(200), engine:GetStaticLineSegmentsNumber(200)", "0 1"},
        {"return engine:GetStaticCircles(201), engine:GetStaticCirclesNumber(201)", "nil 0"},
        {"local list = layer:GetCircles() return #list, list[2], layer:GetCirclesNumber()", "2 circle3 4"},
        {"return #layer:GetLineSegments(), layer:GetLineSegmentsNumber()", "0 1"},
    });
}

TEST_F(CollisionScript, StaticShapesCopyTheShapesTheyAreGiven)
{
    StaticCollisionCircle first;
    StaticCollisionCircle second;
    StaticCollisionLineSegment segment;
    first.SetCircle(new Math::Circle2D(Math::Point2D(1, 2), 3));
    Share("first", &first);
    Share("second", &second);
    Share("segment", &segment);
    // An empty shape reads nil through getter and property. Assigning the property left second
    // without a circle, while SetCircle stored one and ignored a segment; radius 5 on second
    // leaving first at 3 shows each holds its own copy. Once first holds a circle, assigning its
    // property replaces it. Z group 255 stays, -2 gives 254, user id 2.9 truncates to 2, and
    // second's id is first's plus 1.
    ExpectCalls({
        {"return second:GetCircle(), second.circle, segment:GetLineSegment()", "nil nil"},
        {"second.circle = first:GetCircle() return second:GetCircle()", ""},
        {"second:SetCircle(first:GetCircle()) second:SetCircle(segment) return second:GetCircle():GetRadius()", "3"},
        {"second:GetCircle():SetRadius(5) return first:GetCircle():GetRadius(), second.circle:GetRadius()", "3 5"},
        {"first:SetCircle(first:GetCircle()) first.circle = second:GetCircle() return first:GetCircle():GetRadius()",
         "5"},
        {"second:SetZCollision(255) second:SetUserId(2.9) return second:GetZ_Collision(), second:GetUserId()",
         "255 2"},
        {"second:SetZCollision(-2) return second:GetZ_Collision(), second:GetId() - first:GetId()", "254 1"},
    });
    ASSERT_NE(second.GetCircle(), nullptr);
    // On the C++ side as well, second's circle is a different object from first's.
    EXPECT_NE(second.GetCircle(), first.GetCircle());

    Math::LineSegment2D line(Math::Point2D(0, 0), Math::Point2D(4, 0));
    Share("line", &line);
    // The segment keeps its own copy of line, so its property is not the shared line, and
    // assigning a circle to that property is ignored.
    ExpectCalls({
        {"segment:SetLineSegment(line) segment.lineSegment = second:GetCircle()"
         " return segment:GetLineSegment():GetPointB(), segment.lineSegment ~= line",
         "(4,0) true"},
    });
}

// A tile map loaded from the example file: 20 x 15 cells of 32 units, tile 0 at
// (0, 0) (ids 1 then 2), tile 1 at (5, 0) (id 9).
class TileMapScript : public CollisionScript {
protected:
    void SetUp() override
    {
        CollisionScript::SetUp();
        Share("map", &map);
    }

    TileMap map;
};

TEST_F(TileMapScript, ReadsPlacesAndQueriesTheGrid)
{
    // The map is written to a temporary file because ReadInformation takes a path; the file is
    // removed after the calls.
    const std::string path = ::testing::TempDir() + "collision_script_map.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(kExampleMap, file);
    std::fclose(file);
    lua_pushstring(state, path.c_str());
    lua_setglobal(state, "path");
    // ReadInformation without a path is ignored. 32-unit cells give 640 = 20 x 32 and 480 = 15 x
    // 32. SetPosition ignores a bare number, and z group 258 becomes 2, as checked below. The
    // rectangle setter takes four numbers and ignores three, and the current rectangle keeps right
    // 0 until Update. Out-of-range cells give nil or nothing. With group 2, GetCollidedCellId
    // finds tile 1's id 9, while the origin asked with group 1 gives 255.
    ExpectCalls({
        {"map:ReadInformation() map:ReadInformation(path)", ""},
        {"return map:Dimension(), map:Width(), map:Height(), map:NumberOfRows(), map:NumberOfColumns()",
         "32 640 480 15 20"},
        {"map:SetPosition({X = 100, Y = 50}) map:SetPosition(3) map:SetZCollision(258)", ""},
        {"map:SetBoundingRectangle(480, 0, 640, 0) map:SetBoundingRectangle(1, 2, 3)"
         " local r = map:GetBoundingRectangle() return r.top, r.right",
         "480 640"},
        {"return map:GetCurrentBoundingRectangle().right", "0"},
        {"return map:GetCellUsed(0, 0), map:GetCellUsed(1, 0), map:GetCellUsed(20, 0), map:GetCellUsed(0)",
         "true false nil"},
        {"return map:GetCell(0, 0):Id(), map:GetCell(5, 0):MyImage(), map:GetCell(-1, 0), map:GetCell(0, 15)",
         "1 7 nil"},
        {"return map:GetCollidedCellId({X = 100 + 5 * 32 + 3, Y = 50 + 32 + 3}, 2),"
         " map:GetCollidedCellId({X = 100, Y = 50}, 1), map:GetCollidedCellId({X = 1})",
         "9 255"},
        {"map:ReadInformation({})", "error"},
    });
    std::remove(path.c_str());
    EXPECT_EQ(map.position, Math::Vector2D(100, 50));
    EXPECT_EQ(map.zGroup, 2);
    // Update moves the current rectangle by the position: right 640 + 100 = 740.
    map.Update(0.0f);
    ExpectCalls({{"return map:GetCurrentBoundingRectangle().right", "740"}});
}

TEST_F(TileMapScript, CellsAndTilesThroughTheirProperties)
{
    // Parsing the same text from memory needs no file.
    ASSERT_TRUE(map.ReadInformationFromText(kExampleMap, std::char_traits<char>::length(kExampleMap)));
    Share("tile0", &map.tiles[0]);
    Share("tile1", &map.tiles[1]);
    // Cell (0,0) holds tile0 at index 0, and cell (1,0) has no tile, index -1 and id 255.
    // Assigning nil turns isActivated off, and a number sets isUsed. Assigning tile1 to cell (0,0)
    // keeps its index 0 and copies tile1 into tile slot 0, so the cell's id becomes 9; a string
    // index raises.
    ExpectCalls({
        {"local cell = map:GetCell(0, 0) return cell.MyTile, cell.isUsed, cell.myTileIndex", "tile0 true 0"},
        {"local cell = map:GetCell(1, 0) return cell.MyTile, cell.isUsed, cell.myTileIndex, cell:Id()",
         "nil false -1 255"},
        // A cell without a tile keeps none, so its tile and tile index stay in step.
        {"local cell = map:GetCell(1, 0) cell.MyTile = tile1 return cell.MyTile, cell:Id()", "nil 255"},
        {"return tile0:CurrentId(), tile0:CurrentImage(), tile0.isActivated", "1 3 true"},
        {"tile0.isActivated = nil map:GetCell(1, 0).isUsed = 1 return tile0.isActivated", "false"},
        {"map:GetCell(0, 0).MyTile = tile1 return map:GetCell(0, 0):Id(), map:GetCell(0, 0).myTileIndex", "9 0"},
        {"map:GetCell(0, 0).myTileIndex = 'first'", "error"},
    });
    // The script set isUsed, yet the cell still has no tile.
    EXPECT_TRUE(map.GetCellUsed(1, 0));
    EXPECT_EQ(map.GetCell(1, 0).MyTile, nullptr);
    EXPECT_EQ(map.tiles[0].frameCount, 1); // tile 0 now holds tile 1's frames
}

// A script may keep a map with its cells and tiles, a dynamic object, a frame's shapes
// or a collision layer after the collision world or the game has deleted them (as at
// a level switch): the userdata it holds then hold nothing, and their methods do
// nothing.
TEST_F(CollisionScript, ObjectsDeletedWhileAScriptHoldsThemLeaveEmptyUserdata)
{
    auto heldMap = std::make_unique<TileMap>();
    ASSERT_TRUE(heldMap->ReadInformationFromText(kExampleMap, std::char_traits<char>::length(kExampleMap)));
    auto object = std::make_unique<DynamicObject>();
    // The layer belongs to the engine, so engine.Clear() below deletes it.
    Share("layer", engine.GetLayer(engine.AddLayer()));
    auto frame = std::make_unique<CollisionFrame>();
    frame->AddCollisionCircle(Math::Point2D(3, 4), 2, 1, true);
    frame->AddCollisionLineSegment(Math::Point2D(1, 2), Math::Point2D(5, 6), 2, false);
    frame->AddCollisionHotSpot(Math::Point2D(1, 1), true);
    Share("heldMap", heldMap.get());
    Share("object", object.get());
    Share("circle", frame->circles[0].get());
    Share("segment", frame->lineSegments[0].get());
    Share("hotSpot", frame->hotSpots[0].get());
    // The script makes cell and tile globals itself; they are userdata the test never shared, and
    // they must be emptied too.
    ExpectCalls({{"cell = heldMap:GetCell(0, 0) tile = cell.MyTile return cell:Id(), tile:CurrentId()", "1 1"}});
    // Each owner is deleted while the script still holds its userdata: the map takes its cells and
    // tiles with it, the frame its shapes, and the engine its layer.
    heldMap.reset();
    object.reset();
    frame.reset();
    engine.Clear();
    for (const char* name : {"heldMap", "cell", "tile", "object", "circle", "segment", "hotSpot", "layer"}) {
        lua_getglobal(state, name);
        EXPECT_EQ(Core::ToScriptObject(state, -1), nullptr) << name;
        lua_pop(state, 1);
    }
    // select('#', ...) counts returned values, so the sum is 0 only if every method on an emptied
    // userdata returns nothing.
    ExpectCalls({
        {"return select('#', heldMap:Width()) + select('#', cell:Id()) + select('#', tile:CurrentId()) +"
         " select('#', object:GetCanCollid(44)) + select('#', circle:GetUserId()) + select('#', segment:GetUserId())"
         " + select('#', hotSpot:GetHotSpotVFlip()) + select('#', layer:GetCirclesNumber())",
         "0"},
        {"return cell.MyTile", "nil"},
    });
}

TEST_F(TileMapScript, CollidedCellIdsAroundAnObject)
{
    ASSERT_TRUE(map.ReadInformationFromText(kExampleMap, std::char_traits<char>::length(kExampleMap)));
    TestActor test;
    // A circle frame plus an unflipped hot spot 32 units along y from the object's origin.
    test.AddCircleFrame(10, 5).AddCollisionHotSpot(Math::Point2D(0, 32), false);
    DynamicObject object;
    object.AddCollisionData(&test.actor, 0, 0);
    object.SetPosition(Math::Point2D(16, 16)); // the box covers cell (0, 0), the hot spot lies in (0, 1)
    object.PrepareStep();
    Share("object", &object);
    // With z group 2, the box and the hot spot each give one id, 1, while group 1 gives none; a
    // map passed as the object, or a missing group, returns nothing.
    ExpectCalls({
        {"local ids = map:GetCollidedCellsIDWithBoundingRectangle(object, 2) return #ids, ids[1]", "1 1"},
        {"local ids = map:GetCollidedCellsIDWithHotSpots(object, 2) return #ids, ids[1]", "1 1"},
        {"return #map:GetCollidedCellsIDWithHotSpots(object, 1)", "0"},
        {"return map:GetCollidedCellsIDWithHotSpots(map, 2), map:GetCollidedCellsIDWithBoundingRectangle(object)",
         "nil"},
    });
}
