/*
 * Checks the Lua bindings of the physics classes by running script chunks against live C++ objects
 * and comparing what the chunks return, printed as text. The fixture opens a fresh Lua state per
 * test and registers each class's method table under every script class name that uses it. Tests
 * then share C++ objects as named globals and run the chunks through ExpectCalls, which prints
 * results with Format. Format looks names up by object address and matches a userdata's metatable
 * against the registered class names, so Share or Name must run before the chunk that returns the
 * object. The tests cover each class's method list in order, how methods treat wrong, missing or
 * out-of-range arguments, script access after deletion, and script constructors checked byte for
 * byte against their C++ counterparts.
 */
#include "PhysicsTestSupport.h"

#include "core/Core_MemoryFile.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ScriptTestSupport.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace {

// Every joint class and Contact get Joint's method table, each under its own name, so a userdata
// of any of them answers the same methods while FormatObject can still tell which class it
// carries.
const char* const JointScriptClasses[] = {"Joint",      "JointNail",  "JointHinge",        "JointSpring",
                                          "JointSlider", "JointFixed", "JointAngularMotor", "Contact"};
const char* const ForceScriptClasses[] = {"Force", "ConstantForce", "GravityForce", "DragForce"};

using ScriptTest::NamesOf;

} // namespace

// A Lua state with the script library's value constructors and the physics
// classes' method tables registered as the metatables of their script classes.
class PhysicsScript : public PhysicsTest::PhysicsFixture {
protected:
    // The base SetUp runs first, so the fixture's world exists before anything is shared; the Lua
    // state is new for every test.
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        state = ScriptTest::NewState();
        ScriptTest::DefineValueConstructors(state);
        Register("PhysicsEngine", PhysicsEngine::ScriptMethods());
        Register("MassProperties", MassProperties::ScriptMethods());
        Register("RigidBody", RigidBody::ScriptMethods());
        Register("Forces", Forces::ScriptMethods());
        // Each name is registered separately so its metatable sits under that name; FormatObject
        // depends on that to print the class.
        for (const char* name : JointScriptClasses) {
            Register(name, Joint::ScriptMethods());
        }
        for (const char* name : ForceScriptClasses) {
            Register(name, Force::ScriptMethods());
        }
    }

    // The Lua state is closed before the base TearDown, so Lua collects its remaining userdata
    // while the fixture's objects still exist.
    void TearDown() override
    {
        lua_close(state);
        PhysicsFixture::TearDown();
    }

    // Appends the name in registration order; FormatObject checks a userdata's metatable only
    // against names recorded here.
    void Register(const char* scriptClass, const luaL_Reg* methods)
    {
        ScriptTest::RegisterMethods(state, scriptClass, methods);
        scriptClasses.emplace_back(scriptClass);
    }

    // Makes the object a script global; values that refer to it print as the name.
    void Share(const char* name, Core::Base* object)
    {
        // The name is keyed by the object's address, so any userdata a method later returns for
        // the same object prints with this name too.
        Name(name, object);
        object->PushToScript(state);
        lua_setglobal(state, name);
    }

    // Names an object with no script global, such as the static body or a body's own mass
    // properties; naming the same address again replaces the earlier name.
    void Name(const char* name, const Core::Base* object) { names[object] = name; }

    // Runs each chunk and compares what it returns, formatted by Format.
    void ExpectCalls(const std::vector<ScriptTest::ScriptCase>& cases)
    {
        // ExpectCalls hands Format a stack index for each value a chunk returns.
        ScriptTest::ExpectCalls(state, cases, [this](int index) { return Format(index); });
    }

    // Numbers with six digits (magnitudes below 1e-6 as 0); point and vector tables
    // as their class with (X,Y); matrices as [row by row]; objects as
    // name:script class.
    std::string Format(int index)
    {
        // Strings, booleans and nil fall to the default and print as their type name, for example
        // "nil".
        switch (lua_type(state, index)) {
        case LUA_TNUMBER:
            return Number(lua_tonumber(state, index));
        case LUA_TTABLE:
            return FormatTable(index);
        case LUA_TUSERDATA:
            return FormatObject(index);
        default:
            return luaL_typename(state, index);
        }
    }

    // Small values, including -0.0, become 0.0 before printing, so 6e-17 or -0 prints "0". %.6g
    // keeps six significant digits: 3.4028235e38 prints "3.40282e+38" and 0.01 prints "0.01".
    static std::string Number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", std::fabs(value) < 1e-6 ? 0.0 : value);
        return text;
    }

    // An absent field gives an empty string. Numeric fields go through Number, so matrix cells and
    // coordinates round the same way as returned numbers.
    std::string Field(int table, const char* name)
    {
        lua_getfield(state, table, name);
        std::string value = lua_isnil(state, -1) ? "" : lua_isnumber(state, -1) ? Number(lua_tonumber(state, -1))
                                                                                  : lua_tostring(state, -1);
        lua_pop(state, 1);
        return value;
    }

    std::string FormatTable(int index)
    {
        // The className field picks the layout. A table without one prints as "(X,Y)" with an
        // empty class, and one without X or Y prints "(,)".
        const std::string className = Field(index, "className");
        if (className == "Matrix") {
            std::string text = "[";
            for (const char* cell : {"Ma00", "Ma01", "Ma02", "Ma10", "Ma11", "Ma12", "Ma20", "Ma21", "Ma22"}) {
                // The text starts as "[", of size 1, so a space goes in only before the second and
                // later cells. A 90 degree rotation prints "[0 -1 0 1 0 0 0 0 1]".
                text += (text.size() > 1 ? " " : "") + Field(index, cell);
            }
            return text + "]";
        }
        return className + "(" + Field(index, "X") + "," + Field(index, "Y") + ")";
    }

    std::string FormatObject(int index)
    {
        // Reads the userdata's block as a pointer to the shared object. An object never passed to
        // Share or Name prints as "unnamed", and so does a userdata whose pointer is null.
        const auto* object = *static_cast<Core::Base* const*>(lua_touserdata(state, index));
        const auto name = names.find(object);
        std::string text = name != names.end() ? name->second : "unnamed";
        // Pushes the metatable. Each loop pass pushes the registry entry for one class name,
        // compares it raw so no __eq metamethod runs, then pops it.
        lua_getmetatable(state, index);
        for (const std::string& scriptClass : scriptClasses) {
            lua_getfield(state, LUA_REGISTRYINDEX, scriptClass.c_str());
            // Every class name whose registry entry is this metatable is appended, in registration
            // order.
            if (lua_rawequal(state, -1, -2)) {
                text += ":" + scriptClass;
            }
            lua_pop(state, 1);
        }
        // Pops the metatable, leaving the stack as it was on entry.
        lua_pop(state, 1);
        return text;
    }

    lua_State* state = nullptr;
    // Class names in the order Register saw them; FormatObject walks them in that order.
    std::vector<std::string> scriptClasses;
    // Printed names keyed by object address, filled by Share and Name.
    std::map<const Core::Base*, std::string> names;
};

// First pins the world's script method names and their order, then drives each one from Lua.
TEST_F(PhysicsScript, WorldVocabulary)
{
    EXPECT_EQ(NamesOf(PhysicsEngine::ScriptMethods()),
              (std::vector<std::string>{
                  "AddRigidBody", "CloneRigidBody", "RemoveRigidBody", "AddJoint", "RemoveJoint", "AddContact",
                  "RemoveContact", "GetRigidBody", "GetRigidBodyList", "SetMassProperties", "GetMassProperties",
                  "SetRigidBodyOrientation", "GetRigidBodyOrientation", "SetRigidBodyVelocity",
                  "GetRigidBodyVelocity", "SetRigidBodyAngularVelocity", "GetRigidBodyAngularVelocity",
                  "GetRigidBodyCenterOfMass", "AddRigidBodyForce", "RemoveRigidBodyForce", "RemoveAllRigidBodyForces",
                  "Update", "PostCollisionUpdate", "SetContactListUpdate", "SetContactListUpdateData",
                  "GetContactListUpdateData", "Reset", "GetPlusInfinity", "GetMinusInfinity", "GetSimulationStep",
                  "GetSimulationInverseStep", "SetMaximumSimulationStep", "GetMaximumSimulationStep", "SetAccuracy",
                  "GetAccuracy", "SetScale", "GetScale", "GetEpsilon", "GetStaticBody"}));

    auto body1 = MakeBody(1.0f, 1.0f, {3, 4});
    auto body2 = MakeBody(1.0f, 1.0f, {5, 4});
    MassProperties heavy(2.0f, 4.0f, {0, 0});
    MassProperties readBack;
    Core::SmartPointer<Joint> nail(new (__FILE__, __LINE__) JointNail({4, 4}, 0.5f));
    // A nail used only for AddJoint between body 0 and itself, which the chunks expect to return
    // nil.
    Core::SmartPointer<Joint> refused(new (__FILE__, __LINE__) JointNail({0, 0}, 0.5f));
    Core::SmartPointer<Contact> contact(new (__FILE__, __LINE__) Contact({4, 4}, {1, 0}, {3, 4}, {0, 0}, 0.1f,
                                                                         0.3f, 0.5f, 1));
    Share("world", &world);
    Share("body1", body1.Get());
    Share("body2", body2.Get());
    Share("heavy", &heavy);
    Share("readBack", &readBack);
    Share("nail", nail.Get());
    Share("refused", refused.Get());
    Share("contact", contact.Get());
    // The static body has no global but gets a name, so GetStaticBody prints as
    // "static:RigidBody".
    Name("static", PhysicsEngine::GetStaticBody());

    // Conventions shown here: a wrong-typed or missing argument changes nothing and returns no
    // value, and an unknown id returns 0 and leaves the out table as it was (v.X stays 7). A
    // fractional id is truncated, so 2.9 reads body 2. With SetScale(2), a script velocity of
    // (3,-1) is stored as (6,-2) and reads back as (3,-1). A non-numeric scale raises a Lua error
    // instead of being ignored, and a negative accuracy reads back as 10.
    ExpectCalls({
        {"world:AddRigidBody(body1) return world:AddRigidBody(body2)", ""},
        {"world:AddRigidBody(heavy) world:AddRigidBody() world:CloneRigidBody(1) return world:GetRigidBody(3)",
         "nil"},
        {"return world:GetRigidBody(1), world:GetRigidBody(2.9), world:GetRigidBody(0), world:GetRigidBody()",
         "body1:RigidBody body2:RigidBody nil"},
        {"local list = world:GetRigidBodyList() return #list, list[1], list[2]", "2 body1:RigidBody body2:RigidBody"},
        {"return world:SetMassProperties(2, heavy), world:SetMassProperties(7, heavy), world:SetMassProperties(2)",
         "1 0"},
        {"return world:GetMassProperties(2, readBack), readBack:GetMass(), world:GetMassProperties(2, body1)", "1 2"},
        {"local set = world:SetRigidBodyOrientation(1, 90)"
         " return set, body1:GetOrientation(), world:GetRigidBodyOrientation(1, 0)",
         "1 90"},
        {"world:SetScale(2) return world:SetRigidBodyVelocity(1, {X = 3, Y = -1}), body1:GetVelocity()",
         "1 Vector2D(6,-2)"},
        {"local v = {} return world:GetRigidBodyVelocity(1, v), v.X, v.Y", "1 3 -1"},
        {"local v = {X = 7} return world:GetRigidBodyVelocity(9, v), v.X", "0 7"},
        {"return world:SetRigidBodyAngularVelocity(1, 45), world:GetRigidBodyAngularVelocity(1, 0)", "1"},
        {"local p = {} return world:GetRigidBodyCenterOfMass(2, p), p.X, p.Y", "1 5 4"},
        {"return world:AddJoint(1, 2, nail), world:AddJoint(0, 0, refused), world:AddJoint(1, 2, heavy)",
         "nail:Joint nil"},
        {"return world:AddJoint(1, 2)", ""},
        {"return world:AddContact(1, 0, contact), world:AddContact(1, 2, nail)", "contact:Contact"},
        {"world:AddRigidBodyForce(1, nil) return world:RemoveRigidBodyForce(1, 0), world:RemoveAllRigidBodyForces(1)",
         "0 1"},
        {"return world:RemoveAllRigidBodyForces(9), world:RemoveAllRigidBodyForces()", "0"},
        {"world:Update(0.01) return world:GetSimulationStep(), world:GetSimulationInverseStep()", "0.01 100"},
        {"world:PostCollisionUpdate(0.5) world:Update() return world:GetSimulationStep()", "0.02"},
        {"world:SetMaximumSimulationStep(0.05) world:SetMaximumSimulationStep(-1) world:SetMaximumSimulationStep()"
         " return world:GetMaximumSimulationStep()",
         "0.05"},
        {"world:SetScale(0) world:SetScale() return world:GetScale(), world:GetEpsilon() * 1e10", "2 1"},
        {"return world:GetPlusInfinity(), world:GetMinusInfinity()", "3.40282e+38 -3.40282e+38"},
        {"world:SetAccuracy(150) local a = world:GetAccuracy() world:SetAccuracy(-5) return a, world:GetAccuracy()",
         "150 10"},
        {"world:SetContactListUpdate(1) world:SetContactListUpdateData(1)"
         " return world:GetStaticBody(), world:GetContactListUpdateData()",
         "static:RigidBody"},
        {"world:SetScale('large')", "error"},
        {"return select('#', world.GetRigidBody(body1, 1)) + select('#', world.GetAccuracy(heavy))", "0"},
        {"world:RemoveRigidBody(2) local list = world:GetRigidBodyList() return #list, world:GetRigidBody(2)",
         "1 nil"},
        {"world:Reset() return world:GetRigidBody(1)", "nil"},
    });
}

// Removal must match the constraint's kind. A contact passed to RemoveJoint, a joint passed to
// RemoveContact, or no argument at all leaves both lists with one entry each.
TEST_F(PhysicsScript, RemovingConstraints)
{
    Core::SmartPointer<Joint> nail(new (__FILE__, __LINE__) JointNail({0, 0}, 0.5f));
    Core::SmartPointer<Contact> contact(new (__FILE__, __LINE__) Contact({0, 0}, {1, 0}, {0, 0}, {0, 0}, 0.1f,
                                                                         0.3f, 0.5f, 1));
    world.AddRigidBody(MakeBody(1.0f, 1.0f));
    world.AddJoint(1, 0, nail);
    world.AddContact(1, 0, contact);
    Share("world", &world);
    Share("nail", nail.Get());
    Share("contact", contact.Get());
    ExpectCalls({{"world:RemoveJoint(contact) world:RemoveContact(nail) world:RemoveJoint()", ""}});
    EXPECT_EQ(world.GetJoints().size(), 1u);
    EXPECT_EQ(world.GetContacts().size(), 1u);
    ExpectCalls({{"world:RemoveJoint(nail) world:RemoveContact(contact)", ""}});
    EXPECT_TRUE(world.GetJoints().empty());
    EXPECT_TRUE(world.GetContacts().empty());
}

TEST_F(PhysicsScript, AContactAScriptHasSeenIsReleasedWhenDroppedNotReused)
{
    world.AddRigidBody(MakeBody(1.0f, 1.0f));
    world.AddContact(1, 0, world.NewContact({0, 0}, {0, 1}, {0, 0}, {0, 0}, 0.1f, 0.3f, 0.5f, 1));
    // The script now holds a userdata that refers to the world's only contact.
    Share("contact", world.GetContacts()[0].Get());
    // No new contact shares a body with it: the post-collision pass drops it.
    world.PostCollisionUpdate(0.02f);
    // The post-collision pass must have dropped the contact before allocations are counted.
    ASSERT_TRUE(world.GetContacts().empty());
    // Counts only tracked allocations made from here on.
    const TestSupport::TrackedAllocationCounter tracked;
    world.NewContact({0, 0}, {0, 1}, {0, 0}, {0, 0}, 0.1f, 0.3f, 0.5f, 1);
    // Exactly one allocation shows the new contact got storage of its own, not the dropped
    // contact's storage.
    EXPECT_EQ(tracked.GetCount(), 1u);
}

// SetMass(2) and SetInertia(4) give inverses 0.5 and 0.25. Zero gives an inverse of 0 rather than
// a division by zero, and calling with a world as self returns nothing.
TEST_F(PhysicsScript, MassPropertiesVocabulary)
{
    EXPECT_EQ(NamesOf(MassProperties::ScriptMethods()),
              (std::vector<std::string>{"SetMass", "GetMass", "GetInverseMass", "SetInertia", "GetInertia",
                                        "GetInverseInertia", "SetCenterOfMass", "GetCenterOfMass"}));
    MassProperties record;
    Share("record", &record);
    ExpectCalls({
        {"record:SetMass(2) record:SetInertia(4) return record:GetMass(), record:GetInverseMass(),"
         " record:GetInertia(), record:GetInverseInertia()",
         "2 0.5 4 0.25"},
        {"record:SetMass() record:SetInertia() return record:GetMass(), record:GetInertia()", "2 4"},
        {"record:SetMass(0) record:SetInertia(0) return record:GetInverseMass(), record:GetInverseInertia()", "0 0"},
        {"record:SetCenterOfMass({X = 1, Y = -1}) record:SetCenterOfMass() return record:GetCenterOfMass()",
         "Point2D(1,-1)"},
        {"record:SetMass('heavy')", "error"},
        {"return record.GetMass(world)", ""},
    });
}

TEST_F(PhysicsScript, RigidBodyVocabulary)
{
    EXPECT_EQ(NamesOf(RigidBody::ScriptMethods()),
              (std::vector<std::string>{"SetMassProperties", "GetMassProperties", "SetVelocity", "GetVelocity",
                                        "SetAngularVelocity", "GetAngularVelocity", "SetPosition", "GetPosition",
                                        "SetOrientation", "GetOrientation", "GetMatrix", "GetRotationMatrix",
                                        "GetInverseMatrix", "GetCenterOfMass", "SetData", "GetData", "AddForce",
                                        "RemoveForce", "RemoveAllForces"}));
    auto body = MakeBody(1.0f, 1.0f);
    MassProperties heavy(2.0f, 4.0f, {0, 0});
    Core::SmartPointer<Force> push(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(0, 1), 0.0f));
    Share("body", body.Get());
    Share("heavy", &heavy);
    Share("push", push.Get());
    // Names the body's own record, so GetMassProperties printing "record:MassProperties" shows the
    // userdata refers to that member. SetMass(4) through it then makes the body's inverse mass
    // 0.25.
    Name("record", &body->GetMassProperties());
    // At position (3,4) with orientation 90, the matrix is [0 -1 3; 1 0 4]. Its inverse uses the
    // transposed rotation [0 1; -1 0] and the translation -(0*3+1*4, -1*3+0*4) = (-4,3), as
    // expected.
    ExpectCalls({
        {"body:SetVelocity({X = 1, Y = 2}) body:SetVelocity() return body:GetVelocity()", "Vector2D(1,2)"},
        {"body:SetAngularVelocity(90) body:SetAngularVelocity() return body:GetAngularVelocity()", "90"},
        {"body:SetPosition({X = 3, Y = 4}) body:SetPosition() return body:GetPosition(), body:GetCenterOfMass()",
         "Point2D(3,4) Point2D(3,4)"},
        {"body:SetOrientation(90) body:SetOrientation() return body:GetOrientation()", "90"},
        {"return body:GetRotationMatrix()", "[0 -1 0 1 0 0 0 0 1]"},
        {"return body:GetMatrix(), body:GetInverseMatrix()", "[0 -1 3 1 0 4 0 0 1] [0 1 -4 -1 0 3 0 0 1]"},
        {"body:SetMassProperties(heavy) body:SetMassProperties(push) local m = body:GetMassProperties()"
         " return m, m:GetMass()",
         "record:MassProperties 2"},
        {"body:GetMassProperties():SetMass(4) return body:GetMassProperties():GetInverseMass()", "0.25"},
        {"body:SetData(1) return body:GetData()", ""},
        {"return body:AddForce(push), select('#', body:AddForce(heavy)) + select('#', body:AddForce())", "0 0"},
        {"return body:RemoveForce(0), body:RemoveForce(0), body:RemoveForce(-1), body:RemoveForce()", "1 0 0"},
        {"body:AddForce(push) return body:RemoveAllForces(), body:RemoveForce(0)", "1 0"},
        {"return body.GetPosition(heavy)", ""},
    });
}

// A script may keep a body's mass properties after the body is deleted: its userdata
// then holds nothing, and its methods do nothing.
TEST_F(PhysicsScript, MassPropertiesOfADeletedBodyLeaveAnEmptyUserdata)
{
    auto body = MakeBody(2.0f, 1.0f);
    Share("body", body.Get());
    ExpectCalls({{"record = body:GetMassProperties() return record:GetMass()", "2"}});
    // Dropping the only smart pointer deletes the body; the script's record userdata must not keep
    // it alive.
    body = Core::SmartPointer<RigidBody>();
    lua_getglobal(state, "record");
    // The record global's userdata now yields a null object, and the next chunk expects its
    // methods to return nothing.
    EXPECT_EQ(Core::ToScriptObject(state, -1), nullptr);
    lua_pop(state, 1);
    ExpectCalls({{"record:SetMass(3) return record:GetMass()", ""}});
}

TEST_F(PhysicsScript, JointVocabulary)
{
    EXPECT_EQ(NamesOf(Joint::ScriptMethods()),
              (std::vector<std::string>{"SetActive", "IsActive", "IsLimit", "GetBody1", "GetBody2"}));
    auto body1 = MakeBody(1.0f, 1.0f);
    auto body2 = MakeBody(1.0f, 1.0f, {2, 0});
    JointHinge hinge({1, 0}, 45.0f, 0.5f);
    // The fixture's Attach links the hinge to both bodies. The motor is left unattached, so its
    // GetBody1 and GetBody2 return nil.
    Attach(hinge, body1, body2);
    JointAngularMotor motor(2.0f, 5.0f);
    Share("body1", body1.Get());
    Share("body2", body2.Get());
    Share("hinge", &hinge);
    Share("motor", &motor);
    // SetActive treats any nonzero value as on, so -2 reads back as 1. Turning the hinge off also
    // makes IsLimit report 0.
    ExpectCalls({
        {"return hinge:IsActive(), hinge:IsLimit(), hinge:GetBody1(), hinge:GetBody2()",
         "1 1 body1:RigidBody body2:RigidBody"},
        {"hinge:SetActive(0) hinge:SetActive() return hinge:IsActive(), hinge:IsLimit()", "0 0"},
        {"hinge:SetActive(-2) return hinge:IsActive()", "1"},
        {"return motor:GetBody1(), motor:GetBody2()", "nil nil"},
        {"return hinge.IsActive(body1)", ""},
    });
}

TEST_F(PhysicsScript, ForceVocabulary)
{
    EXPECT_EQ(NamesOf(Force::ScriptMethods()),
              (std::vector<std::string>{"Initialize", "Evaluate", "Update", "SetPosition", "GetPosition", "GetVector",
                                        "GetBody", "GetTime", "SetTimeToLive", "GetTimeToLive", "GetEvaluatedForce",
                                        "GetEvaluatedTorque"}));
    EXPECT_EQ(NamesOf(Forces::ScriptMethods()),
              (std::vector<std::string>{"SetBody", "GetBody", "AddForce", "RemoveForce", "RemoveAllForces",
                                        "UpdateForces"}));
    auto body = MakeBody(2.0f, 1.0f);
    Core::SmartPointer<Force> push(new (__FILE__, __LINE__) ConstantForce(Math::Point2D(1, 0),
                                                                          Math::Vector2D(0, 10), 0.05f));
    Core::SmartPointer<Force> weight(new (__FILE__, __LINE__) GravityForce());
    Forces list;
    Share("body", body.Get());
    Share("push", push.Get());
    Share("weight", weight.Get());
    Share("list", &list);
    // Push acts at (1,0) relative to a body at the origin, so its torque is 1*10 - 0*0 = 10.
    // Gravity on the body of mass 2 evaluates to -19.6. Adding a force to the list returns its
    // index (0, then 1) and gives the force the list's body.
    ExpectCalls({
        {"return push:GetPosition(), push:GetVector(), push:GetBody(), push:GetTimeToLive()",
         "Point2D(1,0) Vector2D(0,10) nil 0.05"},
        {"push:Initialize(list) push:Initialize() return push:GetBody()", "nil"},
        {"push:Initialize(body) push:Update(0.02) return push:GetBody(), push:GetTime()", "body:RigidBody 0.02"},
        {"return push:GetEvaluatedForce(), push:GetEvaluatedTorque()", "Vector2D(0,10) 10"},
        {"push:SetTimeToLive(3) push:SetTimeToLive() push:Evaluate(0.02) push:Evaluate() return push:GetTimeToLive()",
         "3"},
        {"push:SetPosition({X = 5, Y = 5}) push:SetPosition() return push:GetPosition()", "Point2D(5,5)"},
        {"weight:Initialize(body) weight:Evaluate(0.02) return weight:GetEvaluatedForce()", "Vector2D(0,-19.6)"},
        {"return push.GetTime(list)", ""},
        {"list:SetBody(body) list:SetBody(push) list:SetBody() return list:GetBody()", "body:RigidBody"},
        {"local a, b = list:AddForce(push), list:AddForce(weight) return a, b, push:GetBody(), list:AddForce(body)",
         "0 1 body:RigidBody"},
        {"return list:RemoveForce(0), list:RemoveForce(0), list:RemoveForce(5), list:RemoveForce()", "1 0 0"},
        {"list:UpdateForces(0.02) return select('#', list:RemoveAllForces())", "0"},
        {"return list:RemoveAllForces(true), list:RemoveForce(1)", "1 0"},
    });
}

// A script constructor against the ordinary constructor it stands for: both must
// give the same object, as their saved forms show (a constant force's mode shows
// in what it evaluates).
template <class T>
Core::Object* FromScript(lua_State* state)
{
    // Builds T from whatever values the last chunk left on the Lua stack.
    return QEL_NEW T(state);
}

template <class T, class... Arguments>
std::function<Core::Object*()> Expect(Arguments... arguments)
{
    // Arguments are captured by value, so each call builds a fresh C++ counterpart after the
    // script-built object exists.
    return [=] { return static_cast<Core::Object*>(QEL_NEW T(arguments...)); };
}

TEST_F(PhysicsScript, ScriptConstructors)
{
    struct ConstructorCase {
        const char* arguments;
        Core::Object* (*fromScript)(lua_State*);
        std::function<Core::Object*()> expected;
    };
    const Math::Point2D p(1, 2);
    const Math::Vector2D up(0, 2);
    // Too few arguments, or a number where a point is expected, must match the default-constructed
    // object. An out-of-range value must match its clamped counterpart: a hinge's 1.7 and a
    // slider's 2 both match 1.0. ConstantForce's arguments choose among its constructors by their
    // pattern of tables and numbers.
    const std::vector<ConstructorCase> cases = {
        {"return {X = 1, Y = 2}, 0.5", FromScript<JointNail>, Expect<JointNail>(p, 0.5f)},
        {"return 3, 0.5", FromScript<JointNail>, Expect<JointNail>()},
        {"return {X = 1, Y = 2}, 45, 1.7", FromScript<JointHinge>, Expect<JointHinge>(p, 45.0f, 1.0f)},
        {"return {X = 1, Y = 2}, 45", FromScript<JointHinge>, Expect<JointHinge>()},
        {"return {X = 1, Y = 2}, {X = 0, Y = 2}, 100, 10, 0.5", FromScript<JointSpring>,
         Expect<JointSpring>(p, up, 100.0f, 10.0f, 0.5f)},
        {"return {X = 1, Y = 2}, {X = 0, Y = 2}, 100, 10", FromScript<JointSpring>, Expect<JointSpring>()},
        {"return {X = 0, Y = 2}, 2", FromScript<JointSlider>, Expect<JointSlider>(up, 1.0f)},
        {"return 0, 2", FromScript<JointSlider>, Expect<JointSlider>()},
        {"return 0.3", FromScript<JointFixed>, Expect<JointFixed>(0.3f)},
        {"", FromScript<JointFixed>, Expect<JointFixed>()},
        {"return 2, 5", FromScript<JointAngularMotor>, Expect<JointAngularMotor>(2.0f, 5.0f)},
        {"return 2", FromScript<JointAngularMotor>, Expect<JointAngularMotor>()},
        {"return {X = 0, Y = 2}, 3", FromScript<ConstantForce>, Expect<ConstantForce>(up, 3.0f)},
        {"return 5, 3", FromScript<ConstantForce>, Expect<ConstantForce>(5.0f, 3.0f)},
        {"return {X = 1, Y = 2}, {X = 0, Y = 2}, 3", FromScript<ConstantForce>, Expect<ConstantForce>(p, up, 3.0f)},
        {"return {X = 0, Y = 2}, 4, 3", FromScript<ConstantForce>, Expect<ConstantForce>(up, 4.0f, 3.0f)},
        {"return 90, 4, 3", FromScript<ConstantForce>, Expect<ConstantForce>(90.0f, 4.0f, 3.0f)},
        {"return {X = 1, Y = 2}, {X = 0, Y = 2}, 4, 3", FromScript<ConstantForce>,
         Expect<ConstantForce>(p, up, 4.0f, 3.0f)},
        {"return {X = 1, Y = 2}, 90, 4, 3", FromScript<ConstantForce>, Expect<ConstantForce>(p, 90.0f, 4.0f, 3.0f)},
        {"return {X = 0, Y = 2}", FromScript<ConstantForce>, Expect<ConstantForce>()},
        {"return {X = 0, Y = 2}, 4", FromScript<GravityForce>, Expect<GravityForce>(up, 4.0f)},
        {"return 4, 1", FromScript<GravityForce>, Expect<GravityForce>()},
        {"return 0.5, 0.1", FromScript<DragForce>, Expect<DragForce>(0.5f, 0.1f)},
        {"return 0.5", FromScript<DragForce>, Expect<DragForce>()},
    };
    // Compares the bytes that Save writes into a memory file, so every saved field must agree.
    const auto savedForm = [](Core::Object& object) {
        if (auto* force = dynamic_cast<Force*>(&object)) {
            force->Evaluate(0.0f);
        }
        Core::MemoryFile file;
        object.Save(file);
        return PhysicsTest::BytesOf(file);
    };
    for (const ConstructorCase& constructorCase : cases) {
        // The chunk's return values stay on the stack as the constructor's arguments; the empty
        // chunk leaves none, so JointFixed gets no arguments.
        ASSERT_EQ(luaL_dostring(state, constructorCase.arguments), 0) << constructorCase.arguments;
        Core::SmartPointer<Core::Object> fromScript(constructorCase.fromScript(state));
        Core::SmartPointer<Core::Object> expected(constructorCase.expected());
        // Clears the stack so the next case starts with only its own values.
        lua_settop(state, 0);
        EXPECT_STREQ(fromScript->GetClassName(), expected->GetClassName()) << constructorCase.arguments;
        EXPECT_EQ(savedForm(*fromScript), savedForm(*expected)) << constructorCase.arguments;
    }

    ASSERT_EQ(luaL_dostring(state, "return 2, 4, {X = 1, Y = -1}"), 0);
    // Mass 2, inertia 4 and center (1,-1) give inverses 0.5 and 0.25.
    const MassProperties record(state);
    lua_settop(state, 0);
    EXPECT_EQ(record.GetInverseMass(), 0.5f);
    EXPECT_EQ(record.GetInverseInertia(), 0.25f);
    EXPECT_EQ(record.GetCenterOfMass(), Math::Point2D(1, -1));
    ASSERT_EQ(luaL_dostring(state, "return 2, 4"), 0);
    // Without the center point the constructor takes none of the values, so mass and inverse
    // inertia stay 0.
    const MassProperties empty(state);
    EXPECT_EQ(empty.GetMass(), 0.0f);
    EXPECT_EQ(empty.GetInverseInertia(), 0.0f);
}
