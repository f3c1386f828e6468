/*
 * Drives the Lua bindings of particle systems and emitters from C++ tests built on a scripted-game
 * fixture. Publish sets an object as a global of the fixture's Lua state and keeps a reference in
 * held_, so the object outlives the chunks that use it. Returned does the same for an object that
 * a chunk hands back. Expect passes rows of Lua code and expected text to a shared helper, and
 * Format turns each returned value into text. Other tests give emitters their own script files,
 * written with WriteScript, and check how constructor, update, position, save, load and clone
 * calls reach the script and its managed objects.
 */
#include "tests/zorvex/ScriptedGameFixture.h"

#include "core/Core_MemoryFile.h"
#include "tests/support/ScriptTestSupport.h"
#include "zorvex/Zorvex_CircleEmitter.h"
#include "zorvex/Zorvex_DiskEmitter.h"
#include "zorvex/Zorvex_LineEmitter.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_PointEmitter.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace ZorvexTests {
namespace {

using ScriptTest::ScriptCase;
using Zorvex::ParticleEmitter;
using Zorvex::ParticleSystem;

// Numbers as Lua prints them, booleans, nil; anything else by its type name.
std::string Format(lua_State* state, int index)
{
    // Strings fall to the default case and print as their type name, so a row like g.className
    // only checks that the field is a string.
    switch (lua_type(state, index)) {
    case LUA_TBOOLEAN:
        return lua_toboolean(state, index) != 0 ? "true" : "false";
    case LUA_TNUMBER:
        // lua_tostring gives Lua's own number formatting, so 3 reads "3" and 0.25 reads "0.25".
        return lua_tostring(state, index);
    default:
        return lua_typename(state, lua_type(state, index));
    }
}

class ParticleScriptTests : public ScriptedGameFixture {
protected:
    // Drops the test's references first, so every held object is released before the fixture's own
    // teardown runs.
    void TearDown() override
    {
        held_.clear();
        ScriptedGameFixture::TearDown();
    }

    // Keeps the object alive for the test and publishes it under the name.
    template <class T>
    T& Publish(T* object, const char* name)
    {
        // The smart pointer in held_ takes a reference, so the object stays alive even if a script
        // drops the global. PushToScript leaves the object on the stack, and lua_setfield pops it
        // into the globals under the name.
        held_.emplace_back(object);
        object->PushToScript(state_);
        lua_setfield(state_, LUA_GLOBALSINDEX, name);
        return *object;
    }

    void Expect(const std::vector<ScriptCase>& cases)
    {
        // Each row's code runs in state_ and its returned values go through Format; the expected
        // strings join those values with spaces, as "3 4" shows.
        ScriptTest::ExpectCalls(state_, cases, [this](int index) { return Format(state_, index); });
    }

    // Runs the chunk and keeps the one object it returns.
    Core::Object* Returned(const char* code)
    {
        // A failing chunk is only reported and the method carries on, so callers assert that the
        // result is not null.
        EXPECT_EQ(luaL_dostring(state_, code), 0) << code;
        auto* object = dynamic_cast<Core::Object*>(Core::ToScriptObject(state_, -1));
        // Empties the stack so later rows start clean; from here on, held_ is what keeps the
        // returned object alive.
        lua_settop(state_, 0);
        held_.emplace_back(object);
        return object;
    }

    // Every object published or returned in the test, held until TearDown clears the vector.
    std::vector<Core::SmartPointer<Core::Object>> held_;
};

TEST_F(ParticleScriptTests, TheSystemsSettingsRoundTripThroughItsRows)
{
    Publish(QEL_NEW ParticleSystem("", 4, 16.0f, Math::Vector2D()), "ps");
    // A setter given a missing or wrongly typed argument leaves its value as it was: a single
    // rate, gravity 3, one starting color and one ending scale change nothing. A missing blend
    // factor reads back 0, and nil reads back as a false flag. IsInViewport returns nothing with
    // no argument or with the string '0', and false for 7.
    Expect({
        {"ps:SetEmissionRate(3, 4) return ps:GetEmissionRate()", "3 4"},
        {"ps:SetEmissionRate(9) return ps:GetEmissionRate()", "3 4"},
        {"ps:SetParticleLifeTime(1, 2) return ps:GetParticleLifeTime()", "1 2"},
        {"ps:SetParticleSpeed(5, 6) return ps:GetParticleSpeed()", "5 6"},
        {"ps:SetParticleRotationSpeed(-1, 1) return ps:GetParticleRotationSpeed()", "-1 1"},
        {"ps:SetGravity({X = 1, Y = -2}) local g = ps:GetGravity() return g.X, g.Y, g.className", "1 -2 string"},
        {"ps:SetGravity(3) local g = ps:GetGravity() return g.X, g.Y", "1 -2"},
        {"local a, b = ps:GetParticleStartingColor() return a.R, b.A", "1 1"},
        {"ps:SetParticleStartingColor({R = 0.5, G = 0, B = 0, A = 1}) "
         "local a, b = ps:GetParticleStartingColor() return a.R, b.R",
         "1 1"},
        {"ps:SetParticleEndingColor({R = 0.5, G = 0, B = 0, A = 1}, {R = 0.25, G = 0, B = 0, A = 0}) "
         "local a, b = ps:GetParticleEndingColor() return a.R, b.R, b.A",
         "0.5 0.25 0"},
        {"ps:SetParticleStartingScale({X = 2, Y = 3}, {X = 4, Y = 5}) "
         "local a, b = ps:GetParticleStartingScale() return a.X, a.Y, b.X, b.Y",
         "2 3 4 5"},
        {"ps:SetParticleEndingScale({X = 2, Y = 3}) local a = ps:GetParticleEndingScale() return a.X", "1"},
        {"return ps:GetSrcBlendFactor(), ps:GetDstBlendFactor()", "6 7"},
        {"ps:SetSrcBlendFactor(1) ps:SetDstBlendFactor() return ps:GetSrcBlendFactor(), ps:GetDstBlendFactor()", "1 0"},
        {"ps:SetUseLocalCoordinates(false) return ps:GetUseLocalCoordinates()", "false"},
        {"ps:SetHUDObject(true) return ps:IsHUDObject()", "true"},
        {"ps:SetRecycleParticles(false) return ps:GetRecycleParticles()", "false"},
        {"ps:SetDestroyIfNotRecycling(nil) return ps:GetDestroyIfNotRecycling()", "false"},
        {"ps:SetParticleDirection(1) return ps:GetParticleDirection()", "1"},
        {"return ps:IsInViewport()", ""},
        {"return ps:IsInViewport('0')", ""},
        {"return ps:IsInViewport(7)", "false"},
        {"return ps:SetEmissionRate('x', 1)", "error"},
    });
}

TEST_F(ParticleScriptTests, OnlyAnEmitterBecomesTheSystemsEmitter)
{
    Publish(QEL_NEW ParticleSystem("", 4, 16.0f, Math::Vector2D()), "ps");
    Publish(QEL_NEW Zorvex::LineEmitter({0, 0}, {1, 0}), "line");
    Publish(QEL_NEW Zorvex::GameObject(), "obj");
    // Only the line emitter is taken; a plain game object, a number and no argument all leave the
    // emitter from the first row in place.
    Expect({
        {"ps:SetEmitter(line) return ps:GetEmitter() == line", "true"},
        {"ps:SetEmitter(obj) return ps:GetEmitter() == line", "true"},
        {"ps:SetEmitter(5) ps:SetEmitter() return ps:GetEmitter() == line", "true"},
    });
}

TEST_F(ParticleScriptTests, ResetWarmUpAndCloneReachTheSystem)
{
    ParticleSystem& system = Publish(QEL_NEW ParticleSystem("", 4, 16.0f, Math::Vector2D()), "ps");
    const auto alive = [&system] {
        int count = 0;
        for (const ParticleSystem::Particle& particle : system.GetParticles()) {
            count += particle.alive ? 1 : 0;
        }
        return count;
    };
    // No rate is set, so half a second of warm-up relies on the system's own starting rate to
    // leave particles alive; Reset must then kill every one.
    Expect({{"ps:WarmUp(0.5) return 1", "1"}});
    EXPECT_GT(alive(), 0);
    Expect({{"ps:Reset() return 1", "1"}});
    EXPECT_EQ(alive(), 0);
    // The clone comes back through Lua and is held by the fixture; it must be a new system with
    // the same pool of 4.
    auto* clone = dynamic_cast<ParticleSystem*>(Returned("return ps:Clone()"));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &system);
    EXPECT_EQ(clone->GetParticleCount(), 4);
}

TEST_F(ParticleScriptTests, EveryEmitterAnswersItsOwnRowsAndNotAnothers)
{
    Publish(QEL_NEW Zorvex::PointEmitter({3, 4}, 0.0f, 0.0f), "point");
    Publish(QEL_NEW ParticleEmitter(), "base");
    // The point emitter sits at (3, 4) with both angles 0, so its direction is (1, 0). The base
    // emitter answers with zeros, and a call without dt returns nothing.
    Expect({
        {"local p, d = point:GetPositionAndDirection(0) return p.X, p.Y, d.X, d.Y, p.className, d.className",
         "3 4 1 0 string string"},
        {"return point:GetPositionAndDirection()", ""},
        {"local p, d = base:GetPositionAndDirection(0) return p.X, p.Y, d.X, d.Y", "0 0 0 0"},
    });
    // A method of the line emitter's table does nothing on a point emitter.
    lua_getfield(state_, LUA_REGISTRYINDEX, "LineEmitter");
    // The line emitter's metatable is found in the registry under its class name, and its methods
    // are in __index; that table becomes the global LineRows.
    lua_getfield(state_, -1, "__index");
    lua_setfield(state_, LUA_GLOBALSINDEX, "LineRows");
    // Pops the metatable so the stack is back as it was.
    lua_pop(state_, 1);
    // A line-emitter method called with a point emitter as self returns nothing rather than an
    // answer.
    Expect({{"return LineRows.GetPositionAndDirection(point, 0)", ""}});

    // The C++ clone keeps the emitter's position of (3, 4).
    auto* clone = dynamic_cast<Zorvex::PointEmitter*>(Returned("return point:Clone()"));
    ASSERT_NE(clone, nullptr);
    Math::Point2D position;
    Math::Vector2D direction;
    clone->GetPositionAndDirection(0.0f, position, direction);
    EXPECT_EQ(position, Math::Point2D(3, 4));
}

TEST_F(ParticleScriptTests, AnEmitterTakesManagedObjectsOnlyAsUserdataWithAName)
{
    ParticleEmitter& emitter = Publish(QEL_NEW ParticleEmitter(), "base");
    Publish(QEL_NEW Zorvex::PointEmitter(), "shape");
    // 5 is not userdata and shape without a name is refused, so only the named call adds an
    // object. SetScript records the file name.
    Expect({{"base:AddManagedObject(5, 'n') base:AddManagedObject(shape) base:AddManagedObject(shape, 'held') "
             "base:SetScript('Spray.lua') return 1",
             "1"}});
    EXPECT_EQ(emitter.GetManagedObjectsCount(), 1U);
    EXPECT_EQ(emitter.GetScriptFileName(), Core::String("Spray.lua"));
}

// A script that places particles at (5, 6) heading down and counts its calls.
constexpr const char* kSprayScript = R"(updates = 0
function Constructor() constructed = (constructed or 0) + 1 end
function Update(dt) updates = updates + 1 end
function GetPositionAndDirection(dt) return {X = 5, Y = 6}, {X = 0, Y = -1} end
function Save() saved = 1 end
function Load() loaded = 1 end
function OnClone(source) cloneSource = source end
)";

TEST_F(ParticleScriptTests, AScriptedEmitterAsksItsScript)
{
    // RunScript loads the written file into the emitter's own Lua state and calls Constructor
    // once.
    WriteScript("Spray.lua", kSprayScript);
    Core::SmartPointer<ParticleEmitter> emitter(QEL_NEW ParticleEmitter());
    emitter->SetScriptFileName("Spray.lua");
    emitter->RunScript();
    ASSERT_NE(emitter->GetScriptState(), nullptr);
    EXPECT_EQ(ScriptTest::GlobalNumber(emitter->GetScriptState(), "constructed"), 1.0);
    Math::Point2D position;
    Math::Vector2D direction;
    // Update and GetPositionAndDirection each call the script's function of the same name, so
    // updates reaches 1 and the outputs take (5, 6) and (0, -1).
    emitter->Update(0.1f);
    emitter->GetPositionAndDirection(0.1f, position, direction);
    EXPECT_EQ(position, Math::Point2D(5, 6));
    EXPECT_EQ(direction, Math::Vector2D(0, -1));
    EXPECT_EQ(ScriptTest::GlobalNumber(emitter->GetScriptState(), "updates"), 1.0);

    // A particle system driven by it.
    Core::SmartPointer<ParticleSystem> system(QEL_NEW ParticleSystem("", 2, 8.0f, emitter, Math::Vector2D()));
    // With speed 2, the first particle takes the script's position and its direction times the
    // speed: (0, -1) * 2 = (0, -2).
    system->SetParticleSpeed(2.0f, 2.0f);
    system->InternalUpdate(0.5f);
    EXPECT_EQ(system->GetParticles()[0].spawnPosition, Math::Vector2D(5, 6));
    EXPECT_EQ(system->GetParticles()[0].velocity, Math::Vector2D(0, -2));
}

TEST_F(ParticleScriptTests, AFailingOrMalformedScriptAnswerLeavesTheOutputs)
{
    // Three ways the script's answer can fail: it raises an error, X is not a number, or reading a
    // field raises through __index.
    const char* const answers[] = {
        "error('no')",
        "return {X = 'a', Y = 1}, {X = 0, Y = 0}",
        "return setmetatable({}, {__index = function() error('no') end}), {}",
    };
    for (const char* answer : answers) {
        WriteScript("Odd.lua", std::string("function GetPositionAndDirection(dt) ") + answer + " end\n");
        Core::SmartPointer<ParticleEmitter> emitter(QEL_NEW ParticleEmitter());
        emitter->SetScriptFileName("Odd.lua");
        emitter->RunScript();
        Math::Point2D position(1, 2);
        Math::Vector2D direction(3, 4);
        lua_State* state = emitter->GetScriptState();
        // The stack height is taken before the call, so the check below shows that the failed call
        // left nothing behind.
        const int top = lua_gettop(state);
        emitter->GetPositionAndDirection(0.1f, position, direction);
        EXPECT_EQ(position, Math::Point2D(1, 2)) << answer;
        EXPECT_EQ(direction, Math::Vector2D(3, 4)) << answer;
        EXPECT_EQ(lua_gettop(state), top) << answer;
    }
}

TEST_F(ParticleScriptTests, AScriptedEmitterSavesItsManagedObjectsWithACount)
{
    // The appended Constructor replaces the one in kSprayScript, so the script adds sharedShape
    // under the name 'shape' instead of counting.
    WriteScript("Holder.lua",
                std::string(kSprayScript) + "function Constructor() self:AddManagedObject(sharedShape, 'shape') end\n");
    Zorvex::PointEmitter& shared = Publish(QEL_NEW Zorvex::PointEmitter({1, 1}, 0.0f, 0.0f), "sharedShape");
    Core::SmartPointer<ParticleEmitter> source(QEL_NEW Zorvex::CircleEmitter({0, 0}, 5.0f));
    source->SetScriptFileName("Holder.lua");
    source->RunScript();
    ASSERT_EQ(source->GetManagedObjectsCount(), 1U);

    Core::MemoryFile file;
    source->Save(file);
    EXPECT_EQ(ScriptTest::GlobalNumber(source->GetScriptState(), "saved"), 1.0);
    // has script, "Holder.lua", cloned, then the block: 1 and a count of 1.
    const unsigned char* bytes = file.GetData();
    // The offsets skip the has-script byte, a 4-byte length and the ten characters of
    // "Holder.lua", then the cloned byte. The next two bytes are the block's 1 and the first byte
    // of its count.
    EXPECT_EQ(bytes[1 + 4 + 10 + 1], 1);
    EXPECT_EQ(bytes[1 + 4 + 10 + 2], 1);

    Zorvex::CircleEmitter loaded;
    // Loading rebuilds the script, which makes its one object again, so the stored count matches
    // and every byte is consumed.
    loaded.Load(file);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(file.GetRemaining(), 0U);
    EXPECT_EQ(loaded.GetManagedObjectsCount(), 1U);
    EXPECT_EQ(ScriptTest::GlobalNumber(loaded.GetScriptState(), "loaded"), 1.0);
    (void)shared;
}

TEST_F(ParticleScriptTests, ALoadFailsWhenTheRebuiltScriptMakesAnotherNumberOfObjects)
{
    WriteScript("Spray.lua", kSprayScript);
    Core::SmartPointer<ParticleEmitter> source(QEL_NEW Zorvex::PointEmitter());
    source->SetScriptFileName("Spray.lua");
    source->RunScript();
    // The saved count becomes 1, but the rebuilt script makes no object, so the load is expected
    // to fail before the script's Load sets loaded.
    source->AddManagedObject(QEL_NEW Zorvex::PointEmitter(), "extra"); // not the script's own
    Core::MemoryFile file;
    source->Save(file);
    Zorvex::PointEmitter loaded;
    loaded.Load(file);
    EXPECT_TRUE(file.HasError());
    EXPECT_NE(ScriptTest::GlobalNumber(loaded.GetScriptState(), "loaded"), 1.0);
}

TEST_F(ParticleScriptTests, AClonedEmitterRunsACopyOfTheScriptWithClonesOfItsObjects)
{
    WriteScript("Spray.lua", kSprayScript);
    Core::SmartPointer<ParticleEmitter> source(QEL_NEW Zorvex::DiskEmitter({0, 0}, 3.0f));
    source->SetScriptFileName("Spray.lua");
    source->RunScript();
    source->AddManagedObject(QEL_NEW Zorvex::PointEmitter({9, 9}, 0.0f, 0.0f), "aim");
    // Clone returns the base type, so the static_cast gives back the emitter.
    Core::SmartPointer<ParticleEmitter> clone(static_cast<ParticleEmitter*>(source->Clone()));
    lua_State* state = clone->GetScriptState();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state, source->GetScriptState());
    EXPECT_EQ(clone->GetManagedObjectsCount(), 1U);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "constructed"), -1.0); // the copy runs no constructor
    // OnClone stored its argument, which must be the source, while self in the copy must be the
    // clone.
    lua_getfield(state, LUA_GLOBALSINDEX, "cloneSource");
    EXPECT_EQ(Core::ToScriptObject(state, -1), source.Get());
    lua_getfield(state, LUA_GLOBALSINDEX, "self");
    EXPECT_EQ(Core::ToScriptObject(state, -1), clone.Get());
    // The copied managed object is a global named aim in the clone's state, and it must be a point
    // emitter still placed at (9, 9).
    lua_getfield(state, LUA_GLOBALSINDEX, "aim");
    auto* aim = dynamic_cast<Zorvex::PointEmitter*>(Core::ToScriptObject(state, -1));
    ASSERT_NE(aim, nullptr);
    // Pops the three values pushed by the getfield calls.
    lua_pop(state, 3);
    Math::Point2D position;
    Math::Vector2D direction;
    aim->GetPositionAndDirection(0.0f, position, direction);
    EXPECT_EQ(position, Math::Point2D(9, 9));
}

} // namespace
} // namespace ZorvexTests
