/*
 * Checks the engine object core: intrusive reference counting through SmartPointer, the
 * name-to-factory class registry, the return of released objects to the memory pool, and the Lua
 * bridge that pushes objects as userdata and reads them back. Counted reports its destruction
 * through an external counter, so a test can see exactly when the last reference deletes it. Both
 * holds Core::Base twice, as two distinct subobjects, which lets the ToObject test compare what
 * comes back through either part with what dynamic_cast gives.
 */
#include "core/Core_ClassRegistry.h"
#include "core/Core_Memory.h"
#include "core/Core_Object.h"
#include "core/Core_ScriptObject.h"
#include "core/Core_ScriptValues.h"
#include "core/Core_SmartPointer.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An object that increments the counter it was given when destroyed; with a null counter, as on
// stack instances, destruction records nothing.
class Counted : public Core::Object {
public:
    explicit Counted(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Counted() override
    {
        if (destroyed_ != nullptr) {
            ++*destroyed_;
        }
    }
    // The name returned here matches the name registered below, which the registry test compares
    // against the created object's class name.
    const char* GetClassName() const override { return "Tests::Counted"; }
    std::uint32_t GetSize() const override { return sizeof(Counted); }

private:
    int* destroyed_;
};

} // namespace

// Registers Counted under the same name its GetClassName reports, so
// CreateObject("Tests::Counted") can build one.
QEL_REGISTER_CLASS(Counted, "Tests::Counted")

namespace ObjectTests {

// A class holding Base twice, once through each of its bases.
struct Left : Core::Base {};
struct Right : Core::Base {};
struct Both : Left, Right {};

// The object pushed through that Base part, read back as a T.
template <class T>
T* PushedAs(lua_State* state, Core::Base* part)
{
    // Pushes under the script name "Object", then reads the value back and pops it, so the stack
    // is empty again for the next call.
    Core::PushScriptObject(state, part, "Object");
    T* object = Lua::ToObject<T>(state, -1);
    lua_pop(state, 1);
    return object;
}

} // namespace ObjectTests

TEST(SmartPointer, CountsReferencesAndDeletesOnLastRelease)
{
    int destroyed = 0;
    // A new object starts with zero references until a SmartPointer takes it.
    auto* object = new (__FILE__, __LINE__) Counted(&destroyed);
    EXPECT_EQ(object->GetReferenceCount(), 0);
    {
        Core::SmartPointer<Counted> first(object);
        Core::SmartPointer<Counted> second(first);
        EXPECT_EQ(object->GetReferenceCount(), 2);
        // Reassigning the same target and self-assignment must leave the count at 2, neither
        // adding a reference nor dropping the last one.
        second = first;
        const Core::SmartPointer<Counted>& itself = first;
        first = itself;
        EXPECT_EQ(object->GetReferenceCount(), 2);
        // Assigning null releases one reference; the object lives on through first until the scope
        // ends.
        second = nullptr;
        EXPECT_EQ(object->GetReferenceCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    // Leaving the scope drops first, the last reference, which deletes the object and bumps the
    // counter to 1.
    EXPECT_EQ(destroyed, 1);
    Core::SmartPointer<Counted> empty(nullptr);
    EXPECT_FALSE(empty);
}

TEST(Object, CopyStartsWithCountZero)
{
    Counted original;
    for (int i = 0; i < 5; ++i) {
        original.AddRef();
    }
    // The copy gets a count of its own starting at zero; the five references stay with the
    // original.
    Counted copy(original);
    EXPECT_EQ(copy.GetReferenceCount(), 0);
}

TEST(ClassRegistry, CreatesByNameAndKeepsFirstRegistration)
{
    Core::SmartPointer<Core::Object> object(Core::CreateObject("Tests::Counted"));
    ASSERT_TRUE(object);
    EXPECT_STREQ(object->GetClassName(), "Tests::Counted");
    // The count is 1 with one SmartPointer holding the object, so CreateObject handed it out
    // unreferenced.
    EXPECT_EQ(object->GetReferenceCount(), 1);

    Core::SmartPointer<Core::Object> plain(Core::CreateObject("Object"));
    ASSERT_TRUE(plain);
    EXPECT_STREQ(plain->GetClassName(), "Object");

    EXPECT_EQ(Core::CreateObject("No::SuchClass"), nullptr);

    // A second registration under an existing name, with a factory that returns null; CreateObject
    // still succeeds afterwards, so the first registration stays in force.
    Core::ClassRegistrar second("Tests::Counted", []() -> Core::Object* { return nullptr; });
    Core::SmartPointer<Core::Object> again(Core::CreateObject("Tests::Counted"));
    EXPECT_TRUE(again);
}

namespace {

// Not registered and without its own GetSize, like the applications.
class Unregistered : public Core::Object {
public:
    // The size that the pool must take back whole.
    char payload[200] = {};
};

} // namespace

TEST(Object, ReleaseReturnsTheBlockOfTheTrueSizeToThePool)
{
#ifdef QUIVALA_POOL_OFF
    // GTEST_SKIP leaves the test body, so nothing below runs with the pool off.
    GTEST_SKIP() << "the pool is off: every block is a heap block of its own";
#endif
    // Unregistered has no GetSize of its own but carries 200 bytes of payload; the block must go
    // back under its true size for the next allocation of that size to get it.
    auto* object = new (__FILE__, __LINE__) Unregistered();
    void* const block = object;
    Core::SmartPointer<Unregistered> holder(object);
    holder = nullptr;

    // An allocation of the same size straight after the release is expected to get the freed block
    // back.
    void* const reused = Core::Allocate(sizeof(Unregistered));
    EXPECT_EQ(reused, block);
    Core::Free(reused, sizeof(Unregistered));
}

TEST(ClassRegistry, ListsTheRegisteredNames)
{
    std::vector<std::string> names;
    for (const char* name : Core::ClassRegistry::Get().GetClassNames()) {
        names.emplace_back(name);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Object"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Tests::Counted"), names.end());
    // GetClassNames is expected to return the names in sorted order.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    EXPECT_EQ(Core::CreateObject("Not::Registered"), nullptr);
    EXPECT_FALSE(Core::ClassRegistry::Get().Contains("Not::Registered"));
}

TEST(ScriptObject, PushesAUserdataWithTheMetatableOfItsScriptName)
{
    lua_State* state = luaL_newstate();
    Core::Object object;

    // With no table named "Object" in the registry, the push still succeeds, but the userdata gets
    // no metatable.
    ASSERT_EQ(object.PushToScript(state), 1);
    EXPECT_EQ(Core::ToScriptObject(state, -1), &object);
    EXPECT_FALSE(lua_getmetatable(state, -1));

    // Once a table sits in the registry under the script name, the pushed userdata takes it as its
    // metatable; rawequal checks identity, not contents.
    lua_newtable(state);
    lua_setfield(state, LUA_REGISTRYINDEX, "Object");
    ASSERT_EQ(object.PushToScript(state), 1);
    ASSERT_TRUE(lua_getmetatable(state, -1));
    lua_getfield(state, LUA_REGISTRYINDEX, "Object");
    EXPECT_TRUE(lua_rawequal(state, -1, -2));

    lua_pushnumber(state, 1.0);
    EXPECT_EQ(Core::ToScriptObject(state, -1), nullptr);
    // A null state pushes nothing and returns 0.
    EXPECT_EQ(object.PushToScript(nullptr), 0);
    lua_close(state);
}

TEST(ScriptObject, ForeignUserdataIsNoEngineObject)
{
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    Core::Object object;

    // io.stdout is userdata owned by the standard library, and ToScriptObject must not take it for
    // an engine object.
    lua_getglobal(state, "io");
    lua_getfield(state, -1, "stdout");
    EXPECT_EQ(Core::ToScriptObject(state, -1), nullptr);

    *static_cast<void**>(lua_newuserdata(state, sizeof(void*))) = &object;
    // A raw userdata that holds a pointer to a real object is still rejected, so ToScriptObject
    // does not rely on the block's contents alone.
    EXPECT_EQ(Core::ToScriptObject(state, -1), nullptr);

    object.PushToScript(state);
    EXPECT_EQ(Core::ToScriptObject(state, -1), &object);
    lua_close(state);
}

// ToObject remembers the last class it met: whichever Base part names the object,
// and however the classes alternate, it gives what a dynamic_cast gives.
TEST(ScriptObject, ToObjectGivesThePartADynamicCastGives)
{
    using ObjectTests::PushedAs;
    lua_State* state = luaL_newstate();
    ObjectTests::Both both;
    ObjectTests::Left left;
    // The two casts give the two distinct Base subobjects of both, at different addresses.
    Core::Base* throughLeft = static_cast<ObjectTests::Left*>(&both);
    Core::Base* throughRight = static_cast<ObjectTests::Right*>(&both);
    // The second round repeats every lookup after the remembered class has already been set, with
    // the classes alternating from call to call.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(PushedAs<ObjectTests::Left>(state, throughLeft), static_cast<ObjectTests::Left*>(&both));
        EXPECT_EQ(PushedAs<ObjectTests::Left>(state, throughRight), static_cast<ObjectTests::Left*>(&both));
        EXPECT_EQ(PushedAs<ObjectTests::Right>(state, throughLeft), static_cast<ObjectTests::Right*>(&both));
        EXPECT_EQ(PushedAs<ObjectTests::Both>(state, throughRight), &both);
        EXPECT_EQ(PushedAs<ObjectTests::Left>(state, &left), &left);
        // left has no Right part, so the cast fails and ToObject gives null; the same holds for
        // the unrelated Counted below.
        EXPECT_EQ(PushedAs<ObjectTests::Right>(state, &left), nullptr);
        EXPECT_EQ(PushedAs<Counted>(state, &left), nullptr);
    }
    lua_close(state);
}
