/*
 * Drives GameObject's script-facing methods through the fixture's Lua state, state_. Each object
 * is made in C++ and owned only by objects_, then pushed into the state as a named global. Each
 * case runs a chunk, and ScriptTest::ExpectCalls turns the chunk's returned values into text
 * through Format before comparing them with the expected string. A test makes an object go while
 * its userdata is still reachable from scripts by clearing objects_. Scripted objects are built
 * with the lua_State* constructor, and plain ones with the default constructor.
 */
#include "tests/zorvex/ScriptedGameFixture.h"

#include "physics/Physics_MassProperties.h"
#include "script/Lua_ScriptEngine.h"
#include "tests/support/ScriptTestSupport.h"
#include "zorvex/Zorvex_GameObject.h"

#include <lua.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace ZorvexTests {
namespace {

using Zorvex::GameObject;
using ScriptTest::ScriptCase;

// A value as the tests spell it: numbers as Lua prints them, strings quoted, point,
// vector and colour tables as Class(fields), other tables as "table", userdata as
// "userdata".
std::string Format(lua_State* state, int index)
{
    // For tables the index must be absolute: each lua_getfield below pushes a value, so a negative
    // index would name the pushed value instead of the table.
    switch (lua_type(state, index)) {
    case LUA_TNIL:
        return "nil";
    case LUA_TBOOLEAN:
        return lua_toboolean(state, index) != 0 ? "true" : "false";
    case LUA_TNUMBER:
        // lua_tostring uses Lua's own number formatting, so 3 prints as "3" and 2.5 as "2.5". In
        // this Lua it also turns the stack slot into a string.
        return lua_tostring(state, index);
    case LUA_TSTRING:
        return std::string("'") + lua_tostring(state, index) + "'";
    case LUA_TTABLE: {
        lua_getfield(state, index, "className");
        // lua_isstring also accepts numbers, so a numeric className would print as that number. A
        // table without the field prints as "table".
        const std::string className = lua_isstring(state, -1) ? lua_tostring(state, -1) : "table";
        lua_pop(state, 1);
        // The order is fixed, coordinates before colour channels. A point {X = 5, Y = '6'} tagged
        // Point2D gives "Point2D(5,6)", and a colour gives "Color(0.5,0,1,1)".
        const char* const fields[] = {"X", "Y", "R", "G", "B", "A"};
        std::string text;
        for (const char* field : fields) {
            lua_getfield(state, index, field);
            // lua_isnumber accepts numeric strings too, so Y = '6' prints as 6. Fields that are
            // missing or not numeric are skipped.
            if (lua_isnumber(state, -1)) {
                // A comma goes in only before the second and later fields, so there is never a
                // leading comma.
                text += (text.empty() ? "" : ",") + std::string(lua_tostring(state, -1));
            }
            lua_pop(state, 1);
        }
        // A table with none of the six fields prints as the bare class name, with no parentheses.
        return className + (text.empty() ? "" : "(" + text + ")");
    }
    case LUA_TUSERDATA:
        return "userdata";
    default:
        // Functions, threads and light userdata fall through to their Lua type name.
        return lua_typename(state, lua_type(state, index));
    }
}

class GameObjectMethodTests : public ScriptedGameFixture {
protected:
    void TearDown() override
    {
        // The base teardown runs only after the test's references have been dropped.
        objects_.clear();
        ScriptedGameFixture::TearDown();
    }

    // A new object published in the global state under the name.
    GameObject& MakeObject(const char* name)
    {
        // objects_ holds the only C++ reference. The returned reference stays valid while the
        // object stays in the vector, even after the vector reallocates, because it points at the
        // object and not at the SmartPointer.
        objects_.emplace_back(QEL_NEW GameObject());
        Publish(*objects_.back(), name);
        return *objects_.back();
    }

    // A new object running the script text, published under the name.
    GameObject& MakeScripted(const char* name, const std::string& text)
    {
        const std::string file = std::string(name) + ".lua";
        WriteScript(file, text);
        // The lua_State* constructor turns on the script flag, unlike the default one, so the
        // OnStart and per-frame hooks run for this object.
        objects_.emplace_back(QEL_NEW GameObject(static_cast<lua_State*>(nullptr)));
        GameObject& object = *objects_.back();
        object.SetScript(file.c_str());
        // The script's main chunk runs before the object is published, so the chunk cannot see its
        // own global name.
        object.RunScript(false);
        Publish(object, name);
        return object;
    }

    void Publish(GameObject& object, const char* name)
    {
        object.PushToScript(state_);
        // lua_setfield pops the pushed object, which leaves the stack as it was.
        lua_setfield(state_, LUA_GLOBALSINDEX, name);
    }

    void Expect(const std::vector<ScriptCase>& cases)
    {
        ScriptTest::ExpectCalls(state_, cases, [this](int index) { return Format(state_, index); });
    }

    // These are the test's owners for every object it makes. Clearing the vector is how a test
    // destroys objects that scripts still hold.
    std::vector<Core::SmartPointer<GameObject>> objects_;
};

TEST_F(GameObjectMethodTests, PoseAndAppearanceFollowTheirArguments)
{
    GameObject& object = MakeObject("obj");
    Expect({
        {"obj:SetPosition(3, 4) return obj:GetPositionX(), obj:GetPositionY()", "3 4"},
        {"obj:SetPosition(CreatePoint())", "error"},
        {"obj:SetPosition({X = 5, Y = '6'}) return obj:GetPosition()", "Point2D(5,6)"},
        {"obj:SetPosition(7) return obj:GetPosition()", "Point2D(5,6)"},
        {"obj:SetPosition({X = 1, Y = 1}, 2)", "error"},
        {"obj:SetPosition('a', 2)", "error"},
        {"obj:SetOldPosition(1, 2) return obj:GetPosition()", "Point2D(1,2)"},
        {"obj:SetScale(2, 3) return obj:GetScale(), obj:GetScaleX()", "Vector2D(2,3) 2"},
        {"obj:SetScale(5) return obj:GetScaleY()", "3"},
        {"obj:SetCenter({X = 1, Y = 2}) obj:SetCenterY(4) return obj:GetCenter()", "Point2D(1,4)"},
        {"obj:SetCenter(9) return obj:GetCenterX()", "1"},
        {"obj:SetRotationAngle(90) return obj:GetRotationAngle()", "90"},
        {"obj:SetDirection({X = 0, Y = 1}) return obj:GetDirectionY() > 0.99", "true"},
        {"obj:SetZOrder(2.5) return obj:GetZOrder()", "2.5"},
        {"obj:SetModulationColor({R = 0.5, G = 0.25, B = 1, A = 1}) obj:SetModulationG(0) "
         "return obj:GetModulationColor()",
         "Color(0.5,0,1,1)"},
        {"obj:SetOpacity(0.5) return obj:GetOpacity()", "0.5"},
        {"obj:SetVisible() return obj:GetVisible()", "true"},
        {"obj:SetVisible(nil) return obj:GetVisible()", "false"},
        {"obj:SetVisible(0) return obj:GetVisible()", "true"},
        {"obj:SetName('hero') return obj:GetName()", "'hero'"},
        {"obj:SetLifeTime(3) return obj:GetLifeTime(), obj:GetAge()", "3 0"},
        {"return obj:IsDestroyed(), obj:IsMounted(), obj:GetMountsCount()", "false false 0"},
    });
    // The last position set in the list above is SetOldPosition(1, 2), so the C++ side reads x =
    // 1.
    EXPECT_FLOAT_EQ(object.GetPositionX(), 1.0f);
    // The id is only known at run time, so the chunk is built with it. The string must outlive the
    // c_str() handed to Expect below.
    const std::string id = "return obj:GetID() == " + std::to_string(object.GetID());
    Expect({{id.c_str(), "true"}});
}

TEST_F(GameObjectMethodTests, BodylessObjectsAnswerWithZeroNothingOrAnEmptyUserdata)
{
    MakeObject("obj");
    // An empty expected text is a call that returned no values, matching the select('#', ...)
    // cases in this list that give 0.
    Expect({
        {"return type(obj:GetCollisionObject())", "'userdata'"},
        {"return obj:GetTileMapCollisionObject()", "nil"},
        {"return select('#', obj:GetCollidedTileMap())", "0"},
        {"return obj:GetSpeed(), obj:GetAngularVelocity()", "0 0"},
        {"return select('#', obj:GetVelocity()), select('#', obj:GetVelocityDirection()), "
         "select('#', obj:GetCenterOfMass()), select('#', obj:GetMassProperties())",
         "0 0 0 0"},
        {"return obj:SetVelocity({X = 1, Y = 0}), obj:SetSpeed(2), obj:RemovePhysicalProperties()",
         "false false false"},
        {"return obj:GetCollisionId(), obj:ObjectInCollision(), obj:GetPhysicsId()", "0 false 0"},
        {"return obj:GetLayer() ~= nil, obj:GetMountSupport()", "true nil"},
        {"return obj:GetNetworkOwner()", ""},
        {"return obj:GetNumberOfCollidedSprites(true), obj:GetNumberOfCollidedCircles()", "0 0"},
        {"return obj:GetNumberOfCollidedSprites()", ""},
        {"return obj:IsMyCircleCollided(5), obj:IsMyCircleCollided(5, 7), obj:IsCollidedWithSprite('a', false)",
         "false false false"},
        {"return obj:GetTileMapNewEntries_UsingBoundingRectangle(-1, -1, -1, 0, 0)", ""},
        {"return #obj:GetTileMapNewEntries_UsingBoundingRectangle(-1, -1, -1, 0, 0, 0)", "0"},
        {"return #obj:GetTileMapStaticEntries_UsingHotSpot(-1, -1, -1, -1, 0, 0, 0)", "0"},
        {"return obj:GetTileMapNewEntries_UsingHotSpot(-1, -1, -1, -1, 0, 'x', 0)", "error"},
        {"return obj:GetCollidedCircleData(0), obj:GetCollidedSpriteData(0, true)", "nil nil"},
        {"return select('#', obj:GetCollidedSprite(0, false))", "0"},
    });
}

TEST_F(GameObjectMethodTests, MassPropertiesComeBackAsFreshCopies)
{
    MakeObject("obj");
    // The object gets a mass of 2 from these properties, as GetMass shows in the cases below.
    Physics2D::MassProperties massProperties(2.0f, 3.0f, Math::Point2D());
    // The properties are published as the global "mass" so that the chunks can pass them to
    // AddPhysicalProperties.
    massProperties.PushToScript(state_);
    lua_setfield(state_, LUA_GLOBALSINDEX, "mass");
    // Each GetMassProperties call gives a new userdata, so setting mass 9 on one copy leaves the
    // stored mass at 2. Speed is the length of the velocity: (3, 4) gives √(9 + 16) = 5.
    Expect({
        {"return obj:AddPhysicalProperties(mass, 0)", "true"},
        {"local a, b = obj:GetMassProperties(), obj:GetMassProperties() return a ~= b, a:GetMass(), b:GetMass()",
         "true 2 2"},
        {"local a = obj:GetMassProperties() a:SetMass(9) return obj:GetMassProperties():GetMass()", "2"},
        {"obj:SetVelocity({X = 3, Y = 4}) return obj:GetSpeed(), obj:GetVelocity()", "5 Vector2D(3,4)"},
        {"return obj:AddPhysicalProperties(mass)", ""},
        {"return obj:AddPhysicalProperties(1, 0)", ""},
    });
}

TEST_F(GameObjectMethodTests, MountsArePushedAsGameObjects)
{
    GameObject& support = MakeObject("support");
    MakeObject("child");
    Expect({
        {"support:Mount(child) return support:GetMountsCount(), child:IsMounted()", "1 true"},
        {"return support:GetMount(0) == child, child:GetMountSupport() == support", "true true"},
        {"return support:GetMount(1), support:GetMount(-1)", "nil nil"},
        {"support:Mount(42) support:Mount(nil) return support:GetMountsCount()", "1"},
        {"support:UnMount(child) return support:GetMountsCount(), child:IsMounted()", "0 false"},
    });
    // The C++ side sees the script's UnMount: no mounts remain.
    EXPECT_EQ(support.GetMountsCount(), 0);
}

TEST_F(GameObjectMethodTests, AnObjectPushedTwiceIsOneUserdataThatEmptiesWithTheObject)
{
    GameObject& object = MakeObject("obj");
    // Pushing the same object again gives the same userdata, so both == and rawequal hold.
    Publish(object, "again");
    Expect({{"return obj == again, rawequal(obj, again)", "true true"}});
    // This drops the only C++ reference, so the object is destroyed while the globals "obj" and
    // "again" still hold its userdata. After that, getters return nothing and setters do nothing.
    objects_.clear();
    Expect({
        {"return select('#', obj:GetPositionX()), select('#', obj:GetName()), select('#', obj:GetScale())",
         "0 0 0"},
        {"obj:SetPosition(1, 2) obj:Destroy() obj:RunScript() return obj:ObjectFunction('x')", ""},
    });
    // A new object at the same address is not the old one.
    GameObject& next = MakeObject("next");
    // "false" alone means obj == next is false and obj:GetID() returned no value.
    Expect({{"return obj == next, obj:GetID()", "false"}});
    // The earlier obj:SetPosition(1, 2) reached no object, so the new one keeps x = 0.
    EXPECT_EQ(next.GetPositionX(), 0.0f);
}

// Removing a plain object is immediate: here the script drops the last reference to
// its own object while its main chunk runs.
TEST_F(GameObjectMethodTests, AScriptThatRemovesItsObjectFromItsMainChunkIsDeletedByThePass)
{
    // The address of objects_ becomes upvalue 1 of RemoveAll. Calling it releases every object the
    // test owns, including the one whose script is running.
    lua_pushlightuserdata(state_, &objects_);
    lua_pushcclosure(
        state_,
        [](lua_State* state) {
            static_cast<std::vector<Core::SmartPointer<GameObject>>*>(lua_touserdata(state, lua_upvalueindex(1)))
                ->clear();
            return 0;
        },
        1);
    lua_setfield(state_, LUA_GLOBALSINDEX, "RemoveAll");
    // "other" has no script, so clearing it changes no script count.
    MakeObject("other");
    WriteScript("doomed.lua", "RemoveAll() after = self:GetPositionX() function Constructor() end");
    objects_.emplace_back(QEL_NEW GameObject(static_cast<lua_State*>(nullptr)));
    GameObject& doomed = *objects_.back();
    // The object is published before its script runs, because its own chunk drops the last
    // reference to it through RemoveAll.
    Publish(doomed, "doomed");
    doomed.SetScript("doomed.lua");
    doomed.RunScript(false);
    // The object was released during RunScript itself.
    EXPECT_TRUE(objects_.empty());
    const std::size_t scripts = Lua::GetScriptCount();
    Lua::UpdateScripts(1.0f);
    // Only doomed has a script among these objects, so one update pass lowers the count by exactly
    // one.
    EXPECT_EQ(Lua::GetScriptCount(), scripts - 1);
    Expect({{"return select('#', doomed:GetName())", "0"}});
}

TEST_F(GameObjectMethodTests, MethodsOfAnotherClassOrAForeignUserdataDoNothing)
{
    MakeObject("obj");
    // Methods taken off obj and called on a foreign proxy, a number or the Script table each
    // return no values. GetMassProperties on a bodyless obj also returns nothing.
    Expect({
        {"local GetX = obj.GetPositionX return select('#', GetX(newproxy())), select('#', GetX(1)), "
         "select('#', GetX(Script))",
         "0 0 0"},
        {"local m = obj.GetMassProperties return select('#', m(obj))", "0"},
    });
}

TEST_F(GameObjectMethodTests, ObjectFunctionCallsTheReceiversScriptAndCopiesBack)
{
    MakeScripted("receiver", R"(
        calls = 0
        function Ping() calls = calls + 1 end
        function Add(a, b) local p = CreatePoint() p.X, p.Y = 1, 2 return a + b, p end
        function Fail() error("broken") end
    )");
    MakeScripted("caller", R"(
        function CallOther(other) return other:ObjectFunction("Add", 2, 10, 20) end
        function CallSelf() return self:ObjectFunction("Mine", 1, 5) end
        function Mine(x) return x * 2 end
    )");
    MakeObject("plain");
    // The second argument is the number of results to keep. 'Add', 2, 10, 20 gives 30 and a point
    // copied back to the caller, and 'Add', 1, 1, 2, 3 keeps only 3. A failing call returns its
    // message and nil, and plain has no script to call.
    Expect({
        {"return receiver:ObjectFunction('Ping')", ""},
        {"return receiver:ObjectFunction('Ping', 0, 1, 2)", ""},
        {"return receiver:ObjectFunction('Add', 2, 10, 20)", "30 Point2D(1,2)"},
        {"return receiver:ObjectFunction('Add', 1, 1, 2, 3)", "3"},
        {"local a, b = receiver:ObjectFunction('Fail', 2) return type(a), b", "'string' nil"},
        {"return receiver:ObjectFunction('Missing', 1)", "'attempt to call a nil value'"},
        {"return receiver:ObjectFunction('Add', -3, 1, 2)", ""},
        {"return receiver:ObjectFunction()", "error"},
        {"return plain:ObjectFunction('Ping', 1)", ""},
        {"return caller:ObjectFunction('CallOther', 2, receiver)", "30 Point2D(1,2)"},
        {"return caller:ObjectFunction('CallSelf', 1)", "10"},
    });
    // objects_[0] is receiver because it was made first. calls is 2 because only the two Ping
    // calls on receiver ran its Ping.
    lua_State* receiverState = objects_[0]->GetScriptState();
    EXPECT_EQ(ScriptTest::GlobalNumber(receiverState, "calls"), 2.0);
    EXPECT_EQ(lua_gettop(receiverState), 0) << "calls give the receiver's stack back";
    EXPECT_EQ(lua_gettop(objects_[1]->GetScriptState()), 0);
}

TEST_F(GameObjectMethodTests, ManagedObjectsLiveAsLongAsTheirHolderKeepsThem)
{
    GameObject& holder = MakeObject("holder");
    objects_.emplace_back(QEL_NEW GameObject());
    // The local now shares ownership, and pop_back leaves it as the only C++ owner.
    Core::SmartPointer<GameObject> managed = objects_.back();
    Publish(*managed, "managed");
    objects_.pop_back();
    Expect({
        {"holder:AddManagedObject(managed, 'part') holder:AddManagedObject(holder, 'me') "
         "holder:AddManagedObject(1, 'x')",
         ""},
    });
    // The count of 2 is the local plus holder's managed reference. Adding holder to itself and
    // adding a number do not touch managed.
    EXPECT_EQ(managed->GetReferenceCount(), 2);
    holder.RemoveFromWorld();
    // Removing holder from the world releases its managed reference.
    EXPECT_EQ(managed->GetReferenceCount(), 1);
}

TEST_F(GameObjectMethodTests, TheTableHoldsEveryGameObjectMethod)
{
    const std::set<std::string> expected = {
        "ObjectFunction", "AddManagedObject", "Mount", "GetMount", "UnMount", "GetMountsCount", "IsMounted",
        "GetMountSupport", "GetLayer", "SetName", "GetName", "GetID", "SetLifeTime", "GetLifeTime", "GetAge",
        "ResetAge", "SetVisible", "GetVisible", "Destroy", "IsDestroyed", "SetPosition", "SetPositionX",
        "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY", "SetOldPosition", "SetZOrder", "GetZOrder",
        "SetRotationAngle", "SetOldRotationAngle", "GetRotationAngle", "SetDirection", "SetDirectionX",
        "SetDirectionY", "GetDirection", "GetDirectionX", "GetDirectionY", "SetScale", "SetScaleX", "SetScaleY",
        "GetScale", "GetScaleX", "GetScaleY", "SetCenter", "SetCenterX", "SetCenterY", "GetCenter", "GetCenterX",
        "GetCenterY", "SetModulationColor", "SetModulationR", "SetModulationG", "SetModulationB",
        "GetModulationColor", "GetModulationR", "GetModulationG", "GetModulationB", "SetOpacity", "GetOpacity",
        "AddCollision", "RemoveCollision", "ObjectInCollision", "GetCollisionId", "GetCollisionObject",
        "GetTileMapCollisionObject", "AddPhysicalProperties", "RemovePhysicalProperties", "SetMassProperties",
        "GetMassProperties", "GetCenterOfMass", "SetVelocity", "GetVelocity", "SetAngularVelocity",
        "GetAngularVelocity", "SetSpeed", "GetSpeed", "SetVelocityDirection", "GetVelocityDirection", "AddForce",
        "RemoveForce", "RemoveAllForces", "GetPhysicsId", "GetNetworkKeyboard", "GetNetworkMouse",
        "GetNetworkOwner", "ChangeNetworkOwner", "GetNumberOfCollidedSprites", "GetNumberOfCollidedCircles",
        "GetNumberOfCollidedLineSegments", "GetNumberOfCollidedTileMaps", "GetCollidedSprite", "GetCollidedTileMap",
        "IsCollidedWithSprite", "IsCollidedWithSpriteLineSegment", "IsCollidedWithSpriteCircle",
        "IsCollidedWithLineSegment", "IsCollidedWithCircle", "IsCollidedWithTileMap", "IsMyLineSegmentCollided",
        "IsMyCircleCollided", "GetTileMapNewEntries_UsingBoundingRectangle",
        "GetTileMapStaticEntries_UsingBoundingRectangle", "GetTileMapNewEntries_UsingHotSpot",
        "GetTileMapStaticEntries_UsingHotSpot", "GetCollidedCircleData", "GetCollidedLineSegmentData",
        "GetCollidedTileMapData", "GetCollidedSpriteData", "SetScript", "RunScript",
    };
    // This guards the list itself, so a name typed twice in the set literal cannot shrink it
    // unnoticed.
    ASSERT_EQ(expected.size(), 111u);
    const std::vector<std::string> names = ScriptTest::NamesOf(GameObject::ScriptMethods());
    const std::set<std::string> unique(names.begin(), names.end());
    // A set would hide a name registered twice, so the sizes are compared first.
    EXPECT_EQ(unique.size(), names.size()) << "no name twice";
    EXPECT_EQ(unique, expected);
}

TEST_F(GameObjectMethodTests, TheGuiClassesAreInstalledWithTheirOwnMethods)
{
    for (const char* name : {"Control", "Form", "Button", "RadioButton", "HUD", "NRectangle"}) {
        // Each GUI class has a metatable in the registry under its class name.
        lua_getfield(state_, LUA_REGISTRYINDEX, name);
        ASSERT_TRUE(lua_istable(state_, -1)) << name;
        lua_getfield(state_, -1, "__index");
        lua_pushnil(state_);
        // lua_next from a nil key pushes the first pair if there is one, so a nonzero result means
        // __index has at least one entry.
        EXPECT_NE(lua_next(state_, -2), 0) << name << " has methods";
        // This clears the metatable, __index and any pushed pair, so every class starts from an
        // empty stack.
        lua_settop(state_, 0);
    }
}

} // namespace
} // namespace ZorvexTests
